#include "services/HttpModule.h"

#include "engine/base/Log.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "services/HttpProgress.h"

namespace duroz2d {
namespace brinmar {

namespace {
HttpModule* g_httpModule = nullptr;
int g_requestCounter = 0;
}  // namespace

HttpModule* HttpModule::getInstance() {
    if (!g_httpModule) {
        g_httpModule = new HttpModule();
    }
    return g_httpModule;
}

HttpModule::HttpModule() : _downloader(new network::Downloader()) {
    _downloader->onTaskProgress = [this](const network::DownloadTask& task, int64_t, int64_t received,
                                         int64_t expected) { onTaskProgress(task, received, expected); };
    _downloader->onFileTaskSuccess = [this](const network::DownloadTask& task) { onFileTaskSuccess(task); };
    _downloader->onTaskError = [this](const network::DownloadTask& task, int code, int internal,
                                      const std::string& text) { onTaskError(task, code, internal, text); };
}

// libcurl's global state belongs to the engine, whose client may still be
// using it, so it is left alone here.
HttpModule::~HttpModule() = default;

HttpProgress* HttpModule::createHttpProgress(bool immediate, bool secondFlag, int kind, const char* url) {
    auto* progress = new HttpProgress(immediate, secondFlag, kind, url);
    progress->autorelease();
    return progress;
}

int HttpModule::sendRequest(HttpProgress* progress) {
    if (!progress) {
        return -1;
    }
    const int id = g_requestCounter++;
    progress->markSent(id);
    progress->buildRequest();
    if (progress->getRequestMethod() == HttpProgress::kHttpDownload) {
        sendDownload(progress);
    } else if (progress->isImmediate()) {
        network::HttpClient::getInstance()->sendImmediate(progress->getHttpRequest());
    } else {
        network::HttpClient::getInstance()->send(progress->getHttpRequest());
    }
    // Given back once the result has been delivered.
    progress->retain();
    return id;
}

void HttpModule::sendDownload(HttpProgress* progress) {
    // Each send is a task of its own, even for a URL already in flight, so
    // that every download hears of its own end.
    const std::string identifier = std::to_string(progress->getRequestId());
    _downloader->createDownloadFileTask(progress->getUrl(), progress->getDownloadPath(), identifier);
    _downloads[identifier] = progress;
}

void HttpModule::setTimeoutForConnect(int value) { network::HttpClient::getInstance()->setTimeoutForConnect(value); }

void HttpModule::setTimeoutForRead(int value) { network::HttpClient::getInstance()->setTimeoutForRead(value); }

bool HttpModule::cancelRequest(int requestId) { return false; }

void HttpModule::cancelAllRequest() {}

void HttpModule::onTaskProgress(const network::DownloadTask& task, int64_t totalBytesReceived,
                                int64_t totalBytesExpected) {
    auto found = _downloads.find(task.identifier);
    if (found == _downloads.end()) {
        return;
    }
    // Single precision, as the scripts receive it: an unknown total (0)
    // gives an infinity, or NaN before the first byte.
    const float percent = static_cast<float>(totalBytesReceived * 100) / static_cast<float>(totalBytesExpected);
    found->second->dispatchProgress(false, percent);
}

void HttpModule::onFileTaskSuccess(const network::DownloadTask& task) { finishDownload(task.identifier, 100.0f); }

void HttpModule::onTaskError(const network::DownloadTask& task, int errorCode, int errorCodeInternal,
                             const std::string& errorText) {
    log("Failed to download : %s, identifier(%s) error code(%d), internal error code(%d) desc(%s)",
        task.requestURL.c_str(), task.identifier.c_str(), errorCode, errorCodeInternal, errorText.c_str());
    finishDownload(task.identifier, 0.0f);
}

void HttpModule::finishDownload(const std::string& identifier, float value) {
    auto found = _downloads.find(identifier);
    if (found == _downloads.end()) {
        return;
    }
    HttpProgress* progress = found->second;
    // Out of the map before the call: the script may send again from inside it.
    _downloads.erase(found);
    progress->dispatchProgress(true, value);
    progress->release();
}

}  // namespace brinmar
}  // namespace duroz2d

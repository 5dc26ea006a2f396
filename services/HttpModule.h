#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace duroz2d {

namespace network {
class DownloadTask;
class Downloader;
}  // namespace network

namespace brinmar {

class HttpProgress;

// Sends the game scripts' requests: GET and POST through the engine's HTTP
// client, downloads through a downloader of its own. Every result arrives on
// the main thread, through the progress object's script callback.
//
// A singleton that lives for the process. Main thread only: it has no lock,
// and relies on the engine to deliver every completion on that thread.
class HttpModule : public Ref {
public:
    static HttpModule* getInstance();

    // Autoreleased. kind: HttpProgress::kHttpGet, kHttpPost or kHttpDownload.
    HttpProgress* createHttpProgress(bool immediate, bool secondFlag, int kind, const char* url);
    // Numbers the request (from 0, across every kind), builds its query or
    // body and sends it; the progress is held until its result has been
    // delivered. -1 for a null progress, which uses no number.
    int sendRequest(HttpProgress* progress);

    // Seconds, handed to the engine's client as they are: they apply to
    // every request it sends afterwards.
    void setTimeoutForConnect(int value);
    void setTimeoutForRead(int value);

    // Requests cannot be stopped once sent: always false.
    bool cancelRequest(int requestId);
    // Stops nothing, likewise.
    void cancelAllRequest();

private:
    HttpModule();
    // Never runs: the module lives for the process.
    ~HttpModule() override;
    HttpModule(const HttpModule&) = delete;
    HttpModule& operator=(const HttpModule&) = delete;

    void sendDownload(HttpProgress* progress);
    void onTaskProgress(const network::DownloadTask& task, int64_t totalBytesReceived, int64_t totalBytesExpected);
    void onFileTaskSuccess(const network::DownloadTask& task);
    void onTaskError(const network::DownloadTask& task, int errorCode, int errorCodeInternal,
                     const std::string& errorText);
    // Reports the end to the download's progress, forgets it and gives back
    // the reference that sendRequest took.
    void finishDownload(const std::string& identifier, float value);

    std::unique_ptr<network::Downloader> _downloader;
    // The downloads in flight by task identifier; each holds the reference
    // that sendRequest took.
    std::map<std::string, HttpProgress*> _downloads;
};

}  // namespace brinmar
}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::brinmar::HttpModule);

#include "simulator/runtime/HTTPRequest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/network/HttpClient.h"

namespace duroz2d {
namespace extra {

namespace {

constexpr size_t kBodyStep = 0x8000;
constexpr long kDefaultTimeout = 10;

std::string escaped(CURL* curl, const std::string& text) {
    char* out = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
    std::string result = out ? out : "";
    curl_free(out);
    return result;
}

}  // namespace

HTTPRequest::HTTPRequest() : _bodyBound(network::HttpClient::kDefaultMaxBodySize) {}

HTTPRequest* HTTPRequest::createRequest(HTTPRequestListener* listener, const char* url, int32_t method) {
    auto* request = new HTTPRequest();
    request->setup(listener, url, method);
    request->autorelease();
    return request;
}

bool HTTPRequest::setup(HTTPRequestListener* listener, const char* url, int32_t method) {
    _listener = listener;
    return initWithUrl(url, method);
}

bool HTTPRequest::initWithUrl(const char* url, int32_t method) {
    DUROZ_ASSERT(url, "HTTPRequest::initWithUrl() - invalid url");
    _curl = network::makeEasyHandle(kDefaultTimeout, _errorBuffer, network::Redirects::Refuse);
    if (!_curl) {
        return false;
    }
    CURL* curl = _curl.get();
    curl_easy_setopt(curl, CURLOPT_URL, url ? url : "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "libcurl");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kDefaultTimeout);
    if (method == kMethodPost) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, "");
    }
    return true;
}

HTTPRequest::~HTTPRequest() {
    _state = kStateDestroyed;
    _body.clear();
    _curl.reset();
    if (_form) {
        curl_mime_free(_form);
    }
}

void HTTPRequest::setRequestUrl(const char* url) {
    DUROZ_ASSERT(url, "HTTPRequest::setRequestUrl() - invalid url");
    if (!url || !_curl) {
        return;
    }
    _url = url;
    curl_easy_setopt(_curl.get(), CURLOPT_URL, _url.c_str());
}

void HTTPRequest::addRequestHeader(const char* header) {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::addRequestHeader() - request not idle");
    DUROZ_ASSERT(header, "HTTPRequest::addRequestHeader() - invalid header");
    if (header && isIdle()) {
        _headers.emplace_back(header);
    }
}

void HTTPRequest::addPOSTValue(const char* key, const char* value) {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::addPOSTValue() - request not idle");
    DUROZ_ASSERT(key, "HTTPRequest::addPOSTValue() - invalid key");
    if (key && isIdle()) {
        _postValues[key] = value ? value : "";
    }
}

void HTTPRequest::setPOSTData(const char* data) {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::setPOSTData() - request not idle");
    DUROZ_ASSERT(data, "HTTPRequest::setPOSTData() - invalid post data");
    if (!data || !isIdle() || !_curl) {
        return;
    }
    _postValues.clear();
    curl_easy_setopt(_curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(_curl.get(), CURLOPT_COPYPOSTFIELDS, data);
}

void HTTPRequest::addFormFilePart(const char* name, const char* filePath, const char* contentType) {
    if (!isIdle() || !_curl || !name || !filePath) {
        return;
    }
    if (!_form) {
        _form = curl_mime_init(_curl.get());
    }
    curl_mimepart* part = curl_mime_addpart(_form);
    curl_mime_name(part, name);
    curl_mime_filedata(part, filePath);
    if (contentType) {
        curl_mime_type(part, contentType);
    }
}

void HTTPRequest::addFormTextPart(const char* name, const char* value) {
    if (!isIdle() || !_curl || !name) {
        return;
    }
    if (!_form) {
        _form = curl_mime_init(_curl.get());
    }
    curl_mimepart* part = curl_mime_addpart(_form);
    curl_mime_name(part, name);
    curl_mime_data(part, value ? value : "", CURL_ZERO_TERMINATED);
}

void HTTPRequest::setCookies(const char* cookies) {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::setCookies() - request not idle");
    if (isIdle() && _curl) {
        curl_easy_setopt(_curl.get(), CURLOPT_COOKIE, cookies ? cookies : "");
    }
}

void HTTPRequest::setAcceptEncoding(int32_t code) {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::setAcceptEncoding() - request not idle");
    if (!isIdle() || !_curl) {
        return;
    }
    const char* encoding = code == kEncodingGzip ? "gzip" : code == kEncodingDeflate ? "deflate" : "identity";
    curl_easy_setopt(_curl.get(), CURLOPT_ACCEPT_ENCODING, encoding);
}

void HTTPRequest::setMaxBodySize(size_t bytes) {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::setMaxBodySize() - request not idle");
    if (isIdle()) {
        _bodyBound = network::BodyBound(bytes);
    }
}

void HTTPRequest::setTimeout(int seconds) {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::setTimeout() - request not idle");
    if (isIdle() && _curl) {
        curl_easy_setopt(_curl.get(), CURLOPT_CONNECTTIMEOUT, static_cast<long>(seconds));
        curl_easy_setopt(_curl.get(), CURLOPT_TIMEOUT, static_cast<long>(seconds));
    }
}

bool HTTPRequest::start() {
    DUROZ_ASSERT(isIdle(), "HTTPRequest::start() - request not idle");
    if (!isIdle() || !_curl) {
        return true;
    }
    _state = kStateInProgress;
    _workerFlag = 1;
    retain();  // the worker's reference, given back by releaseLater
    curl_easy_setopt(_curl.get(), CURLOPT_HTTP_TRANSFER_DECODING, 1L);
    curl_easy_setopt(_curl.get(), CURLOPT_WRITEFUNCTION, &HTTPRequest::bodyTrampoline);
    curl_easy_setopt(_curl.get(), CURLOPT_WRITEDATA, this);
    curl_easy_setopt(_curl.get(), CURLOPT_HEADERFUNCTION, &HTTPRequest::headerTrampoline);
    curl_easy_setopt(_curl.get(), CURLOPT_HEADERDATA, this);
    _bodyBound.applyTo(_curl.get());
    curl_easy_setopt(_curl.get(), CURLOPT_COOKIEFILE, "");
    // Nothing waits for the worker: its end is seen through the flag.
    std::thread([this] { performRequest(); }).detach();
    Director::getInstance()->getScheduler()->schedulePerFrame([this](float elapsed) { update(elapsed); }, this, 0,
                                                              false);
    return true;
}

void HTTPRequest::abort() {
    _listener = nullptr;
    int32_t state = _state.load();
    while (state == kStateIdle || state == kStateInProgress) {
        if (_state.compare_exchange_weak(state, kStateCancelled)) {
            _transfer.abortAll();
            return;
        }
    }
}

void HTTPRequest::performRequest() {
    if (!_postValues.empty()) {
        std::string body;
        for (const auto& value : _postValues) {
            body += escaped(_curl.get(), value.first) + "=" + escaped(_curl.get(), value.second) + "&";
        }
        curl_easy_setopt(_curl.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(_curl.get(), CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    curl_slist* headers = nullptr;
    for (const std::string& header : _headers) {
        headers = curl_slist_append(headers, header.c_str());
    }
    if (_form) {
        curl_easy_setopt(_curl.get(), CURLOPT_MIMEPOST, _form);
    }
    curl_easy_setopt(_curl.get(), CURLOPT_HTTPHEADER, headers);
    const CURLcode result = _transfer.perform(_curl.get());
    long status = 0;
    curl_easy_getinfo(_curl.get(), CURLINFO_RESPONSE_CODE, &status);
    _statusCode = static_cast<int32_t>(status);
    curl_slist* cookies = nullptr;
    curl_easy_getinfo(_curl.get(), CURLINFO_COOKIELIST, &cookies);
    for (curl_slist* line = cookies; line; line = line->next) {
        _cookies += line->data;
        _cookies += "\n";
    }
    curl_slist_free_all(cookies);
    if (_bodyBound.stopped(result)) {
        const char* url = nullptr;
        curl_easy_getinfo(_curl.get(), CURLINFO_EFFECTIVE_URL, &url);
        log("HTTPRequest: the answer of %s failed: %s", url ? url : "", _bodyBound.errorText().c_str());
        std::string().swap(_body);
    }
    _curl.reset();
    if (_form) {
        curl_mime_free(_form);
        _form = nullptr;
    }
    curl_slist_free_all(headers);
    _curlResult = result;
    _curlErrorText = result == CURLE_OK ? "" : curl_easy_strerror(result);
    // A cancelled request stays cancelled whatever the transfer did.
    int32_t expected = kStateInProgress;
    _state.compare_exchange_strong(expected, result == CURLE_OK ? kStateCompleted : kStateFailed);
    _workerFlag = 2;  // last: the main thread may release the request from now on
}

void HTTPRequest::update(float) {
    if (_state.load() == kStateInProgress) {
        return;
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->unscheduleAllForTarget(this);
    if (_workerFlag.load() != 0) {
        scheduler->schedule([this](float elapsed) { releaseLater(elapsed); }, this, 0.0f, false, "releaseLater");
    }
    if (!_listener) {
        return;
    }
    if (_state.load() == kStateCompleted) {
        _listener->onRequestFinished(this);
    } else {
        _listener->onRequestFailed(this);
    }
}

void HTTPRequest::releaseLater(float) {
    if (_workerFlag.load() == 1) {
        return;
    }
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    release();
}

size_t HTTPRequest::onBodyChunk(const char* data, size_t size) {
    if (!_bodyBound.admits(_body.size(), size)) {
        return 0;
    }
    const size_t needed = _body.size() + size + 1;
    if (needed > _body.capacity()) {
        _body.reserve((needed + kBodyStep - 1) / kBodyStep * kBodyStep);
    }
    _body.append(data, size);
    return size;
}

size_t HTTPRequest::onHeaderLine(const char* data, size_t size) {
    const std::string line(data, size);
    _responseHeaders.emplace_back(line.c_str());
    return size;
}

size_t HTTPRequest::bodyTrampoline(char* data, size_t size, size_t count, void* self) {
    return static_cast<HTTPRequest*>(self)->onBodyChunk(data, size * count);
}

size_t HTTPRequest::headerTrampoline(char* data, size_t size, size_t count, void* self) {
    return static_cast<HTTPRequest*>(self)->onHeaderLine(data, size * count);
}

bool HTTPRequest::isCompleted(const char* assertion) const {
    const bool completed = _state.load() == kStateCompleted;
    DUROZ_ASSERT(completed, assertion);
    return completed;
}

std::string HTTPRequest::getResponseHeadersString() const {
    if (_workerFlag.load() == 1) {
        return std::string();  // the worker still writes them
    }
    std::string joined;
    for (const std::string& line : _responseHeaders) {
        joined += line;
    }
    return joined;
}

int32_t HTTPRequest::getStatusCode() const {
    return isCompleted("Request not completed") ? _statusCode : 0;
}

std::vector<std::string> HTTPRequest::getResponseHeaders() const {
    return isCompleted("HTTPRequest::getResponseHeaders() - request not completed") ? _responseHeaders
                                                                                    : std::vector<std::string>();
}

std::string HTTPRequest::getResponseString() const {
    return isCompleted("HTTPRequest::getResponseString() - request not completed") ? std::string(_body.c_str())
                                                                                   : std::string();
}

void* HTTPRequest::getResponseData() const {
    if (!isCompleted("HTTPRequest::getResponseData() - request not completed") || _body.empty()) {
        return nullptr;
    }
    void* copy = malloc(_body.size());
    if (copy) {
        std::memcpy(copy, _body.data(), _body.size());
    }
    return copy;
}

int32_t HTTPRequest::getResponseSize() const {
    return isCompleted("Request not completed") ? static_cast<int32_t>(_body.size()) : 0;
}

int32_t HTTPRequest::saveResponseData(const char* filename) const {
    if (!isCompleted("HTTPRequest::saveResponseData() - request not completed") || !filename) {
        return 0;
    }
    FILE* file = fopen(filename, "wb");
    if (!file) {
        log("HTTPRequest::saveResponseData() - open file failure");
        return 0;
    }
    const size_t written = _body.empty() ? 0 : fwrite(_body.data(), 1, _body.size(), file);
    const bool closed = fclose(file) == 0;
    return written == _body.size() && closed ? static_cast<int32_t>(written) : 0;
}

std::string HTTPRequest::getCookies() const {
    return isCompleted("HTTPRequest::getCookies() - request not completed") ? _cookies : std::string();
}

}  // namespace extra
}  // namespace duroz2d

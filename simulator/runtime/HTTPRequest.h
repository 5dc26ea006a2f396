#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/network/CurlTransfer.h"

namespace duroz2d {
namespace extra {

class HTTPRequest;

// Told on the main thread, one frame or more after a request ended.
class HTTPRequestListener {
public:
    virtual ~HTTPRequestListener() = default;
    virtual void onRequestFinished(HTTPRequest* request) = 0;
    virtual void onRequestFailed(HTTPRequest* request) = 0;
};

// One asynchronous HTTP request over the engine's libcurl transfer: set it
// up on the main thread, start it, and its own thread performs the whole
// transfer; the main thread notices the end in a per-frame update, tells the
// listener, and the response can be read. Only http and https URLs are
// fetched, and redirects are not followed: another scheme ends failed with
// CURLE_UNSUPPORTED_PROTOCOL. A body over its bound (the engine HTTP
// client's default unless set) ends failed with CURLE_FILESIZE_EXCEEDED or
// CURLE_WRITE_ERROR, a log line and no body. A started request keeps itself
// alive until its thread has ended.
class HTTPRequest : public Ref {
public:
    enum State : int32_t {
        kStateIdle = 0,
        kStateDestroyed = 1,
        kStateInProgress = 2,
        kStateCompleted = 3,
        kStateCancelled = 4,
        kStateFailed = 5,
    };
    enum Method : int32_t { kMethodGet = 0, kMethodPost = 1 };
    enum AcceptEncoding : int32_t { kEncodingIdentity = 0, kEncodingGzip = 1, kEncodingDeflate = 2 };

    // Autoreleased; method 1 is a POST, anything else a GET.
    static HTTPRequest* createRequest(HTTPRequestListener* listener, const char* url, int32_t method);

    ~HTTPRequest() override;

    // Set-up, while the request is idle.
    void setRequestUrl(const char* url);
    std::string getRequestUrl() const { return _url; }
    void addRequestHeader(const char* header);
    void addPOSTValue(const char* key, const char* value);
    void setPOSTData(const char* data);
    void addFormFilePart(const char* name, const char* filePath, const char* contentType);
    void addFormTextPart(const char* name, const char* value);
    void setCookies(const char* cookies);
    void setAcceptEncoding(int32_t code);
    void setTimeout(int seconds);
    void setMaxBodySize(size_t bytes);

    bool start();
    // Forgets the listener and cancels a request that has not ended.
    void abort();

    int32_t getRequestState() const { return _state.load(); }
    HTTPRequestListener* getListener() const { return _listener; }
    // 0 and empty while the worker runs.
    int32_t getCurlErrorCode() const { return _workerFlag.load() == 1 ? 0 : _curlResult; }
    std::string getCurlErrorText() const { return _workerFlag.load() == 1 ? std::string() : _curlErrorText; }
    std::string getResponseHeadersString() const;

    // Once completed only; before, an assertion line and an empty result.
    int32_t getStatusCode() const;
    std::vector<std::string> getResponseHeaders() const;
    std::string getResponseString() const;
    // A malloc'ed copy of the body, which the caller frees; null when empty.
    void* getResponseData() const;
    int32_t getResponseSize() const;
    // Writes the body; its length, or 0 when the file cannot be written.
    int32_t saveResponseData(const char* filename) const;
    std::string getCookies() const;

    // The per-frame check on the main thread.
    virtual void update(float elapsed);

private:
    HTTPRequest();
    bool setup(HTTPRequestListener* listener, const char* url, int32_t method);
    bool initWithUrl(const char* url, int32_t method);
    bool isIdle() const { return _state.load() == kStateIdle; }
    bool isCompleted(const char* assertion) const;

    void performRequest();
    void releaseLater(float elapsed);
    size_t onBodyChunk(const char* data, size_t size);
    size_t onHeaderLine(const char* data, size_t size);

    static size_t bodyTrampoline(char* data, size_t size, size_t count, void* self);
    static size_t headerTrampoline(char* data, size_t size, size_t count, void* self);

    std::string _url;
    HTTPRequestListener* _listener = nullptr;
    std::atomic<int32_t> _workerFlag{0};
    network::CurlEasyPtr _curl;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    // abort stops the transfer through it.
    network::TransferGroup _transfer;
    network::BodyBound _bodyBound;
    curl_mime* _form = nullptr;
    std::atomic<int32_t> _state{kStateIdle};
    int32_t _curlResult = 0;
    std::string _curlErrorText;
    std::map<std::string, std::string> _postValues;
    std::vector<std::string> _headers;
    int32_t _statusCode = 0;
    std::vector<std::string> _responseHeaders;
    std::string _body;
    std::string _cookies;
};
DUROZ_REF_AT_OFFSET_ZERO(HTTPRequest);

}  // namespace extra
}  // namespace duroz2d

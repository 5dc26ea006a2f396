#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>
#include <vector>

#include "engine/network/CurlTransfer.h"
#include "engine/network/MainThreadLink.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {
namespace network {

namespace {
HttpClient* s_httpClient = nullptr;

long orDefault(int seconds, int fallback) { return seconds >= 1 ? seconds : fallback; }

void setBody(CURL* easy, const std::vector<char>& body) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
}

// False for a type that cannot be sent.
bool setMethod(CURL* easy, HttpRequest::Type type, const std::vector<char>& body) {
    switch (type) {
    case HttpRequest::Type::GET:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        return true;
    case HttpRequest::Type::POST:
        setBody(easy, body);
        return true;
    case HttpRequest::Type::PUT:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        setBody(easy, body);
        return true;
    case HttpRequest::Type::DELETE:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
        if (!body.empty()) {
            setBody(easy, body);
        }
        return true;
    case HttpRequest::Type::UNKNOWN:
        break;
    }
    return false;
}

CurlSlistPtr headerList(const std::vector<std::string>& headers, bool hasBody) {
    curl_slist* list = nullptr;
    // A body would otherwise wait for a "100 Continue" that many servers never send.
    if (hasBody) {
        list = curl_slist_append(list, "Expect:");
    }
    for (const std::string& header : headers) {
        list = curl_slist_append(list, header.c_str());
    }
    return CurlSlistPtr(list);
}
}  // namespace

// One cookie store for every transfer of the client, so that concurrent
// requests see each other's cookies and write the cookie file one at a time.
class HttpClient::CookieShare {
public:
    CookieShare() : _share(curl_share_init()) {
        if (_share) {
            curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
            curl_share_setopt(_share, CURLSHOPT_LOCKFUNC, &CookieShare::lock);
            curl_share_setopt(_share, CURLSHOPT_UNLOCKFUNC, &CookieShare::unlock);
            curl_share_setopt(_share, CURLSHOPT_USERDATA, this);
        }
    }
    ~CookieShare() {
        if (_share) {
            curl_share_cleanup(_share);
        }
    }
    CookieShare(const CookieShare&) = delete;
    CookieShare& operator=(const CookieShare&) = delete;

    CURLSH* get() const { return _share; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<CookieShare*>(self)->_mutexes[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<CookieShare*>(self)->_mutexes[data].unlock();
    }

    CURLSH* _share;
    std::mutex _mutexes[CURL_LOCK_DATA_LAST];
};

// A request on its way: made on the main thread when it is sent, filled by a
// worker, delivered and destroyed on the main thread.
struct HttpClient::Exchange {
    explicit Exchange(HttpRequest* request) : response(new HttpResponse(request)) {}
    ~Exchange() { response->release(); }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    MainThreadLink link;
    std::weak_ptr<int> client;
    // Retains the request until the exchange is over.
    HttpResponse* response;

    // Copies of the request and the client's settings at the send: the
    // worker reads nothing else.
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeout = 0;
    long readTimeout = 0;
    size_t maxBodySize = 0;
    std::string caFile;
    std::string cookieFile;
    CURLSH* cookies = nullptr;

    // The outcome, moved into the response on the main thread.
    bool succeed = false;
    long code = 0;
    std::vector<char> data;
    std::vector<char> header;
    std::string error;
};

HttpClient* HttpClient::getInstance() {
    if (!s_httpClient) {
        s_httpClient = new HttpClient();
    }
    return s_httpClient;
}

void HttpClient::destroyInstance() {
    delete s_httpClient;
    s_httpClient = nullptr;
}

HttpClient::HttpClient()
    : _life(std::make_shared<int>(0)),
      _transfers(std::make_unique<TransferGroup>()),
      _queue(1, [this](ExchangePtr exchange) { handle(std::move(exchange), _queue); }),
      _immediate(kMaxImmediateThreads, [this](ExchangePtr exchange) { handle(std::move(exchange), _immediate); }) {
    initCurlOnce();
}

HttpClient::~HttpClient() {
    _life.reset();
    _transfers->abortAll();
    // What the workers leave is destroyed here, on the main thread, which
    // gives back the responses and requests it holds.
    _queue.stop();
    _immediate.stop();
}

void HttpClient::send(HttpRequest* request) { dispatch(request, _queue); }

void HttpClient::sendImmediate(HttpRequest* request) { dispatch(request, _immediate); }

void HttpClient::enableCookies(const char* cookieFile) {
    if (cookieFile && cookieFile[0]) {
        _cookieFilename = cookieFile;
    } else {
        _cookieFilename = FileUtils::getInstance()->getWritablePath() + "cookieFile.txt";
    }
    if (!_cookies) {
        _cookies = std::make_unique<CookieShare>();
    }
}

void HttpClient::dispatch(HttpRequest* request, Pool& pool) {
    if (request) {
        pool.post(makeExchange(request));
    }
}

HttpClient::ExchangePtr HttpClient::makeExchange(HttpRequest* request) {
    auto exchange = std::make_shared<Exchange>(request);
    exchange->client = _life;
    exchange->type = request->getRequestType();
    exchange->url = request->getUrl();
    const char* body = request->getRequestData();
    exchange->body.assign(body, body + request->getRequestDataSize());
    exchange->headers = request->getHeaders();
    exchange->connectTimeout = orDefault(_timeoutForConnect, kDefaultTimeoutForConnect);
    exchange->readTimeout = orDefault(_timeoutForRead, kDefaultTimeoutForRead);
    exchange->maxBodySize = _maxBodySize;
    exchange->caFile = _sslCaFilename;
    if (_cookies) {
        exchange->cookieFile = _cookieFilename;
        exchange->cookies = _cookies->get();
    }
    return exchange;
}

// On a worker.
void HttpClient::handle(ExchangePtr exchange, Pool& pool) {
    perform(*exchange);
    if (_transfers->isAborted()) {
        pool.handBack(std::move(exchange));
        return;
    }
    const MainThreadLink& link = exchange->link;
    link.post([this, exchange = std::move(exchange)] {
        if (!exchange->client.expired()) {
            deliver(*exchange);
        }
    });
}

// On a worker.
void HttpClient::perform(Exchange& exchange) {
    char errorBuffer[CURL_ERROR_SIZE];
    CurlSlistPtr headers = headerList(exchange.headers, !exchange.body.empty());
    CurlEasyPtr easy = makeEasyHandle(exchange.connectTimeout, errorBuffer);
    if (!easy) {
        exchange.error = "libcurl could not start a transfer";
        return;
    }
    CURL* handle = easy.get();
    if (!setMethod(handle, exchange.type, exchange.body)) {
        exchange.error = "the request type is not GET, POST, PUT or DELETE";
        return;
    }
    curl_easy_setopt(handle, CURLOPT_URL, exchange.url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, exchange.readTimeout);
    BodyBound bound(exchange.maxBodySize);
    bound.applyTo(handle);
    BoundedBody<std::vector<char>> body{&exchange.data, &bound};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendWithinBound<std::vector<char>>);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &appendBytes<std::vector<char>>);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange.header);
    if (!exchange.caFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, exchange.caFile.c_str());
    }
    if (exchange.cookies) {
        curl_easy_setopt(handle, CURLOPT_SHARE, exchange.cookies);
        curl_easy_setopt(handle, CURLOPT_COOKIEFILE, exchange.cookieFile.c_str());
        curl_easy_setopt(handle, CURLOPT_COOKIEJAR, exchange.cookieFile.c_str());
    }
    const CURLcode result = _transfers->perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &exchange.code);
    exchange.succeed = result == CURLE_OK;
    if (bound.stopped(result)) {
        exchange.error = bound.errorText();
        std::vector<char>().swap(exchange.data);
    } else if (!exchange.succeed) {
        exchange.error = transferErrorText(result, errorBuffer);
    }
}

void HttpClient::deliver(Exchange& exchange) {
    HttpResponse* response = exchange.response;
    response->setSucceed(exchange.succeed);
    response->setResponseCode(exchange.code);
    response->getResponseData()->swap(exchange.data);
    response->getResponseHeader()->swap(exchange.header);
    response->setErrorBuffer(exchange.error.c_str());
    // A copy: the callback may replace itself on the request.
    const ccHttpRequestCallback callback = response->getHttpRequest()->getResponseCallback();
    if (callback) {
        callback(this, response);
    }
}

}  // namespace network
}  // namespace duroz2d

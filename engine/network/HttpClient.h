#pragma once
#include <memory>
#include <string>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/WorkerPool.h"

namespace duroz2d {
namespace network {

class TransferGroup;

// Sends HttpRequests over libcurl on worker threads and hands every response
// to its request's callback on the main thread, in a frame of the director's
// scheduler, never on a worker and never inside send itself.
//
// send queues requests for one worker, so they go out and answer in order;
// sendImmediate gives each request a thread of its own, up to a bound beyond
// which they wait for a free one. Each request is retained from the send
// until its callback has run.
//
// Every transfer is bounded in time: the connect timeout for the connection,
// the read timeout for the whole exchange. A timeout below 1 second counts
// as the default, so nothing can wait for ever. A response body is bounded
// in size: one that is, or says it will be, larger fails the request (its
// error buffer names the bound) and keeps none of its bytes. Only http and https URLs are
// fetched, redirects included.
//
// The instance is made and used on the main thread. destroyInstance aborts
// the transfers in flight and joins the workers before it returns; requests
// that have not been answered by then are dropped without a callback (their
// references are given back), and responses already on their way to the
// main thread are not delivered.
class HttpClient {
public:
    static constexpr int kDefaultTimeoutForConnect = 30;
    static constexpr int kDefaultTimeoutForRead = 60;
    static constexpr size_t kDefaultMaxBodySize = size_t{256} << 20;
    // How many requests of sendImmediate run at once.
    static constexpr size_t kMaxImmediateThreads = 8;

    static HttpClient* getInstance();
    static void destroyInstance();

    // Null is ignored.
    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);

    // Seconds; they apply to the requests sent afterwards.
    void setTimeoutForConnect(int value) { _timeoutForConnect = value; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    void setTimeoutForRead(int value) { _timeoutForRead = value; }
    int getTimeoutForRead() const { return _timeoutForRead; }

    // Bytes; applies to the requests sent afterwards.
    void setMaxBodySize(size_t bytes) { _maxBodySize = bytes; }
    size_t getMaxBodySize() const { return _maxBodySize; }

    // Keeps cookies across requests and in the file, read when a request
    // starts and written when it ends. Null or "" uses "cookieFile.txt" in
    // the writable path.
    void enableCookies(const char* cookieFile);
    const std::string& getCookieFilename() const { return _cookieFilename; }

    // The certificate authorities that https peers are verified against;
    // "" uses the system's. Peers are always verified.
    void setSSLVerification(const std::string& caFile) { _sslCaFilename = caFile; }
    const std::string& getSSLVerification() const { return _sslCaFilename; }

private:
    struct Exchange;
    class CookieShare;
    using ExchangePtr = std::shared_ptr<Exchange>;
    using Pool = WorkerPool<ExchangePtr>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void dispatch(HttpRequest* request, Pool& pool);
    ExchangePtr makeExchange(HttpRequest* request);
    void handle(ExchangePtr exchange, Pool& pool);
    void perform(Exchange& exchange);
    void deliver(Exchange& exchange);

    int _timeoutForConnect = kDefaultTimeoutForConnect;
    int _timeoutForRead = kDefaultTimeoutForRead;
    size_t _maxBodySize = kDefaultMaxBodySize;
    std::string _cookieFilename;
    std::string _sslCaFilename;
    std::unique_ptr<CookieShare> _cookies;
    // Responses on their way to the main thread hold a weak reference: once
    // the client is gone they are not delivered.
    std::shared_ptr<int> _life;
    std::unique_ptr<TransferGroup> _transfers;
    Pool _queue;
    Pool _immediate;
};

}  // namespace network
}  // namespace duroz2d

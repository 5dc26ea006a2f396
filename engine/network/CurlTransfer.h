#pragma once
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// What every HTTP transfer of the system shares about libcurl: the engine's
// HTTP client and downloader, and the simulator's HTTP request object.

namespace duroz2d {
namespace network {

// libcurl's process-wide set-up, done once before the first handle. The
// engine never undoes it, since handles may live until the process ends.
void initCurlOnce();

// Whether the URL is an http:// or https:// one (scheme in any letter case).
bool isHttpUrl(const std::string& url);

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlSlistPtr = std::unique_ptr<curl_slist, CurlSlistDeleter>;

enum class Redirects { Follow, Refuse };

// A handle with what every transfer has: http and https only, redirects
// followed (bounded in number) unless refused; no signals, since transfers
// run on worker threads; the connect timeout (seconds, at least 1) and the
// error buffer of CURL_ERROR_SIZE bytes, which must outlive the handle. Null
// when libcurl cannot make one.
CurlEasyPtr makeEasyHandle(long connectTimeoutSeconds, char* errorBuffer, Redirects redirects = Redirects::Follow);

// The text of a failed transfer: libcurl's detailed message when it left one.
std::string transferErrorText(CURLcode code, const char* errorBuffer);

// A write or header callback appending to the byte container given as user data.
template <class Bytes>
size_t appendBytes(char* data, size_t size, size_t count, void* userdata) {
    auto* bytes = static_cast<Bytes*>(userdata);
    const size_t length = size * count;
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// The bound of one response body. libcurl refuses a declared length over it
// before a byte arrives (CURLOPT_MAXFILESIZE_LARGE); a body that only grows
// past it, with no length or a false one, is stopped by the write callback,
// which asks admits before it keeps a chunk. Made for one transfer, used on
// its thread.
class BodyBound {
public:
    explicit BodyBound(size_t maxBytes) : _maxBytes(maxBytes) {}

    void applyTo(CURL* easy) const;
    // Whether `more` bytes still fit beside the `held` ones.
    bool admits(size_t held, size_t more);
    // Whether the transfer that ended with `result` was stopped by the bound.
    bool stopped(CURLcode result) const { return _exceeded || result == CURLE_FILESIZE_EXCEEDED; }
    // "the response body is larger than N bytes"
    std::string errorText() const;
    size_t maxBytes() const { return _maxBytes; }

private:
    size_t _maxBytes;
    bool _exceeded = false;
};

// A body as it arrives, within its bound: the write callback's user data.
template <class Bytes>
struct BoundedBody {
    Bytes* bytes;
    BodyBound* bound;
};

// A write callback appending to a BoundedBody; past the bound it keeps
// nothing more and stops the transfer.
template <class Bytes>
size_t appendWithinBound(char* data, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<BoundedBody<Bytes>*>(userdata);
    Bytes& bytes = *body->bytes;
    const size_t length = size * count;
    if (!body->bound->admits(bytes.size(), length)) {
        return 0;
    }
    // Doubling, and straight to the bound once past half of it: the last
    // move copies at most half the bound, so a body near its bound costs
    // about the bound, not twice.
    if (bytes.capacity() < bytes.size() + length) {
        const size_t most = body->bound->maxBytes();
        const size_t grown = std::max(bytes.size() + length, 2 * bytes.capacity());
        bytes.reserve(grown > most / 2 ? most : grown);
    }
    bytes.insert(bytes.end(), data, data + length);
    return length;
}

// The running transfers of one owner, which abortAll stops at once: an owner
// that goes away must not wait for a silent server's timeout.
class TransferGroup {
public:
    // Runs the transfer to its end on the calling thread. Once the group is
    // aborted, the transfer stops with CURLE_ABORTED_BY_CALLBACK.
    CURLcode perform(CURL* easy);
    void abortAll();
    bool isAborted() const { return _aborted.load(); }

private:
    bool enter(CURLM* multi);
    void leave(CURLM* multi);

    std::mutex _mutex;
    // Each transfer runs in its own multi handle, whose wait abortAll can wake.
    std::set<CURLM*> _running;
    std::atomic<bool> _aborted{false};
};

}  // namespace network
}  // namespace duroz2d

#pragma once
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// What the HTTP client and the downloader share about libcurl. Not part of
// the engine's interface: only engine/network includes it.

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

// A handle with what every transfer of the engine has: http and https only,
// redirects included and bounded in number; no signals, since transfers run
// on worker threads; the connect timeout (seconds, at least 1) and the error
// buffer of CURL_ERROR_SIZE bytes, which must outlive the handle. Null when
// libcurl cannot make one.
CurlEasyPtr makeEasyHandle(long connectTimeoutSeconds, char* errorBuffer);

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

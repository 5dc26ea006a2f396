#include "engine/network/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

namespace duroz2d {
namespace network {

namespace {
// Enough for the redirects that real sites chain, few enough to end a loop.
constexpr long kMaxRedirects = 8;
// How long a transfer waits for its sockets before it checks whether it was aborted.
constexpr int kPollMilliseconds = 1000;

bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

void allowOnlyHttp(CURL* easy) {
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}
}  // namespace

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHttpUrl(const std::string& url) {
    return startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://");
}

CurlEasyPtr makeEasyHandle(long connectTimeoutSeconds, char* errorBuffer, Redirects redirects) {
    initCurlOnce();
    CurlEasyPtr easy(curl_easy_init());
    if (!easy) {
        return easy;
    }
    CURL* handle = easy.get();
    allowOnlyHttp(handle);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (redirects == Redirects::Follow) {
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    }
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, std::max(1L, connectTimeoutSeconds));
    errorBuffer[0] = '\0';
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    return easy;
}

std::string transferErrorText(CURLcode code, const char* errorBuffer) {
    if (errorBuffer && errorBuffer[0]) {
        return errorBuffer;
    }
    return curl_easy_strerror(code);
}

void BodyBound::applyTo(CURL* easy) const {
    const auto largest = static_cast<size_t>(std::numeric_limits<curl_off_t>::max());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min(_maxBytes, largest)));
}

bool BodyBound::admits(size_t held, size_t more) {
    if (_exceeded || more > _maxBytes || held > _maxBytes - more) {
        _exceeded = true;
    }
    return !_exceeded;
}

std::string BodyBound::errorText() const {
    return "the response body is larger than " + std::to_string(_maxBytes) + " bytes";
}

CURLcode TransferGroup::perform(CURL* easy) {
    CURLM* multi = curl_multi_init();
    if (!multi) {
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (enter(multi)) {
        curl_multi_add_handle(multi, easy);
        int running = 1;
        while (!isAborted()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (!running) {
                int left = 0;
                CURLMsg* message = curl_multi_info_read(multi, &left);
                result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
        leave(multi);
        curl_multi_remove_handle(multi, easy);
    }
    curl_multi_cleanup(multi);
    return result;
}

bool TransferGroup::enter(CURLM* multi) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (isAborted()) {
        return false;
    }
    _running.insert(multi);
    return true;
}

void TransferGroup::leave(CURLM* multi) {
    std::lock_guard<std::mutex> lock(_mutex);
    _running.erase(multi);
}

void TransferGroup::abortAll() {
    std::lock_guard<std::mutex> lock(_mutex);
    _aborted = true;
    for (CURLM* multi : _running) {
        curl_multi_wakeup(multi);
    }
}

}  // namespace network
}  // namespace duroz2d

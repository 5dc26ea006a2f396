#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace duroz2d {
namespace network {

class HttpClient;
class HttpResponse;

using ccHttpRequestCallback = std::function<void(HttpClient*, HttpResponse*)>;

// One HTTP request as a script or the engine describes it. The client
// copies what it needs when the request is sent, so changing a request
// afterwards affects only its next send; the response callback is read when
// the response is delivered.
class HttpRequest : public Ref {
public:
    // The numeric values are part of the scripts' interface (0 GET ... 4).
    enum class Type {
        GET,
        POST,
        PUT,
        DELETE,
        UNKNOWN,
    };

    HttpRequest() = default;

    // A new request has no type: the client refuses to send UNKNOWN.
    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    // The body of a POST or PUT (and of a DELETE that has one); the bytes are
    // copied, zero bytes included.
    void setRequestData(const char* buffer, size_t len);
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    const char* getRequestData() const { return _requestData.empty() ? nullptr : _requestData.data(); }
    size_t getRequestDataSize() const { return _requestData.size(); }

    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }

    // Carried for the caller; the engine never looks at it nor frees it.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
    const ccHttpRequestCallback& getResponseCallback() const { return _callback; }

    // Whole header lines ("Name: value"); they replace libcurl's own headers
    // of the same name.
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    std::vector<std::string> getHeaders() const { return _headers; }

private:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    void* _userData = nullptr;
    ccHttpRequestCallback _callback;
    std::vector<std::string> _headers;
};

DUROZ_REF_AT_OFFSET_ZERO(HttpRequest);

}  // namespace network
}  // namespace duroz2d

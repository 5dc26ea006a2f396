#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace duroz2d {
namespace network {

class HttpRequest;

// The outcome of one HttpRequest, handed to the request's callback on the
// main thread. It holds a reference to its request for as long as it lives.
//
// isSucceed tells whether the transfer completed: a server that answers 404
// gives a succeeded response whose code is 404, because the code is what
// scripts look at. A transfer that failed (no connection, a timeout, a
// refused URL) is not succeeded; its error buffer says why and its code is
// whatever status line arrived before the failure, 0 when none did.
class HttpResponse : public Ref {
public:
    // The request may be null.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }

    bool isSucceed() const { return _succeed; }
    void setSucceed(bool succeed) { _succeed = succeed; }

    // The body as received.
    std::vector<char>* getResponseData() { return &_responseData; }
    void setResponseData(std::vector<char>* data);
    std::string getResponseDataString() const { return std::string(_responseData.begin(), _responseData.end()); }

    // Every header line received, status lines included, as raw bytes: an
    // interim response or a redirect contributes its block before the final one.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    void setResponseHeader(std::vector<char>* header);

    long getResponseCode() const { return _responseCode; }
    void setResponseCode(long code) { _responseCode = code; }

    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
    void setErrorBuffer(const char* text) { _errorBuffer = text ? text : ""; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    long _responseCode = 0;
    std::string _errorBuffer;
};

DUROZ_REF_AT_OFFSET_ZERO(HttpResponse);

}  // namespace network
}  // namespace duroz2d

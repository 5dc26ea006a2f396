#include "engine/network/HttpResponse.h"

#include "engine/network/HttpRequest.h"

namespace duroz2d {
namespace network {

namespace {
void copyOrClear(std::vector<char>& target, const std::vector<char>* source) {
    if (source) {
        target = *source;
    } else {
        target.clear();
    }
}
}  // namespace

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) { DUROZ_SAFE_RETAIN(_request); }

HttpResponse::~HttpResponse() { DUROZ_SAFE_RELEASE(_request); }

void HttpResponse::setResponseData(std::vector<char>* data) { copyOrClear(_responseData, data); }

void HttpResponse::setResponseHeader(std::vector<char>* header) { copyOrClear(_responseHeader, header); }

}  // namespace network
}  // namespace duroz2d

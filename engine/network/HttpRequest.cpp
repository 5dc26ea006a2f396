#include "engine/network/HttpRequest.h"

namespace duroz2d {
namespace network {

void HttpRequest::setRequestData(const char* buffer, size_t len) {
    if (!buffer) {
        len = 0;
    }
    _requestData.assign(buffer, buffer + len);
}

}  // namespace network
}  // namespace duroz2d

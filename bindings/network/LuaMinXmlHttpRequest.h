#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace duroz2d {
namespace network {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace network

// The native side of a script's "cc.XMLHttpRequest": the request settings
// and headers, one engine request sent through the engine's HTTP client,
// and what the last response left behind. Its completion calls the Lua
// function registered on it under handler type 30.
class LuaMinXmlHttpRequest : public Ref {
public:
    // Values of responseType that the variable "response" tells apart.
    static constexpr int32_t kResponseArrayBuffer = 1;
    static constexpr int32_t kResponseJson = 4;

    LuaMinXmlHttpRequest();
    ~LuaMinXmlHttpRequest() override;

    // open: the method as given (letter case kept) and the URL; a URL
    // ending in ".json" selects the JSON response type.
    void open(const std::string& method, const std::string& url, bool async);
    // send: the body goes out only with POST or PUT (either all lower or
    // all upper case); the headers stored so far replace the engine
    // request's; then the request is in flight and holds one reference.
    void send(const char* body, size_t length);
    void abort();
    // What send does first: forget the last response's headers and error.
    void clearResponseState();

    // Joins a repeated field's values with "," (no space).
    void storeRequestHeader(const std::string& field, const std::string& value);
    void applyRequestHeaders();
    void startRequest();
    void onRequestCompleted(network::HttpClient* client, network::HttpResponse* response);
    // One line of a response's header text: a status line sets statusText,
    // "key:value" stores the value (with its leading space) under the key.
    void parseResponseHeaderLine(const std::string& line);

    // Every response header, in key order, as "key: value\n".
    std::string getAllResponseHeaders() const;
    // Null when the name (compared exactly) is not among them.
    const std::string* getResponseHeader(const std::string& name) const;

    const std::string& getUrl() const { return _url; }
    const std::string& getMethod() const { return _method; }
    const std::vector<char>& getBody() const { return _body; }
    uint32_t getBodyLength() const { return _bodyLength; }
    int32_t getReadyState() const { return _readyState; }
    int32_t getStatus() const { return _status; }
    const std::string& getStatusText() const { return _statusText; }
    int32_t getResponseType() const { return _responseType; }
    void setResponseType(int32_t type) { _responseType = type; }
    uint32_t getTimeout() const { return _timeout; }
    void setTimeout(uint32_t timeout) { _timeout = timeout; }
    bool isAsync() const { return _async; }
    bool getWithCredentials() const { return _withCredentials; }
    void setWithCredentials(bool value) { _withCredentials = value; }
    bool getErrorFlag() const { return _errorFlag; }
    bool isAborted() const { return _aborted; }
    network::HttpRequest* getHttpRequest() const { return _request; }
    const std::map<std::string, std::string>& getRequestHeaders() const { return _requestHeaders; }

private:
    void callHandler();

    std::string _url;
    std::string _method;
    std::vector<char> _body;
    uint32_t _bodyLength = 0;
    int32_t _readyState = 0;
    int32_t _status = 0;
    std::string _statusText;
    int32_t _responseType = 0;
    uint32_t _timeout = 0;
    bool _async = false;
    network::HttpRequest* _request;
    bool _withCredentials = true;
    std::map<std::string, std::string> _responseHeaders;
    std::map<std::string, std::string> _requestHeaders;
    bool _errorFlag = false;
    bool _aborted = false;
};
DUROZ_REF_AT_OFFSET_ZERO(LuaMinXmlHttpRequest);

}  // namespace duroz2d

#include "bindings/network/LuaMinXmlHttpRequest.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "script/ScriptHandlerMgr.h"

namespace duroz2d {

namespace {

using network::HttpRequest;
using HandlerType = ScriptHandlerMgr::HandlerType;

HttpRequest::Type requestTypeOf(const std::string& method) {
    if (method == "post" || method == "POST") {
        return HttpRequest::Type::POST;
    }
    if (method == "get" || method == "GET") {
        return HttpRequest::Type::GET;
    }
    if (method == "put" || method == "PUT") {
        return HttpRequest::Type::PUT;
    }
    if (method == "delete" || method == "DELETE") {
        return HttpRequest::Type::DELETE;
    }
    return HttpRequest::Type::UNKNOWN;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The words of a line split at spaces, as [begin, end) positions.
std::vector<std::pair<size_t, size_t>> wordsOf(const std::string& line) {
    std::vector<std::pair<size_t, size_t>> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t begin = line.find_first_not_of(' ', at);
        if (begin == std::string::npos) {
            break;
        }
        size_t end = line.find(' ', begin);
        if (end == std::string::npos) {
            end = line.size();
        }
        words.emplace_back(begin, end);
        at = end;
    }
    return words;
}

}  // namespace

LuaMinXmlHttpRequest::LuaMinXmlHttpRequest() : _request(new HttpRequest()) {}

LuaMinXmlHttpRequest::~LuaMinXmlHttpRequest() {
    // The proxy that owns this object was pushed without a script id, so
    // the script engine is never told of its death: its handler goes here.
    ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(this);
    _responseHeaders.clear();
    _requestHeaders.clear();
    DUROZ_SAFE_RELEASE_NULL(_request);
}

void LuaMinXmlHttpRequest::open(const std::string& method, const std::string& url, bool async) {
    _url = url;
    _method = method;
    _readyState = 1;
    _async = async;
    if (_url.size() > 5 && endsWith(_url, ".json")) {
        _responseType = kResponseJson;
    }
    if (_request) {
        _request->setRequestType(requestTypeOf(method));
        _request->setUrl(_url);
    }
    _readyState = 1;
    _status = 0;
    _aborted = false;
}

void LuaMinXmlHttpRequest::send(const char* body, size_t length) {
    const bool bodyAllowed = _method == "post" || _method == "POST" || _method == "put" || _method == "PUT";
    if (length > 0 && bodyAllowed && _request) {
        _request->setRequestData(body, length);
    }
    applyRequestHeaders();
    startRequest();
}

void LuaMinXmlHttpRequest::abort() {
    _aborted = true;
    _readyState = 0;
}

void LuaMinXmlHttpRequest::storeRequestHeader(const std::string& field, const std::string& value) {
    auto found = _requestHeaders.find(field);
    if (found != _requestHeaders.end()) {
        found->second += "," + value;
    } else {
        _requestHeaders[field] = value;
    }
}

void LuaMinXmlHttpRequest::applyRequestHeaders() {
    if (_requestHeaders.empty() || !_request) {
        return;
    }
    std::vector<std::string> lines;
    for (const auto& entry : _requestHeaders) {
        lines.push_back(entry.first + ": " + entry.second);
    }
    _request->setHeaders(lines);
}

void LuaMinXmlHttpRequest::startRequest() {
    if (!_request) {
        return;
    }
    _request->setResponseCallback(
        [this](network::HttpClient* client, network::HttpResponse* response) { onRequestCompleted(client, response); });
    network::HttpClient::getInstance()->sendImmediate(_request);
    retain();
}

void LuaMinXmlHttpRequest::clearResponseState() {
    _responseHeaders.clear();
    _errorFlag = false;
}

void LuaMinXmlHttpRequest::onRequestCompleted(network::HttpClient*, network::HttpResponse* response) {
    if (_aborted || !response) {
        release();
        return;
    }
    if (_request && _request->getTag()[0] != '\0') {
        log("%s completed", _request->getTag());
    }
    const long code = response->getResponseCode();
    if (!response->isSucceed()) {
        log("Response failed, error buffer: %s", response->getErrorBuffer());
        if (code == 0) {
            _errorFlag = true;
            _status = 0;
            _statusText.clear();
        }
        if (const int handler = ScriptHandlerMgr::getInstance()->findHandler(this, HandlerType::HTTP_REQUEST_READY_STATE)) {
            log("come in handler, handler is %d", handler);
            callHandler();
        }
        release();
        return;
    }
    const std::vector<char>& headerBytes = *response->getResponseHeader();
    const std::string header(headerBytes.begin(), headerBytes.end());
    size_t begin = 0;
    while (begin < header.size()) {
        size_t end = header.find('\n', begin);
        if (end == std::string::npos) {
            end = header.size();
        }
        parseResponseHeaderLine(header.substr(begin, end - begin));
        begin = end + 1;
    }
    if (code == 200) {
        _status = 200;
        _readyState = 4;
        _body = *response->getResponseData();
        _bodyLength = static_cast<uint32_t>(_body.size());
    } else {
        _status = 0;
    }
    callHandler();
    release();
}

void LuaMinXmlHttpRequest::callHandler() {
    const int handler = ScriptHandlerMgr::getInstance()->findHandler(this, HandlerType::HTTP_REQUEST_READY_STATE);
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!handler || !engine) {
        return;
    }
    CommonScriptData data(handler, "");
    ScriptEvent event(kCommonEvent, &data);
    engine->dispatchScriptEvent(&event);
}

void LuaMinXmlHttpRequest::parseResponseHeaderLine(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        const auto words = wordsOf(line);
        for (size_t i = 0; i < words.size(); ++i) {
            const std::string word = line.substr(words[i].first, words[i].second - words[i].first);
            if (word.find("HTTP") == std::string::npos) {
                continue;
            }
            if (i + 1 == words.size()) {
                _statusText.clear();
                return;
            }
            const size_t codeBegin = words[i + 1].first;
            const size_t codeEnd = words[i + 1].second;
            _statusText = line.substr(codeBegin, codeEnd - codeBegin);
            // The reason is all that follows the single space after the code.
            if (codeEnd < line.size()) {
                _statusText += " " + line.substr(codeEnd + 1);
            }
            return;
        }
        return;
    }
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    _responseHeaders[line.substr(0, colon)] = value;
}

std::string LuaMinXmlHttpRequest::getAllResponseHeaders() const {
    std::string text;
    for (const auto& entry : _responseHeaders) {
        text += entry.first + ": " + entry.second + "\n";
    }
    return text;
}

const std::string* LuaMinXmlHttpRequest::getResponseHeader(const std::string& name) const {
    auto found = _responseHeaders.find(name);
    return found == _responseHeaders.end() ? nullptr : &found->second;
}

}  // namespace duroz2d

#include "services/HttpProgress.h"

#include "engine/base/Log.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "services/HttpCrypto.h"
#include "services/ScriptCallback.h"
#include "services/UrlEncoding.h"

namespace duroz2d {
namespace brinmar {

namespace {

const char* const kLuaTypeName = "HttpProgress";

std::string plainParameterText(const std::map<std::string, std::string>& params) {
    std::string text;
    for (const auto& [name, value] : params) {
        if (!text.empty()) {
            text.push_back('&');
        }
        text += percentEncode(name) + "=" + percentEncode(value);
    }
    return text;
}

std::string textOf(const char* text) { return text ? text : ""; }

}  // namespace

HttpProgress::HttpProgress(bool immediate, bool secondFlag, int kind, const char* url)
    : _immediate(immediate), _secondFlag(secondFlag), m_eRequestMethod(kind), _url(textOf(url)) {
    if (kind == kHttpDownload) {
        return;
    }
    _request = new network::HttpRequest();
    _request->setRequestType(kind == kHttpGet ? network::HttpRequest::Type::GET : network::HttpRequest::Type::POST);
    _request->setResponseCallback(
        [this](network::HttpClient* client, network::HttpResponse* response) { onResponse(client, response); });
}

HttpProgress::~HttpProgress() {
    _url.clear();
    DUROZ_SAFE_RELEASE_NULL(_callback);
    DUROZ_SAFE_RELEASE_NULL(_response);
    DUROZ_SAFE_RELEASE_NULL(_request);
}

void HttpProgress::setParam(const char* name, const char* value) { _params[textOf(name)] = textOf(value); }

void HttpProgress::setCrypto(HttpCrypto* crypto) {
    if (crypto) {
        _crypto = *crypto;
    } else {
        _crypto.reset();
    }
}

void HttpProgress::setScriptCallback(ScriptCallback* callback) {
    if (callback) {
        callback->retain();
    }
    DUROZ_SAFE_RELEASE(_callback);
    _callback = callback;
}

void HttpProgress::setDownloadPath(const char* path) {
    // Inside a script's call the assertion leaves as its Lua error and the
    // path is not stored; elsewhere it is only logged.
    DUROZ_ASSERT(m_eRequestMethod == kHttpDownload, "The request type should be download!");
    _downloadPath = textOf(path);
}

bool HttpProgress::cancel() {
    _canceled = true;
    setScriptCallback(nullptr);
    return _state == 1;
}

long HttpProgress::getResponseCode() const {
    if (_response) {
        return _response->getResponseCode();
    }
    return _success ? 200 : 0;
}

unsigned int HttpProgress::getResponseLength() const {
    return _response ? static_cast<unsigned int>(_response->getResponseData()->size()) : 0;
}

const char* HttpProgress::getResponseString() {
    if (!_success) {
        return _responseText.c_str();
    }
    _responseText = _response ? _response->getResponseDataString() : std::string();
    if (_crypto) {
        char* plain = nullptr;
        unsigned int length = 0;
        _crypto->transform(_responseText, &plain, &length);
        _responseText.assign(plain, length);
        delete[] plain;
    }
    return _responseText.c_str();
}

std::string HttpProgress::parameterText() const {
    if (!_crypto) {
        return plainParameterText(_params);
    }
    char* block = nullptr;
    int length = 0;
    _crypto->encodeParams(_params, m_eRequestMethod != kHttpPost, &block, &length);
    std::string text(block, static_cast<size_t>(length));
    delete[] block;
    return text;
}

void HttpProgress::buildRequest() {
    const std::string text = parameterText();
    _params.clear();
    if (!text.empty()) {
        if (m_eRequestMethod == kHttpGet || m_eRequestMethod == kHttpDownload) {
            // A base64 block goes in as it is: its "+", "/" and "=" included.
            _url += "?" + text;
        } else if (m_eRequestMethod == kHttpPost) {
            // A scrambled body may hold any byte, zero included.
            _request->setRequestData(text.data(), text.size());
        }
    }
    if (_request) {
        _request->setUrl(_url);
    }
}

void HttpProgress::markSent(int requestId) {
    _requestId = requestId;
    _state = 1;
}

void HttpProgress::onResponse(network::HttpClient* client, network::HttpResponse* response) {
    if (response) {
        response->retain();
        _success = response->isSucceed();
    }
    // A progress sent again replaces the response of its first send.
    DUROZ_SAFE_RELEASE(_response);
    _response = response;
    if (_callback) {
        notify({LuaValue::fromObject(this, kLuaTypeName)});
    }
    // The reference that HttpModule::sendRequest took.
    release();
}

void HttpProgress::dispatchProgress(bool finished, float value) {
    if (!_callback) {
        return;
    }
    LuaValueList values{LuaValue::fromObject(this, kLuaTypeName)};
    if (finished) {
        // The module reports an end as 100 (success) or 0 (failure).
        _success = value > 50.0f;
    } else {
        values.push_back(LuaValue::fromFloat(value));
    }
    notify(values);
}

void HttpProgress::notify(const LuaValueList& values) {
    ScriptCallback* callback = _callback;
    callback->retain();
    callback->invoke(values);
    callback->release();
}

}  // namespace brinmar
}  // namespace duroz2d

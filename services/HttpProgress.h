#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "script/LuaValue.h"
#include "services/HttpCrypto.h"

namespace duroz2d {

namespace network {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace network

namespace brinmar {

class ScriptCallback;

// One HTTP request of the game scripts: a GET, a POST or a file download.
// A script sets its parameters, its callback and, for scrambled parameters,
// a crypto object, and hands it to HttpModule::sendRequest; the callback
// then hears of the response (or of the download's progress and end) with
// this object, from which the script reads the outcome.
//
// Main thread only. Between the send and its result the module holds a
// reference, so a progress that nothing else keeps lives exactly as long as
// its request.
class HttpProgress : public Ref {
public:
    enum RequestMethod {
        kHttpGet = 0,
        kHttpPost = 1,
        kHttpDownload = 2,
    };

    // Any kind other than the three is sent as a POST without a body. The
    // second flag is kept with the request; nothing reads it.
    HttpProgress(bool immediate, bool secondFlag, int kind, const char* url);
    ~HttpProgress() override;

    // A name set twice keeps the last value. Names are sent in the order of
    // their bytes.
    void setParam(const char* name, const char* value);
    // Copied: the script's crypto object may be collected while the request
    // is in flight, and the answer still reads. Null sends the parameters
    // plain again.
    void setCrypto(HttpCrypto* crypto);
    // Retained until replaced, until cancel, or until the progress dies.
    void setScriptCallback(ScriptCallback* callback);
    // Only downloads are stored anywhere; another kind asserts.
    void setDownloadPath(const char* path);

    const char* getDownloadPath() const { return _downloadPath.c_str(); }
    // With the parameters appended once a GET or a download has been sent.
    const char* getUrl() const { return _url.c_str(); }

    // Silences the callback (the request itself goes on); whether the
    // progress had been sent.
    bool cancel();
    bool isCanceled() const { return _canceled; }
    bool isSuccess() const { return _success; }

    // The response's status; without a response 200 after a successful
    // download and 0 otherwise (a failed download, a request in flight).
    long getResponseCode() const;
    // The byte count of the response body; 0 without a response.
    unsigned int getResponseLength() const;
    // The body (unscrambled when a crypto object is set), zero bytes
    // included, so getResponseLength tells where it ends. Empty while the
    // request has not succeeded, and for downloads.
    const char* getResponseString();

    // Puts the parameters into the URL (GET, download) or the body (POST),
    // then forgets them.
    void buildRequest();
    // The engine request's callback.
    void onResponse(network::HttpClient* client, network::HttpResponse* response);
    // A download's report: a percentage while it runs; at its end 100 for
    // success or 0 for failure.
    void dispatchProgress(bool finished, float value);

    // What the module reads when it sends.
    int getRequestMethod() const { return m_eRequestMethod; }
    bool isImmediate() const { return _immediate; }
    int getRequestId() const { return _requestId; }
    // Null for a download.
    network::HttpRequest* getHttpRequest() const { return _request; }
    void markSent(int requestId);

private:
    // The callback, kept alive across the call: the script may cancel or
    // replace it from inside.
    void notify(const LuaValueList& values);
    // The parameters as the request carries them: the plain query text, or
    // the scrambled block (base64 unless the request is a POST).
    std::string parameterText() const;

    bool _immediate;
    [[maybe_unused]] bool _secondFlag;  // kept with the request, never read
    int m_eRequestMethod;
    int _state = 0;
    std::string _url;
    std::string _downloadPath;
    int _requestId = -1;
    ScriptCallback* _callback = nullptr;
    std::optional<HttpCrypto> _crypto;
    std::map<std::string, std::string> _params;
    std::string _responseText;
    bool _canceled = false;
    bool _success = false;
    network::HttpRequest* _request = nullptr;
    network::HttpResponse* _response = nullptr;
};

}  // namespace brinmar
}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::brinmar::HttpProgress);

#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace duroz2d {
namespace network {

class MainThreadLink;

// A WebSocket client connection (RFC 6455) over libwebsockets.
//
// One service thread serves every socket of the process: init, send and
// close only queue their work for it and wake it. Every event reaches the
// delegate on the main thread, in a later frame of the director's scheduler,
// never inside init, send or close. A socket ends with exactly one onClose
// and hears nothing after it; a connection that fails (refused, an answer
// other than 101, a wrong Sec-WebSocket-Accept, TLS, a timeout, a protocol
// error, a message over the size bound, a lost peer) reports onError first.
// A deleted socket gets no callback at all.
//
// Only ws:// and wss:// URLs connect; wss verifies the peer against the
// system's certificate store.
class WebSocket {
public:
    // As browser scripts number them.
    enum class State {
        CONNECTING,
        OPEN,
        CLOSING,
        CLOSED,
    };

    enum class ErrorCode {
        TIME_OUT,
        CONNECTION_FAILURE,
        UNKNOWN,
    };

    // One received message, whole (fragments joined).
    struct Data {
        char* bytes = nullptr;
        ptrdiff_t len = 0;
        ptrdiff_t issued = 0;
        bool isBinary = false;
        void* ext = nullptr;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    // The bounds every connection keeps; a socket takes them at init.
    struct Limits {
        // From init to the server's accepted handshake.
        int connectTimeoutSeconds = 30;
        // From close (ours or the peer's) until the connection is dropped.
        int closeTimeoutSeconds = 5;
        // One message, all its fragments together; a larger one closes the
        // connection with 1009.
        size_t maxMessageSize = 16u << 20;
    };
    static void setDefaultLimits(const Limits& limits);
    static Limits getDefaultLimits();

    WebSocket();
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting; false for a URL that cannot connect (not ws or
    // wss, no host), which then reports onError and onClose. Only the
    // first init of a socket counts.
    bool init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr);

    // A text or a binary message; dropped, with a log line, unless the
    // socket is OPEN.
    void send(const std::string& message);
    void send(const unsigned char* binaryMsg, unsigned int len);

    // Starts the closing handshake with code 1000 (or drops a connection
    // still being made); onClose follows.
    void close();

    State getReadyState() const { return _state; }
    const std::string& getUrl() const { return _url; }

    // Deletes the socket now, or, when called from inside one of its own
    // delegate callbacks, once that callback has returned. Either way no
    // callback reaches it from now on.
    static void destroy(WebSocket* ws);

    struct Connection;

private:
    enum class Event { Open, Message, Error, Close };
    friend class WebSocketService;

    void dispatch(Event event, const std::string& bytes, bool binary, ErrorCode error);
    void sendFrame(std::string bytes, bool binary);

    Delegate* _delegate = nullptr;
    std::string _url;
    State _state = State::CONNECTING;
    std::unique_ptr<MainThreadLink> _link;
    std::shared_ptr<Connection> _connection;
    int _dispatching = 0;
    bool _deletePending = false;
    bool _closeDelivered = false;
};

}  // namespace network
}  // namespace duroz2d

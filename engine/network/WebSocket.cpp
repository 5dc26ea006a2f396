#include "engine/network/WebSocket.h"

#include <libwebsockets.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/network/MainThreadLink.h"

namespace duroz2d {
namespace network {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadlineCheck = std::chrono::milliseconds(50);
constexpr const char* kProtocolName = "duroz-websocket";

std::mutex g_limitsMutex;
WebSocket::Limits g_defaultLimits;

struct OutgoingFrame {
    std::string bytes;
    bool binary;
};

}  // namespace

// What the main thread and the service thread share about one socket. The
// fields under "shared" are guarded by the service's mutex; "service" ones
// are touched by the service thread alone, "main" ones by the main thread.
struct WebSocket::Connection {
    // main
    WebSocket* owner = nullptr;

    // fixed at init
    std::string address;
    std::string host;
    std::string path;
    std::string protocols;
    int port = 0;
    bool secure = false;
    WebSocket::Limits limits;

    // shared; the link belongs to the socket, which clears it here before
    // it goes.
    MainThreadLink* link = nullptr;
    std::deque<OutgoingFrame> outgoing;
    bool closeRequested = false;
    bool abandoned = false;

    // service
    lws* wsi = nullptr;
    bool established = false;
    bool closing = false;
    bool finished = false;
    bool failed = false;
    ErrorCode failure = ErrorCode::UNKNOWN;
    Clock::time_point connectDeadline;
    Clock::time_point closeDeadline;
    std::string incoming;
    bool incomingBinary = false;
    // A message ran past the size bound: what still arrives is dropped, and
    // the 1009 close goes out from the next writable callback.
    bool tooLarge = false;
};

using ConnectionPtr = std::shared_ptr<WebSocket::Connection>;

// The one lws context and the thread that serves it.
class WebSocketService {
public:
    static WebSocketService& instance() {
        static WebSocketService service;
        return service;
    }

    // Main thread: hands a new connection to the service thread.
    void start(const ConnectionPtr& connection) {
        if (!_context) {
            connection->failed = true;
            connection->failure = WebSocket::ErrorCode::CONNECTION_FAILURE;
            finish(connection);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _pending.push_back(connection);
        }
        wake();
    }

    // Any thread: the service thread looks at the connection's shared
    // fields at its next wake.
    void touch(const ConnectionPtr& connection) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _touched.insert(connection);
        }
        wake();
    }

    std::mutex& mutex() { return _mutex; }

    // Posts an event of the connection to the main thread.
    static void post(const ConnectionPtr& connection, WebSocket::Event event, std::string bytes = std::string(),
                     bool binary = false, WebSocket::ErrorCode error = WebSocket::ErrorCode::UNKNOWN) {
        std::lock_guard<std::mutex> lock(instance()._mutex);
        if (!connection->link) {
            return;
        }
        connection->link->post([connection, event, bytes = std::move(bytes), binary, error] {
            if (WebSocket* owner = connection->owner) {
                owner->dispatch(event, bytes, binary, error);
            }
        });
    }

    // Reports a connection that never got a wsi, or lost it, as failed and
    // closed: its last events.
    static void finish(const ConnectionPtr& connection) {
        if (connection->finished) {
            return;
        }
        connection->finished = true;
        if (connection->failed) {
            post(connection, WebSocket::Event::Error, std::string(), false, connection->failure);
        }
        post(connection, WebSocket::Event::Close);
    }

private:
    WebSocketService() {
        s_running = this;
        lws_set_log_level(LLL_ERR, [](int, const char* line) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            log("WebSocket: %s", text.c_str());
        });
        _protocols[0] = {kProtocolName, &WebSocketService::callback, 0, 4096, 0, nullptr, 0};
        _protocols[1] = {nullptr, nullptr, 0, 0, 0, nullptr, 0};
        lws_context_creation_info info;
        std::memset(&info, 0, sizeof(info));
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = _protocols;
        info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        info.gid = -1;
        info.uid = -1;
        // The connections' own deadlines apply; lws's must not come first.
        info.timeout_secs = 3600;
        info.connect_timeout_secs = 3600;
        info.user = this;
        _context = lws_create_context(&info);
        if (!_context) {
            log("WebSocket: the service could not start");
            return;
        }
        _thread = std::thread([this] { run(); });
    }

    ~WebSocketService() {
        if (!_context) {
            return;
        }
        _stopping = true;
        lws_cancel_service(_context);
        _thread.join();
        lws_context_destroy(_context);
    }

    void wake() {
        if (_context) {
            lws_cancel_service(_context);
        }
    }

    void run() {
        std::memset(&_deadlineTimer, 0, sizeof(_deadlineTimer));
        while (!_stopping) {
            lws_service(_context, 0);
        }
    }

    // The deadlines are looked at while there are connections.
    void scheduleDeadlineCheck() {
        _deadlineTimerArmed = true;
        lws_sul_schedule(_context, 0, &_deadlineTimer, &WebSocketService::onDeadlineTimer,
                         std::chrono::duration_cast<std::chrono::microseconds>(kDeadlineCheck).count());
    }

    static void onDeadlineTimer(lws_sorted_usec_list_t*) {
        WebSocketService& self = *s_running;
        self._deadlineTimerArmed = false;
        self.checkDeadlines();
        if (!self._live.empty()) {
            self.scheduleDeadlineCheck();
        }
    }

    void checkDeadlines() {
        const auto now = Clock::now();
        for (const ConnectionPtr& connection : _live) {
            if (!connection->wsi) {
                continue;
            }
            if (!connection->established && now > connection->connectDeadline) {
                fail(*connection, WebSocket::ErrorCode::TIME_OUT);
                lws_set_timeout(connection->wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
            } else if ((connection->closing || connection->tooLarge) && now > connection->closeDeadline) {
                // The peer did not finish the closing handshake in time (or
                // never let the close out).
                lws_set_timeout(connection->wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
            }
        }
    }

    static void fail(WebSocket::Connection& connection, WebSocket::ErrorCode code) {
        if (!connection.failed) {
            connection.failed = true;
            connection.failure = code;
        }
    }

    // The service thread, woken: new connections, queued sends, closes.
    void onWake() {
        std::vector<ConnectionPtr> pending;
        std::set<ConnectionPtr> touched;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            pending.swap(_pending);
            touched.swap(_touched);
        }
        for (const ConnectionPtr& connection : pending) {
            connect(connection);
        }
        for (const ConnectionPtr& connection : touched) {
            if (!connection->wsi || connection->finished) {
                continue;
            }
            bool abandoned;
            bool closeRequested;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                abandoned = connection->abandoned;
                closeRequested = connection->closeRequested;
            }
            if ((abandoned || closeRequested) && !connection->established) {
                connection->closing = true;
                lws_set_timeout(connection->wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
            } else {
                lws_callback_on_writable(connection->wsi);
            }
        }
    }

    void connect(const ConnectionPtr& connection) {
        bool dropped;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            dropped = connection->abandoned || connection->closeRequested;
        }
        if (dropped) {
            finish(connection);
            return;
        }
        lws_client_connect_info info;
        std::memset(&info, 0, sizeof(info));
        info.context = _context;
        info.address = connection->address.c_str();
        info.port = connection->port;
        info.path = connection->path.c_str();
        // Host names the port unless it is the scheme's own; no Origin: this
        // is no browser page.
        info.host = connection->host.c_str();
        info.origin = nullptr;
        info.protocol = connection->protocols.empty() ? nullptr : connection->protocols.c_str();
        info.ietf_version_or_minus_one = -1;
        info.ssl_connection = connection->secure ? LCCSCF_USE_SSL : 0;
        info.local_protocol_name = kProtocolName;
        info.userdata = connection.get();
        connection->connectDeadline = Clock::now() + std::chrono::seconds(connection->limits.connectTimeoutSeconds);
        _live.insert(connection);
        if (!_deadlineTimerArmed) {
            scheduleDeadlineCheck();
        }
        info.pwsi = &connection->wsi;
        if (!lws_client_connect_via_info(&info)) {
            // lws reports an early failure through CLIENT_CONNECTION_ERROR
            // as well, or not at all: finish covers both, once.
            connection->wsi = nullptr;
            fail(*connection, WebSocket::ErrorCode::CONNECTION_FAILURE);
            finish(connection);
            _live.erase(connection);
        }
    }

    ConnectionPtr find(WebSocket::Connection* raw) {
        for (const ConnectionPtr& connection : _live) {
            if (connection.get() == raw) {
                return connection;
            }
        }
        return nullptr;
    }

    static int callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        // Not instance(): lws calls back while the service is being made.
        auto* service = static_cast<WebSocketService*>(lws_context_user(lws_get_context(wsi)));
        if (!service) {
            return 0;
        }
        WebSocketService& self = *service;
        if (reason == LWS_CALLBACK_EVENT_WAIT_CANCELLED) {
            if (!self._stopping) {
                self.onWake();
            }
            return 0;
        }
        auto* raw = static_cast<WebSocket::Connection*>(user);
        if (!raw) {
            return 0;
        }
        ConnectionPtr connection = self.find(raw);
        // A wsi of a connection already ended whose memory a new one took.
        if (!connection || (connection->wsi && connection->wsi != wsi)) {
            return 0;
        }
        return self.onConnectionEvent(connection, wsi, reason, in, len);
    }

    int onConnectionEvent(const ConnectionPtr& connection, lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
        WebSocket::Connection& c = *connection;
        switch (reason) {
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            log("WebSocket: connection to %s failed: %s", c.address.c_str(),
                in ? std::string(static_cast<const char*>(in), len).c_str() : "(no reason)");
            if (!c.closing) {
                fail(c, WebSocket::ErrorCode::CONNECTION_FAILURE);
            }
            end(connection);
            return 0;
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            c.established = true;
            if (!_stopping) {
                post(connection, WebSocket::Event::Open);
            }
            return 0;
        case LWS_CALLBACK_CLIENT_RECEIVE:
            return receive(connection, wsi, in, len);
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            return write(c, wsi);
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
            // lws answers with the peer's own code; the connection ends
            // within the closing bound.
            c.closing = true;
            c.closeDeadline = Clock::now() + std::chrono::seconds(c.limits.closeTimeoutSeconds);
            return 0;
        case LWS_CALLBACK_CLIENT_CLOSED:
            if (!c.closing) {
                // Neither side began a closing handshake: the peer is lost.
                fail(c, WebSocket::ErrorCode::CONNECTION_FAILURE);
            }
            end(connection);
            return 0;
        case LWS_CALLBACK_WSI_DESTROY:
            end(connection);
            return 0;
        default:
            return 0;
        }
    }

    void end(const ConnectionPtr& connection) {
        connection->wsi = nullptr;
        if (!_stopping) {
            finish(connection);
        }
        connection->finished = true;
        _live.erase(connection);
    }

    int receive(const ConnectionPtr& connection, lws* wsi, void* in, size_t len) {
        WebSocket::Connection& c = *connection;
        if (c.tooLarge) {
            return 0;
        }
        if (lws_is_first_fragment(wsi)) {
            c.incoming.clear();
            c.incomingBinary = lws_frame_is_binary(wsi) != 0;
        }
        const size_t remaining = lws_remaining_packet_payload(wsi);
        if (c.incoming.size() + len + remaining > c.limits.maxMessageSize) {
            refuseMessage(c, wsi);
            return 0;
        }
        c.incoming.append(static_cast<const char*>(in), len);
        if (remaining == 0 && lws_is_final_fragment(wsi)) {
            std::string message;
            message.swap(c.incoming);
            if (!_stopping) {
                post(connection, WebSocket::Event::Message, std::move(message), c.incomingBinary);
            }
        }
        return 0;
    }

    // Closing from inside a receive callback, mid-frame, leaves lws 4.1's
    // parser writing past its receive buffer while the frame goes on
    // arriving; the close waits for the writable callback instead, and the
    // parser reads the rest of the frame as usual.
    void refuseMessage(WebSocket::Connection& c, lws* wsi) {
        log("WebSocket: a message from %s is larger than %zu bytes; the connection closes with 1009",
            c.address.c_str(), c.limits.maxMessageSize);
        fail(c, WebSocket::ErrorCode::UNKNOWN);
        c.tooLarge = true;
        c.closeDeadline = Clock::now() + std::chrono::seconds(c.limits.closeTimeoutSeconds);
        std::string().swap(c.incoming);
        lws_callback_on_writable(wsi);
    }

    int write(WebSocket::Connection& c, lws* wsi) {
        OutgoingFrame frame;
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if ((c.tooLarge || c.closeRequested || c.abandoned) && !c.closing) {
                // A message over the bound is refused with 1009; a socket
                // deleted while open says it goes away.
                const lws_close_status status = c.tooLarge         ? LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE
                                                : c.closeRequested ? LWS_CLOSE_STATUS_NORMAL
                                                                   : LWS_CLOSE_STATUS_GOINGAWAY;
                return startClosing(c, wsi, status);
            }
            if (c.outgoing.empty() || c.closing) {
                return 0;
            }
            frame = std::move(c.outgoing.front());
            c.outgoing.pop_front();
            more = !c.outgoing.empty() || c.closeRequested;
        }
        std::vector<unsigned char> buffer(LWS_PRE + frame.bytes.size());
        std::memcpy(buffer.data() + LWS_PRE, frame.bytes.data(), frame.bytes.size());
        const int written = lws_write(wsi, buffer.data() + LWS_PRE, frame.bytes.size(),
                                      frame.binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
        if (written < static_cast<int>(frame.bytes.size())) {
            fail(c, WebSocket::ErrorCode::CONNECTION_FAILURE);
            return -1;
        }
        if (more) {
            lws_callback_on_writable(wsi);
        }
        return 0;
    }

    // Sends the close frame (lws does, once the callback returns -1) and
    // gives the peer the closing bound to answer it.
    static int startClosing(WebSocket::Connection& c, lws* wsi, lws_close_status status) {
        c.closing = true;
        c.closeDeadline = Clock::now() + std::chrono::seconds(c.limits.closeTimeoutSeconds);
        lws_close_reason(wsi, status, nullptr, 0);
        return -1;
    }

    // The one service, for the timer's callback, which gets only its timer.
    static WebSocketService* s_running;

    lws_context* _context = nullptr;
    lws_protocols _protocols[2];
    lws_sorted_usec_list_t _deadlineTimer;
    bool _deadlineTimerArmed = false;
    std::thread _thread;
    std::atomic<bool> _stopping{false};
    std::mutex _mutex;
    // Guarded by _mutex.
    std::vector<ConnectionPtr> _pending;
    std::set<ConnectionPtr> _touched;
    // Service thread only: the connections that have a wsi.
    std::set<ConnectionPtr> _live;
};

WebSocketService* WebSocketService::s_running = nullptr;

void WebSocket::setDefaultLimits(const Limits& limits) {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    g_defaultLimits = limits;
}

WebSocket::Limits WebSocket::getDefaultLimits() {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    return g_defaultLimits;
}

WebSocket::WebSocket() = default;

WebSocket::~WebSocket() {
    if (!_connection) {
        return;
    }
    _connection->owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(WebSocketService::instance().mutex());
        _connection->abandoned = true;
        _connection->link = nullptr;
    }
    WebSocketService::instance().touch(_connection);
}

bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols) {
    if (_connection) {
        return false;
    }
    _delegate = &delegate;
    _url = url;
    _state = State::CONNECTING;
    _connection = std::make_shared<Connection>();
    Connection& c = *_connection;
    c.owner = this;
    _link = std::make_unique<MainThreadLink>();
    c.link = _link.get();
    c.limits = getDefaultLimits();
    if (protocols) {
        for (const std::string& protocol : *protocols) {
            c.protocols += (c.protocols.empty() ? "" : ", ") + protocol;
        }
    }

    std::vector<char> text(url.begin(), url.end());
    text.push_back('\0');
    const char* scheme = nullptr;
    const char* address = nullptr;
    const char* path = nullptr;
    int port = 0;
    const bool parsed = lws_parse_uri(text.data(), &scheme, &address, &port, &path) == 0;
    const std::string schemeText = parsed && scheme ? scheme : "";
    if (!parsed || (schemeText != "ws" && schemeText != "wss") || !address || !*address) {
        log("WebSocket: cannot connect to '%s': only ws:// and wss:// URLs with a host connect", url.c_str());
        c.failed = true;
        c.failure = ErrorCode::CONNECTION_FAILURE;
        WebSocketService::finish(_connection);
        return false;
    }
    c.secure = schemeText == "wss";
    c.address = address;
    // lws_parse_uri reads a missing port as 80 for every scheme.
    c.port = url.find(":", schemeText.size() + 3) != std::string::npos &&
                     url.find(":", schemeText.size() + 3) < url.find("/", schemeText.size() + 3)
                 ? port
                 : (c.secure ? 443 : 80);
    c.path = std::string("/") + (path ? path : "");
    c.host = c.port == (c.secure ? 443 : 80) ? c.address : c.address + ":" + std::to_string(c.port);
    WebSocketService::instance().start(_connection);
    return true;
}

void WebSocket::send(const std::string& message) { sendFrame(message, false); }

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len) {
    sendFrame(std::string(reinterpret_cast<const char*>(binaryMsg), binaryMsg ? len : 0), true);
}

void WebSocket::sendFrame(std::string bytes, bool binary) {
    if (_state != State::OPEN || !_connection) {
        log("WebSocket: not open, a message to %s is dropped", _url.c_str());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(WebSocketService::instance().mutex());
        _connection->outgoing.push_back({std::move(bytes), binary});
    }
    WebSocketService::instance().touch(_connection);
}

void WebSocket::close() {
    if (!_connection || _state == State::CLOSING || _state == State::CLOSED) {
        return;
    }
    _state = State::CLOSING;
    {
        std::lock_guard<std::mutex> lock(WebSocketService::instance().mutex());
        _connection->closeRequested = true;
    }
    WebSocketService::instance().touch(_connection);
}

void WebSocket::destroy(WebSocket* ws) {
    if (!ws) {
        return;
    }
    if (ws->_dispatching > 0) {
        ws->_deletePending = true;
        if (ws->_connection) {
            ws->_connection->owner = nullptr;
        }
        return;
    }
    delete ws;
}

void WebSocket::dispatch(Event event, const std::string& bytes, bool binary, ErrorCode error) {
    if (_closeDelivered || !_delegate) {
        return;
    }
    switch (event) {
    case Event::Open:
        // A socket closed while it connected does not open any more.
        if (_state != State::CONNECTING) {
            return;
        }
        _state = State::OPEN;
        break;
    case Event::Close:
        _state = State::CLOSED;
        _closeDelivered = true;
        break;
    default:
        break;
    }
    // The connection outlives a deletion from inside the callback: the
    // event that runs this holds it.
    std::shared_ptr<Connection> keep = _connection;
    ++_dispatching;
    switch (event) {
    case Event::Open:
        _delegate->onOpen(this);
        break;
    case Event::Message: {
        Data data;
        data.bytes = const_cast<char*>(bytes.data());
        data.len = static_cast<ptrdiff_t>(bytes.size());
        data.isBinary = binary;
        _delegate->onMessage(this, data);
        break;
    }
    case Event::Error:
        _delegate->onError(this, error);
        break;
    case Event::Close:
        _delegate->onClose(this);
        break;
    }
    --_dispatching;
    if (_dispatching == 0 && _deletePending) {
        delete this;
    }
}

}  // namespace network
}  // namespace duroz2d

#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace test {

// A small RFC 6455 server on 127.0.0.1 (a port the system picks), written
// by hand so that it can also break the protocol on purpose, on a
// LoopbackAcceptor of at most kMaxConnections.
//
// The request path picks what a connection does after the handshake:
//   /echo               sends every message back whole (text as text,
//                       binary as binary); answers a close with its code
//   /fragments          sends "fragmented text" in three fragments, with a
//                       ping between them, then echoes
//   /ping               sends a ping "are you there"; when the pong carries
//                       it, sends the text "pong ok", then echoes
//   /close/CODE         sends a close with CODE and waits for the answer
//   /masked             sends a masked text frame (servers must not mask)
//   /opcode             sends a frame with the reserved opcode 3
//   /continuation       sends a continuation frame that continues nothing
//   /declare/N[/SENT]   sends the head of a binary frame declaring N bytes,
//                       then SENT bytes of it (5000 unless given)
//   /pieces/N/COUNT     sends COUNT binary fragments of N bytes, one message
// Those two send every byte whatever the client does meanwhile (its closes
// are recorded as they come); once the client has closed, the connection
// ends when they have sent all.
//   /drop               closes the TCP connection without a close frame
//   /mute-close         echoes, but never answers a close
//   /status/N           refuses the handshake with HTTP status N
//   /bad-accept         answers 101 with a wrong Sec-WebSocket-Accept
//   /silent             reads the request and never answers
class LoopbackWebSocketServer {
public:
    static constexpr size_t kMaxConnections = 64;

    explicit LoopbackWebSocketServer(size_t maxConnections = kMaxConnections);
    ~LoopbackWebSocketServer();
    LoopbackWebSocketServer(const LoopbackWebSocketServer&) = delete;
    LoopbackWebSocketServer& operator=(const LoopbackWebSocketServer&) = delete;

    // "ws://127.0.0.1:port" followed by the path.
    std::string url(const std::string& path) const;

    // The close codes that clients sent, in arrival order.
    std::vector<int> closeCodes();
    // Waits until that many close codes have arrived; false after a
    // generous deadline.
    bool waitForCloseCodes(size_t count);
    // The Sec-WebSocket-Protocol values that handshakes asked for.
    std::vector<std::string> requestedProtocols();

private:
    void serve(int connection);
    void recordClose(int code);

    std::vector<int> _closeCodes;
    std::vector<std::string> _protocols;
    // Last, so it stops (and joins the connections) before the rest goes.
    LoopbackAcceptor _acceptor;
};

}  // namespace test
}  // namespace duroz2d

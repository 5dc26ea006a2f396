#pragma once
#include <cstddef>
#include <memory>

#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace test {

// A TLS front on 127.0.0.1 for a loopback server: it answers TLS with a
// self-signed certificate for 127.0.0.1, made afresh for each proxy, and
// pipes what a completed handshake carries to the plain server's port. A
// client that verifies its peers against the system's store refuses it.
class LoopbackTlsProxy {
public:
    explicit LoopbackTlsProxy(int targetPort);
    ~LoopbackTlsProxy();
    LoopbackTlsProxy(const LoopbackTlsProxy&) = delete;
    LoopbackTlsProxy& operator=(const LoopbackTlsProxy&) = delete;

    int port() const { return _acceptor->port(); }
    // How many clients finished the TLS handshake.
    size_t handshakesCompleted();

private:
    struct Tls;
    void serve(int connection);

    int _targetPort;
    std::unique_ptr<Tls> _tls;
    size_t _handshakes = 0;
    // Last, so it stops (and joins the connections) before the rest goes.
    std::unique_ptr<LoopbackAcceptor> _acceptor;
};

// The port of a "ws://127.0.0.1:PORT..." or "http://127.0.0.1:PORT..." URL.
int portOf(const std::string& url);

}  // namespace test
}  // namespace duroz2d

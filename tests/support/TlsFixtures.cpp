#include "tests/support/TlsFixtures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace duroz2d {
namespace test {

struct LoopbackTlsProxy::Tls {
    SSL_CTX* context = nullptr;

    Tls() {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
        context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(context, certificate);
        SSL_CTX_use_PrivateKey(context, key);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    ~Tls() { SSL_CTX_free(context); }
};

LoopbackTlsProxy::LoopbackTlsProxy(int targetPort)
    : _targetPort(targetPort),
      _tls(std::make_unique<Tls>()),
      _acceptor(std::make_unique<LoopbackAcceptor>(16, [this](int connection) { serve(connection); })) {}

LoopbackTlsProxy::~LoopbackTlsProxy() { _acceptor.reset(); }

size_t LoopbackTlsProxy::handshakesCompleted() {
    std::lock_guard<std::mutex> lock(_acceptor->mutex());
    return _handshakes;
}

void LoopbackTlsProxy::serve(int connection) {
    SSL* ssl = SSL_new(_tls->context);
    SSL_set_fd(ssl, connection);
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_acceptor->mutex());
        ++_handshakes;
    }
    const int target = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(_targetPort));
    if (::connect(target, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        char buffer[16384];
        // Both ways until either side ends; every wait is bounded.
        for (int idle = 0; idle < 100;) {
            pollfd fds[2] = {{connection, POLLIN, 0}, {target, POLLIN, 0}};
            if (SSL_pending(ssl) == 0 && ::poll(fds, 2, 100) == 0) {
                ++idle;
                continue;
            }
            idle = 0;
            if (SSL_pending(ssl) > 0 || (fds[0].revents & (POLLIN | POLLHUP))) {
                const int n = SSL_read(ssl, buffer, sizeof(buffer));
                if (n <= 0 || !sendAll(target, std::string(buffer, static_cast<size_t>(n)))) {
                    break;
                }
            }
            if (fds[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::recv(target, buffer, sizeof(buffer), 0);
                if (n <= 0 || SSL_write(ssl, buffer, static_cast<int>(n)) <= 0) {
                    break;
                }
            }
        }
    }
    ::close(target);
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

int portOf(const std::string& url) { return std::atoi(url.c_str() + url.rfind(':') + 1); }

}  // namespace test
}  // namespace duroz2d

#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace duroz2d {
namespace test {

// A listener on 127.0.0.1 (a port the system picks) that serves every
// connection on a thread of its own, at most `maxConnections` in its life
// (later ones are closed unanswered); each read of a connection is bounded
// to 10 s. Threads of ended connections are joined as new ones come; the
// destructor shuts the open connections down and joins the rest.
class LoopbackAcceptor {
public:
    using Serve = std::function<void(int connection)>;

    LoopbackAcceptor(size_t maxConnections, Serve serve);
    ~LoopbackAcceptor();
    LoopbackAcceptor(const LoopbackAcceptor&) = delete;
    LoopbackAcceptor& operator=(const LoopbackAcceptor&) = delete;

    int port() const { return _port; }
    // Guards what the servers record; `changed` is notified on stop.
    std::mutex& mutex() { return _mutex; }
    std::condition_variable& changed() { return _changed; }
    // Blocks until the acceptor stops (the caller holds `lock` on mutex()).
    void waitForStop(std::unique_lock<std::mutex>& lock);

private:
    void acceptConnections();
    // With the mutex held: joins the threads of connections that ended.
    void joinEnded();

    size_t _maxConnections;
    Serve _serve;
    int _listener = -1;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<int> _open;
    std::map<size_t, std::thread> _connections;
    std::vector<std::thread::id> _ended;
    size_t _accepted = 0;
    bool _stopping = false;
    std::thread _acceptor;
};

// Every byte, or false when the connection failed first.
bool sendAll(int connection, const std::string& bytes);

// A small HTTP/1.1 server on 127.0.0.1 (a port the system picks), one thread
// per connection, every connection closed after its answer. At most
// kMaxConnections are served in its life; later ones are closed unanswered.
//
// Paths (a query after them is allowed and ignored):
//   /echo            200, the whole request as received (head and body) as
//                    the body, with the header "X-Test: yes"
//   /status/N        status N, body "status N"
//   /bytes/N         N bytes of patternBytes, with their Content-Length,
//                    written in chunks
//   /unsized/N       N bytes of patternBytes without a Content-Length
//   /endless/N       N bytes of 'e' without a Content-Length, written in
//                    chunks while the client takes them (N may be far more
//                    than a client keeps)
//   /cookie          200 with "Set-Cookie: flavour=oat; Path=/"
//   /data.json       200, a small JSON object, as application/json
//   /twice           200, body "two", the header X-Twice twice ("first",
//                    then "second")
//   /redirect/TARGET 302 to TARGET (the rest of the path, as it is)
//   /hang            reads the request and never answers while the server lives
class LoopbackHttpServer {
public:
    static constexpr size_t kMaxConnections = 64;

    explicit LoopbackHttpServer(size_t maxConnections = kMaxConnections);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:port" followed by the path.
    std::string url(const std::string& path) const;
    // What a table of cases names: a path ("/...") of this server,
    // kRefusedTarget for a loopback port nobody listens on, or a whole URL.
    std::string resolve(const std::string& target) const;
    // Waits until that many requests have been read in all; false when
    // they have not after a generous deadline.
    bool waitForRequests(size_t count);
    // The requests read so far.
    size_t requestCount();

private:
    void serve(int connection);
    void answer(int connection, const std::string& request);
    void hang();

    size_t _requests = 0;
    // Last, so it stops (and joins the connections) before the rest goes.
    LoopbackAcceptor _acceptor;
};

extern const char* const kRefusedTarget;

// A loopback port nothing listens on at the moment.
int freeLoopbackPort();

// count bytes of a fixed pattern that runs through every byte value.
std::string patternBytes(size_t count);

// Steps the director's frames until done() says so; false when it has not
// after a generous deadline.
bool stepFramesUntil(const std::function<bool()>& done);
// Steps a few frames: enough for everything already queued for the main thread.
void stepFrames();
// Milliseconds that the function took to return.
long long millisecondsToRun(const std::function<void()>& function);

// Whether the caller runs inside a frame stepped by the two functions above.
bool insideStepFrame();

}  // namespace test
}  // namespace duroz2d

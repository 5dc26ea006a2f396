#pragma once
#include <mutex>

namespace duroz2d {
namespace network {

// The network stack opened on its first use. The engine does not link
// libcurl or libwebsockets (nor what they pull in: OpenSSL, Kerberos, LDAP,
// SSH...): it defines the functions of theirs it calls, each of which opens
// the library the first time one of them runs and hands the call on. A game
// that never goes on the network never loads them.

// A shared library opened by its soname on the first function asked of it.
class LazyLibrary {
public:
    explicit constexpr LazyLibrary(const char* soname) : _soname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The library's function of that name, the library opened first when
    // it is not; null when either is missing, which is logged (once for the
    // library). Safe from any thread.
    void* function(const char* name);
    const char* soname() const { return _soname; }

private:
    const char* _soname;
    std::once_flag _once;
    void* _handle = nullptr;
};

LazyLibrary& curlLibrary();
LazyLibrary& webSocketLibrary();

// Whether the library is in the process (opened by the engine or by anyone
// else); for tests and diagnostics.
bool isLibraryLoaded(const char* soname);

}  // namespace network
}  // namespace duroz2d

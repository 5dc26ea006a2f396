#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What every harness shares: a quiet engine log, a scratch directory of
// its own process, and a way to stop a run with a message that libFuzzer
// keeps beside the input that caused it.
namespace duroz2d {
namespace fuzz {

// Sends the engine's log lines nowhere (DUROZ_FUZZ_LOG=1 keeps them on
// standard output), so that a run measures parsing, not printing.
void quietEngineLog();

// A directory of this process under $TMPDIR, made on first use and removed
// when the process exits normally. Ends in '/'.
const std::string& scratchDirectory();

// Writes the bytes to the file (replacing it) and returns its path.
std::string writeFile(const std::string& path, const uint8_t* data, size_t size);

// Files past a reader's size bound, which libFuzzer's inputs never reach by
// themselves: an input whose first byte is kPastBound is written as its
// other bytes followed by zero bytes up to one byte over the bound, and one
// whose first byte is kAtBound up to the bound exactly. The zeros are a
// hole in the file, so a bound of many MiB costs little. Other inputs are
// written as they are.
constexpr uint8_t kPastBound = 0xFE;
constexpr uint8_t kAtBound = 0xFD;
struct FileAroundBound {
    std::string text;        // the bytes written before any padding
    bool pastBound = false;  // whether the file is larger than the bound
};
FileAroundBound writeFileAroundBound(const std::string& path, const uint8_t* data, size_t size, size_t bound);

// Removes everything inside the directory, keeping the directory.
void emptyDirectory(const std::string& path);

// Reports a broken property of the code under test and aborts, so that
// libFuzzer records the input as a crash.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Drains the autorelease pool, as the end of a frame would.
void drainAutoreleasePool();

// For harnesses whose input a loopback peer sends:
// a listener on 127.0.0.1 at a port the system picks (the run fails when
// there is none);
int listenOnLoopback(int* port);
// the next connection, its reads and writes bounded to 2 s, with what it
// sent up to its first blank line (at most 64 KiB) in `head`; -1 when the
// accept failed;
int acceptWithHead(int listener, std::string* head);
// every byte, or as many as the peer took;
void sendAll(int connection, const void* bytes, size_t size);
void sendAll(int connection, const std::string& bytes);
// the write side shut, then whatever the peer still sends read until it
// closes (or the connection fails).
void shutWritesAndDrain(int connection);
// A blocking connection to 127.0.0.1:`port`, or -1 with errno set. A
// connect that libFuzzer's timer signal interrupts goes on in the kernel
// (a SYN that met an old TIME-WAIT pair is sent again a second later), so
// it is waited for rather than taken as a refusal.
int connectToLoopback(int port);

}  // namespace fuzz
}  // namespace duroz2d

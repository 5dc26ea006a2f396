#pragma once
#include <chrono>
#include <cstdint>
#include <string>

// Helpers the remote runtime's pieces share.

// Receives exactly count bytes into destination. False, with what arrived
// so far left in the buffer, when the peer closes the connection or the
// socket reports an error; also when no byte comes for idleTimeoutMs, and
// once the deadline passes however the bytes drip (errno ETIMEDOUT).
bool recvExactly(int socket, void* destination, uint32_t count, int idleTimeoutMs,
                 std::chrono::steady_clock::time_point deadline);
// Sends exactly count bytes without ever waiting for the peer: false when
// the peer is gone, the socket reports an error, or it cannot take them all
// now (a peer that does not read). A peer gone never raises SIGPIPE.
bool sendAll(int socket, const void* source, uint32_t count);

// Replaces every occurrence, left to right; the search goes on behind each
// replacement, so a replacement holding the searched text is not replaced
// again. Returns the text.
std::string& replaceEvery(std::string& text, const std::string& searched, const std::string& replacement);

// The remote runtime's version, as the console and the wait screen tell it.
const char* runtimeVersionString();

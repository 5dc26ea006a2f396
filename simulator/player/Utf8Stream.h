#pragma once
#include <string>

namespace player {

// Turns bytes that arrive in pieces into valid UTF-8: each invalid byte
// becomes U+FFFD, and a character split across two pieces is kept whole.
class Utf8Stream {
public:
    // Appends what the bytes complete to out; an unfinished character at the
    // end waits for the next piece.
    void feed(const std::string& bytes, std::string& out);
    // An unfinished character left at the end becomes U+FFFD.
    void finish(std::string& out);

private:
    std::string _pending;
};

}  // namespace player

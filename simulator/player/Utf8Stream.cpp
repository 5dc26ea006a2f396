#include "simulator/player/Utf8Stream.h"

namespace player {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// The length of the character a lead byte starts, 0 for no lead byte.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Whether byte i (1-based) of a sequence led by lead may follow: overlong
// forms, surrogates and code points past U+10FFFF are refused on the second.
bool validContinuation(unsigned char lead, size_t i, unsigned char byte) {
    if ((byte & 0xC0) != 0x80) {
        return false;
    }
    if (i != 1) {
        return true;
    }
    switch (lead) {
    case 0xE0:
        return byte >= 0xA0;
    case 0xED:
        return byte <= 0x9F;
    case 0xF0:
        return byte >= 0x90;
    case 0xF4:
        return byte <= 0x8F;
    default:
        return true;
    }
}

}  // namespace

void Utf8Stream::feed(const std::string& bytes, std::string& out) {
    const std::string text = _pending + bytes;
    _pending.clear();
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const size_t length = sequenceLength(lead);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        size_t good = 1;
        while (good < length && at + good < text.size() &&
               validContinuation(lead, good, static_cast<unsigned char>(text[at + good]))) {
            ++good;
        }
        if (good == length) {
            out.append(text, at, length);
            at += length;
        } else if (at + good == text.size()) {
            _pending = text.substr(at);  // may be completed by the next piece
            return;
        } else {
            out += kReplacement;  // a broken sequence: its valid part is one bad character
            at += good;
        }
    }
}

void Utf8Stream::finish(std::string& out) {
    if (!_pending.empty()) {
        out += kReplacement;
        _pending.clear();
    }
}

}  // namespace player

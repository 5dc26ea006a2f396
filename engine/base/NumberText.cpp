#include "engine/base/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

namespace duroz2d {

namespace {

// Skips blanks; returns the sign and leaves text at the first digit.
bool skipToDigits(const char*& text) {
    while (*text && std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    return negative;
}

template <typename T>
std::string shortestText(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

long long leadingInteger(const char* text) {
    if (!text) {
        return 0;
    }
    bool negative = skipToDigits(text);
    unsigned long long magnitude = 0;
    auto result = std::from_chars(text, text + std::strlen(text), magnitude);
    if (result.ec == std::errc::invalid_argument) {
        return 0;
    }
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
    if (result.ec == std::errc::result_out_of_range || magnitude >= limit) {
        return negative ? LLONG_MIN : LLONG_MAX;
    }
    long long value = static_cast<long long>(magnitude);
    return negative ? -value : value;
}

double leadingDouble(const char* text) {
    if (!text) {
        return 0.0;
    }
    bool negative = skipToDigits(text);
    double magnitude = 0.0;
    auto result = std::from_chars(text, text + std::strlen(text), magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the number untouched then; a negative exponent
        // underflowed towards 0, anything else overflowed.
        const char* exponent = std::strpbrk(text, "eE");
        bool underflow = exponent && exponent < result.ptr && exponent[1] == '-';
        magnitude = underflow ? 0.0 : HUGE_VAL;
    }
    return negative ? -magnitude : magnitude;
}

std::string numberText(double value) { return shortestText(value); }

std::string numberText(float value) { return shortestText(value); }

}  // namespace duroz2d

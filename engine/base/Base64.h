#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace duroz2d {

// RFC 4648 base64, standard alphabet, "=" padding, no line breaks. The
// buffer (from new[]) ends in a zero byte that the length leaves out. An
// input whose encoding would not fit an int length (over kMaxBase64Input
// bytes) is refused: a null buffer and length 0.
constexpr unsigned int kMaxBase64Input = 1610612733u;  // (INT_MAX / 4) * 3
void base64Encode(const char* data, unsigned int length, char** buffer, unsigned int* outLength);

// The bytes of a base64 text. White space between the characters is
// skipped (files wrap their base64); any other character outside the
// alphabet, a wrong padding or a length that is no whole group makes the
// decode fail, with out cleared and why in error.
bool base64Decode(const char* text, size_t length, std::vector<unsigned char>& out, std::string& error);

}  // namespace duroz2d

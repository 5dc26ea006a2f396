#pragma once
#include <cstddef>
#include <vector>

namespace duroz2d {

// RFC 4648 base64, standard alphabet, "=" padding, no line breaks. The
// buffer, from new[], ends in a zero byte that the length leaves out.
void base64Encode(const char* data, unsigned int length, char** buffer, unsigned int* outLength);

// Decodes base64 text into out; white space between characters is skipped
// (files wrap their blocks). False, with out empty, for a character outside
// the alphabet, padding anywhere but at the end, or a length that is no
// whole number of blocks.
bool base64Decode(const char* text, size_t length, std::vector<unsigned char>* out);

}  // namespace duroz2d

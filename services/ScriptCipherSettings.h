#pragma once
#include <string>

// The key and sign behind which the project's scripts may be enciphered.
// Projects carry their own in "config.json"; these defaults are the ones
// every project enciphered so far was made with.
struct ScriptCipherSettings {
    std::string key = "q7Wmen";
    std::string sign = "XXTEA";
};

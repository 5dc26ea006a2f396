// XML property lists: whatever reads is written back, and the written
// document reads back as the same value (and writes as the same text), in
// memory and through the file utilities.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

constexpr int kDepth = FileUtils::kMaxPlistDepth;

bool same(const Value& a, const Value& b);

bool same(const ValueVector& a, const ValueVector& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

bool same(const ValueMap& a, const ValueMap& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [key, value] : a) {
        auto other = b.find(key);
        if (other == b.end() || !same(value, other->second)) {
            return false;
        }
    }
    return true;
}

// Value's own ==, but a NaN read back is the NaN that was written.
bool same(const Value& a, const Value& b) {
    if (a.getType() != b.getType()) {
        return false;
    }
    switch (a.getType()) {
        case Value::Type::DOUBLE:
            return (std::isnan(a.asDouble()) && std::isnan(b.asDouble())) || a.asDouble() == b.asDouble();
        case Value::Type::VECTOR: return same(a.asValueVector(), b.asValueVector());
        case Value::Type::MAP: return same(a.asValueMap(), b.asValueMap());
        default: return a == b;
    }
}

template <typename Container>
void roundTrip(const char* xml, size_t size, const char* kind) {
    Container first;
    std::string error;
    if (!plist::read(xml, size, kDepth, first, error)) {
        return;
    }
    std::string written;
    if (!plist::write(first, kDepth, written, error)) {
        fuzz::fail("a %s that read does not write: %s", kind, error.c_str());
    }
    Container second;
    if (!plist::read(written.data(), written.size(), kDepth, second, error)) {
        fuzz::fail("a written %s does not read back: %s\n%s", kind, error.c_str(), written.c_str());
    }
    if (!same(first, second)) {
        fuzz::fail("a written %s reads back as another value:\n%s", kind, written.c_str());
    }
    std::string again;
    if (!plist::write(second, kDepth, again, error) || again != written) {
        fuzz::fail("a %s read back writes as another document:\n%s\n----\n%s", kind, written.c_str(), again.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    const char* xml = reinterpret_cast<const char*>(data);
    roundTrip<ValueMap>(xml, size, "dict");
    roundTrip<ValueVector>(xml, size, "array");
    // The same through the file utilities: read, written to a file, read
    // from it again.
    static const std::string path = fuzz::scratchDirectory() + "written.plist";
    FileUtils* files = FileUtils::getInstance();
    const ValueMap read = files->getValueMapFromData(xml, static_cast<int>(size));
    if (!read.empty()) {
        if (!files->writeToFile(read, path)) {
            fuzz::fail("a dict that read does not write to %s", path.c_str());
        }
        if (!same(read, files->getValueMapFromFile(path))) {
            fuzz::fail("a dict written to a file reads back as another value");
        }
    }
    return 0;
}

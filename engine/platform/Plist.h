#pragma once
#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace duroz2d {
namespace plist {

// XML property lists. dict → MAP, array → VECTOR, integer → INTEGER (a
// number beyond int's range → DOUBLE), real → DOUBLE, true/false → BOOLEAN,
// string, date and data → STRING (their text as it stands).
//
// The readers fill the result only when the whole document reads; on
// failure they leave it untouched and say why in error. Containers nested
// deeper than maxDepth fail the read (and the write) so that no input can
// recurse without bound.

// The top container is the one the result asks for: a dict or an array.
bool read(const char* xml, size_t size, int maxDepth, ValueMap& result, std::string& error);
bool read(const char* xml, size_t size, int maxDepth, ValueVector& result, std::string& error);

// A plist document of the map or vector. Map keys are written sorted so
// the same map always gives the same file; NONE values have no plist form
// and are left out; integer keys are written as their decimal text.
bool write(const ValueMap& dict, int maxDepth, std::string& xml, std::string& error);
bool write(const ValueVector& array, int maxDepth, std::string& xml, std::string& error);

}  // namespace plist
}  // namespace duroz2d

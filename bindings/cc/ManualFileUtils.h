#pragma once
#include <string>

#include "engine/base/Data.h"
#include "engine/base/Value.h"

namespace duroz2d {

class FileUtils;

// The engine reads `size` bytes: never more than the string holds.
ValueMap valueMapFromDataWithin(FileUtils* fileUtils, const std::string& data, int size);
// Every byte of the Lua string, so that a zero byte does not end the file early.
bool writeWholeStringToFile(FileUtils* fileUtils, const Data& text, const std::string& fullPath);

}  // namespace duroz2d

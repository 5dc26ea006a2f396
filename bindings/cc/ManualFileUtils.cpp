#include "bindings/cc/ManualFileUtils.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/FileUtils.h"

namespace duroz2d {

ValueMap valueMapFromDataWithin(FileUtils* fileUtils, const std::string& data, int size) {
    const int within = static_cast<int>(std::min<size_t>(data.size(), static_cast<size_t>(INT32_MAX)));
    return fileUtils->getValueMapFromData(data.c_str(), std::clamp(size, 0, within));
}

bool writeWholeStringToFile(FileUtils* fileUtils, const Data& text, const std::string& fullPath) {
    return fileUtils->writeDataToFile(text, fullPath);
}

}  // namespace duroz2d

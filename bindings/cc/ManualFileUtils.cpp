// What the generated rows of cc.FileUtils call in place of two engine
// members, and "getStringFromFile", which reads a name the path search
// may not resolve.
#include "bindings/cc/ManualFileUtils.h"

#include <algorithm>
#include <cstdint>

#include "bindings/cc/FileUtils.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/platform/FileUtils.h"
#include "script/LuaBasicConversions.h"

namespace duroz2d {

ValueMap valueMapFromDataWithin(FileUtils* fileUtils, const std::string& data, int size) {
    const int within = static_cast<int>(std::min<size_t>(data.size(), static_cast<size_t>(INT32_MAX)));
    return fileUtils->getValueMapFromData(data.c_str(), std::clamp(size, 0, within));
}

bool writeWholeStringToFile(FileUtils* fileUtils, const Data& text, const std::string& fullPath) {
    return fileUtils->writeDataToFile(text, fullPath);
}

}  // namespace duroz2d

using namespace duroz2d;

// A name that resolves to no file gives "", the engine's own answer, rather
// than whatever lay on the stack.
int tolua_duroz2dx_FileUtils_getStringFromFile(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.FileUtils:getStringFromFile";
    auto* files = checkSelf<FileUtils>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    std::string name;
    if (argc != 1 || !luaToStdString(L, 2, &name, debugName)) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 1);
    }
    const std::string fullPath = files->fullPathForFilename(name);
    const std::string text = fullPath.empty() ? std::string() : files->getStringFromFile(fullPath);
    tolua_pushstring(L, text.c_str());
    return 1;
}

#pragma once
#include <string>

#include <lua.hpp>
#include <rapidjson/document.h>

#include "engine/base/Ref.h"

namespace durozstudio {

// A widget class that a script adds to the GUI reader: the reader's object
// factory makes its widgets by calling the script's create function, and
// its parse callback hands their "options" to the script's properties
// function as compact JSON text. A reader lives for the rest of the
// process (the GUI reader keeps a plain pointer to it).
class CustomGUIReader : public duroz2d::Ref {
public:
    static CustomGUIReader* create(std::string& className, int createFunc, int setPropsFunc);

    CustomGUIReader() = default;
    ~CustomGUIReader() override;

    void init(std::string& className, int createFunc, int setPropsFunc);
    // The factory's instance function: what the create function returned,
    // when that is a live widget; null otherwise.
    duroz2d::Ref* instantiate();
    void applyCustomProperties(const std::string& classType, duroz2d::Ref* widget,
                               const rapidjson::Value& customOptions);

private:
    std::string _className;
    int _createFunc = 0;
    int _setPropsFunc = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(CustomGUIReader);

}  // namespace durozstudio

int lua_duroz2dx_CustomGUIReader_create(lua_State* L);
// Adds ccs.CustomGUIReader to module "ccs"; the globals on top. Returns 1.
int lua_duroz2dx_studio_CustomGUIReader_registerClass(lua_State* L);

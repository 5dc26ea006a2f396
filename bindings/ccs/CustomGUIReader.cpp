#include "bindings/ccs/CustomGUIReader.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <tolua++.h>

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/studio/GUIReader.h"
#include "engine/studio/ObjectFactory.h"
#include "engine/ui/Widget.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaFunctionGuard.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/LuaTypeNames.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace durozstudio {

CustomGUIReader* CustomGUIReader::create(std::string& className, int createFunc, int setPropsFunc) {
    auto* reader = new CustomGUIReader();
    reader->init(className, createFunc, setPropsFunc);
    return reader;
}

CustomGUIReader::~CustomGUIReader() {
    // The script engine in use, if any: none is made for the release.
    auto* engine = dynamic_cast<LuaEngine*>(ScriptEngineManager::getInstance()->getScriptEngine());
    if (engine) {
        if (_createFunc) {
            engine->releaseHandler(_createFunc);
        }
        if (_setPropsFunc) {
            engine->releaseHandler(_setPropsFunc);
        }
    }
}

void CustomGUIReader::init(std::string& className, int createFunc, int setPropsFunc) {
    _className = className;
    _createFunc = createFunc;
    _setPropsFunc = setPropsFunc;
    ObjectFactory::getInstance()->registerType(ObjectFactory::TInfo(className, [this]() { return instantiate(); }));
    GUIReader* guiReader = GUIReader::getInstance();
    guiReader->getParseObjectMap()[className] = this;
    guiReader->getParseCallBackMap()[className] = static_cast<SEL_ParseEvent>(&CustomGUIReader::applyCustomProperties);
}

namespace {

// The widget that a create function returned at `index`: a live
// "ccui.Widget" proxy (of any class derived from it), or a table that holds
// one in ".c_instance"; null for anything else. It runs outside the call's
// protection, so it reads without metamethods; tolua++'s checks push values
// and need the index absolute.
Ref* liveWidgetAt(lua_State* L, int index) {
    if (lua_istable(L, index)) {
        lua_pushstring(L, ".c_instance");
        lua_rawget(L, index);
        lua_replace(L, index);
    }
    tolua_Error err;
    if (!lua_isuserdata(L, index) || !tolua_isusertype(L, index, "ccui.Widget", 0, &err)) {
        return nullptr;
    }
    return static_cast<Ref*>(tolua_tousertype(L, index, nullptr));
}

}  // namespace

Ref* CustomGUIReader::instantiate() {
    Ref* result = nullptr;
    LuaStack* stack = LuaEngine::instance()->luaStack();
    stack->callFunctionWithResults(_createFunc, 0, 1, [&result](lua_State* L, int) {
        result = liveWidgetAt(L, lua_gettop(L));
        lua_pop(L, 1);
    });
    if (!result) {
        log("CustomGUIReader: the create function of \"%s\" returned no live ccui.Widget", _className.c_str());
    }
    return result;
}

void CustomGUIReader::applyCustomProperties(const std::string& classType, Ref* widget,
                                            const rapidjson::Value& customOptions) {
    if (!_setPropsFunc) {
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    customOptions.Accept(writer);
    LuaStack* stack = LuaEngine::instance()->luaStack();
    stack->pushStringBytes(classType.c_str(), classType.size());
    stack->pushRef(widget, "cc.Ref");
    stack->pushStringBytes(buffer.GetString(), buffer.GetSize());
    stack->callHandler(_setPropsFunc, 3);
}

}  // namespace durozstudio

int lua_duroz2dx_CustomGUIReader_create(lua_State* L) {
    tolua_Error err;
    if (!isClassTableOf(L, 1, "ccs.CustomGUIReader", 0, &err)) {
        tolua_error(L, "#ferror in function 'lua_duroz2dx_CustomGUIReader_create'.", &err);
        return 0;
    }
    const int argc = lua_gettop(L) - 1;
    std::string className;
    if (argc == 3 && luaToStdString(L, 2, &className, "ccs.CustomGUIReader:create")) {
        if (!checkFunctionArg(L, 3, "LUA_FUNCTION", 0, &err)) {
            tolua_error(L, "#ferror in function 'lua_duroz2dx_CustomGUIReader_create'.", &err);
            return 0;
        }
        int createFunc = refLuaFunction(L, 3);
        if (!checkFunctionArg(L, 4, "LUA_FUNCTION", 0, &err)) {
            tolua_error(L, "#ferror in function 'lua_duroz2dx_CustomGUIReader_create'.", &err);
            return 0;
        }
        int setPropsFunc = refLuaFunction(L, 4);
        auto* reader = durozstudio::CustomGUIReader::create(className, createFunc, setPropsFunc);
        nativeObjectToLua(L, "ccs.CustomGUIReader", reader);
        return 1;
    }
    luaL_error(L, "%s has wrong number of arguments: %d, was expecting %d", "ccs.CustomGUIReader:create", argc, 3);
    return 0;
}

int lua_duroz2dx_studio_CustomGUIReader_registerClass(lua_State* L) {
    tolua_module(L, "ccs", 0);
    tolua_beginmodule(L, "ccs");
    tolua_usertype(L, "ccs.CustomGUIReader");
    tolua_cclass(L, "CustomGUIReader", "ccs.CustomGUIReader", "cc.Ref", nullptr);
    tolua_beginmodule(L, "CustomGUIReader");
    tolua_function(L, "create", duroz2d::guardedFunction<lua_duroz2dx_CustomGUIReader_create>);
    tolua_endmodule(L);
    finishClassRegistration<durozstudio::CustomGUIReader>(L, "CustomGUIReader", "ccs.CustomGUIReader");
    tolua_endmodule(L);
    return 1;
}

#pragma once
#include <string>

#include "services/ScriptCallback.h"
#include "tests/script/LuaEngineFixture.h"

namespace duroz2d {
namespace test {

// The real script engine, for services whose results reach Lua through a
// ScriptCallback.
class ServiceScriptFixture : public LuaEngineFixture {
protected:
    // Keys are process-wide and never removed, so every callback takes keys
    // of its own.
    static int freshKey();

    // An autoreleased callback whose call function is `callFunction` (a Lua
    // expression) and whose release function records "released" and the id.
    brinmar::ScriptCallback* makeCallback(int id, const std::string& callFunction = "record");

    // What the end of a frame does: autoreleased objects that nothing
    // retained die.
    static void drain();
};

}  // namespace test
}  // namespace duroz2d

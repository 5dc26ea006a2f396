#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "script/LuaTypeNames.h"
#include "script/ToluaFix.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {

// Native classes standing in for bound engine classes.
class FakeNode : public Ref {};
class FakeSprite : public FakeNode {};
class FakeLayer : public FakeNode {};
// A native subclass that no registrar enters.
class FakeCustomSprite : public FakeSprite {};
// A class without virtual functions and without Ref, like the engine's
// singletons.
struct FakeFileUtils {
    int unused = 0;
};

// A Lua state with tolua++ and the reference tables open, and the classes
// "cc.Ref", "cc.Node" (with a native "addChild"), "cc.Sprite", "cc.Layer"
// and "cc.FileUtils" registered as the binding modules register theirs.
// The type-name maps are saved and restored around each test.
class ScriptBridgeFixture : public LuaStateFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object released after the state is closed.
    template <class T>
    T* make() {
        T* object = new T();
        _objects.push_back(object);
        return object;
    }

    // Pops the top value into a global.
    void setGlobal(const char* name);
    // tostring() of a Lua expression, or the error text.
    std::string eval(const std::string& expression);
    // The value stored under the refid in a registry table, as tostring().
    std::string registryEntry(const char* table, int refid);

private:
    RttiTypeNameMap _savedRtti;
    LuaTypeNameMap _savedClass;
    std::vector<Ref*> _objects;
};

}  // namespace test
}  // namespace duroz2d

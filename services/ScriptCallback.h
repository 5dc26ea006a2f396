#pragma once
#include "engine/base/Ref.h"
#include "script/LuaValue.h"

namespace duroz2d {
namespace brinmar {

// How the game's own native classes call back into Lua. A script stores its
// functions under integer keys (registerScriptFunc), then creates a callback
// naming a call key, a release key and an id of its own; a native class
// keeps the callback and invokes it with a list of values. The call
// function receives the id followed by the values; the release function
// receives the id when the callback dies.
//
// Keys are resolved to handler ids once, at creation: registering a key
// later reaches only callbacks created afterwards. Main thread only, since
// both invoke and the destructor call into the one Lua state.
class ScriptCallback : public Ref {
public:
    // Overwrites the key's handler id; the replaced function stays stored,
    // so callbacks created earlier keep calling it.
    static void registerScriptFunc(int key, int handler);
    // The handler id under the key; a key never registered reads (and is
    // entered) as 0.
    static int handlerForKey(int key);

    // Always a callback, autoreleased.
    static ScriptCallback* create(int callKey, int releaseKey, int id);

    ~ScriptCallback() override;

    bool initWithKeys(int callKey, int releaseKey, int id);
    // Calls the call function with the id and the values; its first result
    // as an int (0 when there is no function or it raised an error).
    int invoke(const LuaValueList& values);

    int getCallHandler() const { return _callHandler; }
    int getReleaseHandler() const { return _releaseHandler; }
    int getId() const { return _id; }

protected:
    ScriptCallback() = default;

private:
    int _callHandler = 0;
    int _releaseHandler = 0;
    int _id = 0;
};

}  // namespace brinmar
}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::brinmar::ScriptCallback);

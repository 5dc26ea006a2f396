// The cost of one call of a bound method, through the generated wrapper,
// the proxy the bridge pushes and its readers, beside two floors: a bare
// lua_CFunction and a method written by hand on the plain C API. Each case
// is a Lua loop of kCallsPerLoop calls run from C++, so the loop's own
// cost is in every figure; the summary divides the bound figures by the
// plain ones. One more case calls the bound method through a local that
// looked it up once: the difference to "bound" is the method lookup, the
// rest is the wrapper and its readers. The static cases call a class
// function on the class table (BenchPoint's getScale, cc.Director's
// getInstance, which pushes the director's proxy), beside a plain table of
// C-API functions.
//
// Two subjects: BenchPoint, a class of this benchmark bound directly under
// cc.Ref on a state of its own, and the engine's cc.Node in the script
// engine the application runs, with every module registered and the node
// made by cc.Node:create() as a script makes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <lua.hpp>

#include "bench/BenchPoint.h"
#include "bench/BestRunReporter.h"
#include "bench/InterleavedRepetitions.h"
#include "bindings/ModuleRegistrars.h"
#include "bindings/benchpoint/GeneratedBindings.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ToluaFix.h"

namespace {

using duroz2d::Node;
using duroz2d::Ref;
using duroz2d::bench::BenchPoint;

constexpr int kCallsPerLoop = 1000;
constexpr const char* kBoundPointType = "bench.BenchPoint";
constexpr char kPlainPointType[] = "BenchPlainPoint";
constexpr char kPlainNodeType[] = "BenchPlainNode";

// The hand-written methods: a full userdata boxing the same object, checked
// by luaL_checkudata, its numbers by luaL_checknumber.
template <class T, const char* Type>
T* plainSelf(lua_State* L) {
    return *static_cast<T**>(luaL_checkudata(L, 1, Type));
}

template <class T, const char* Type, void (T::*Set)(float, float)>
int plainSetter(lua_State* L) {
    T* self = plainSelf<T, Type>(L);
    (self->*Set)(static_cast<float>(luaL_checknumber(L, 2)), static_cast<float>(luaL_checknumber(L, 3)));
    return 0;
}

template <class T, const char* Type, float (T::*Get)() const>
int plainGetter(lua_State* L) {
    lua_pushnumber(L, (plainSelf<T, Type>(L)->*Get)());
    return 1;
}

int bareFunction(lua_State*) { return 0; }

// The plain statics: a class table checked as a table, and a singleton
// kept in the registry as a hand-written binding keeps it.
int plainScale(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushnumber(L, BenchPoint::getScale());
    return 1;
}

int plainInstance(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_rawgeti(L, LUA_REGISTRYINDEX, static_cast<int>(lua_tointeger(L, lua_upvalueindex(1))));
    return 1;
}

void pushPlainClass(lua_State* L, const char* name, lua_CFunction function, int upvalue) {
    lua_newtable(L);
    lua_pushinteger(L, upvalue);
    lua_pushcclosure(L, function, 1);
    lua_setfield(L, -2, name);
}

template <class T>
void pushPlainObject(lua_State* L, T* object, const char* type, const luaL_Reg* methods) {
    *static_cast<T**>(lua_newuserdata(L, sizeof(T*))) = object;
    if (luaL_newmetatable(L, type)) {
        luaL_register(L, nullptr, methods);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

enum class Subject { BenchPoint, Node };
enum class Path { Bare, Plain, Bound, BoundLookedUpOnce };
enum class Call { Setter, Getter, Static };

const char* pathName(Path path) {
    switch (path) {
    case Path::Bare: return "bare";
    case Path::Plain: return "plain-C-API";
    case Path::Bound: return "bound";
    case Path::BoundLookedUpOnce: return "bound-looked-up-once";
    }
    return "";
}

const char* methodName(Subject subject, Call call) {
    switch (call) {
    case Call::Setter: return subject == Subject::Node ? "setPosition" : "setValue";
    case Call::Getter: return subject == Subject::Node ? "getPositionX" : "getX";
    case Call::Static: return subject == Subject::Node ? "getInstance" : "getScale";
    }
    return "";
}

// The loop each case runs: (object, count, function) -> the last value read.
std::string loopSource(Subject subject, Path path, Call call) {
    const bool setter = call == Call::Setter;
    const std::string method = methodName(subject, call);
    std::string prologue;
    std::string body;
    if (path == Path::BoundLookedUpOnce) {
        prologue = "f = o." + method + "\n";
    }
    if (path == Path::Bare || path == Path::BoundLookedUpOnce) {
        body = setter ? "f(o, 1.5, 2.5)" : "x = f(o)";
    } else {
        body = "o:" + method + (setter ? "(1.5, 2.5)" : "()");
        body = setter ? body : "x = " + body;
    }
    return "local o, n, f = ...\nlocal x\n" + prologue + "for i = 1, n do " + body + " end\nreturn x";
}

// The script engine as the application installs it, made on first use and
// kept for every cc.Node case; main() removes it at the end.
lua_State* scriptEngineState() {
    duroz2d::ScriptEngineManager* manager = duroz2d::ScriptEngineManager::getInstance();
    if (!manager->getScriptEngine()) {
        manager->setScriptEngine(duroz2d::LuaEngine::instance());
    }
    return duroz2d::LuaEngine::instance()->luaStack()->luaState();
}

// A Lua state with the subject's class registered, the object to call in
// the form the path asks for, and the compiled loop. The BenchPoint cases
// own their state; the cc.Node cases borrow the script engine's.
class CallLoop {
public:
    CallLoop(Subject subject, Path path, Call call) : _subject(subject), _call(call) {
        if (subject == Subject::Node) {
            L = scriptEngineState();
            lua_settop(L, 0);
        } else {
            L = luaL_newstate();
            luaL_openlibs(L);
            lua_pushvalue(L, LUA_GLOBALSINDEX);
            lua_durozbench_registerModule(L);
            lua_settop(L, 0);
        }
        const std::string source = loopSource(subject, path, call);
        if (luaL_loadbuffer(L, source.data(), source.size(), "=loop") != 0 || !pushObject(path)) {
            _error = lua_tostring(L, -1);
            return;
        }
        lua_pushcfunction(L, bareFunction);
        _bare = lua_gettop(L);
    }

    ~CallLoop() {
        luaL_unref(L, LUA_REGISTRYINDEX, _instanceRef);
        if (_subject == Subject::Node) {
            lua_settop(L, 0);
        } else {
            lua_close(L);
        }
        if (_object) {
            _object->release();
        }
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Runs the loop `count` times; false, with the error kept, when it raised.
    bool run(int count) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_pushinteger(L, count);
        lua_pushvalue(L, _bare);
        if (lua_pcall(L, 3, 1, 0) != 0) {
            _error = lua_tostring(L, -1);
            lua_settop(L, _bare);
            return false;
        }
        lua_settop(L, _bare);
        return true;
    }

    const std::string& error() const { return _error; }

    // The second number the last setter call gave the object.
    float lastY() const {
        return _subject == Subject::Node ? static_cast<Node*>(_object)->getPositionY()
                                         : static_cast<BenchPoint*>(_object)->getY();
    }

private:
    // Pushes the object; false, with the error message pushed, when the
    // script that makes the node raised.
    bool pushObject(Path path) {
        if (_call == Call::Static) {
            return pushClass(path);
        }
        if (_subject == Subject::BenchPoint) {
            auto* point = new BenchPoint;
            _object = point;
            if (path == Path::Plain) {
                const luaL_Reg methods[] = {
                    {"setValue", plainSetter<BenchPoint, kPlainPointType, &BenchPoint::setValue>},
                    {"getX", plainGetter<BenchPoint, kPlainPointType, &BenchPoint::getX>},
                    {nullptr, nullptr}};
                pushPlainObject(L, point, kPlainPointType, methods);
            } else {
                duroz2d::nativeObjectToLua(L, kBoundPointType, point);
            }
            return true;
        }
        if (luaL_loadstring(L, "return cc.Node:create()") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            return false;
        }
        _object = duroz2d::proxyRefObject(L, -1);
        if (!_object) {
            lua_pushstring(L, "cc.Node:create() gave no node");
            return false;
        }
        _object->retain();
        if (path == Path::Plain) {
            lua_pop(L, 1);
            const luaL_Reg methods[] = {
                {"setPosition", plainSetter<Node, kPlainNodeType, &Node::setPosition>},
                {"getPositionX", plainGetter<Node, kPlainNodeType, &Node::getPositionX>},
                {nullptr, nullptr}};
            pushPlainObject(L, static_cast<Node*>(_object), kPlainNodeType, methods);
        }
        return true;
    }

    // Pushes the class whose static the loop calls; false, with the error
    // message pushed, when the script that reads it raised.
    bool pushClass(Path path) {
        if (path == Path::Plain) {
            if (_subject == Subject::BenchPoint) {
                pushPlainClass(L, "getScale", plainScale, 0);
                return true;
            }
            if (luaL_loadstring(L, "return cc.Director:getInstance()") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
                return false;
            }
            void* object = duroz2d::proxyPointer(L, -1);
            lua_pop(L, 1);
            *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = object;
            _instanceRef = luaL_ref(L, LUA_REGISTRYINDEX);
            pushPlainClass(L, "getInstance", plainInstance, _instanceRef);
            return true;
        }
        const char* source = _subject == Subject::BenchPoint ? "return bench.BenchPoint" : "return cc.Director";
        return luaL_loadstring(L, source) == 0 && lua_pcall(L, 0, 1, 0) == 0;
    }

    Subject _subject;
    Call _call;
    int _instanceRef = LUA_NOREF;
    lua_State* L = nullptr;
    Ref* _object = nullptr;
    int _bare = 0;
    std::string _error;
};

void runCallLoop(benchmark::State& state, Subject subject, Path path, Call call) {
    CallLoop loop(subject, path, call);
    // One checked call first: a benchmark of a call that raised measures nothing.
    if (!loop.error().empty() || !loop.run(1)) {
        state.SkipWithError(loop.error().c_str());
        return;
    }
    if (path != Path::Bare && call == Call::Setter && loop.lastY() != 2.5f) {
        state.SkipWithError("the setter did not reach the object");
        return;
    }
    for (auto _ : state) {
        if (!loop.run(kCallsPerLoop)) {
            state.SkipWithError(loop.error().c_str());
            break;
        }
    }
    state.counters["per_call"] = benchmark::Counter(
        kCallsPerLoop, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string benchmarkName(Subject subject, Call call, Path path) {
    return std::string("BoundCall/") + methodName(subject, call) + "/" + pathName(path);
}

// The bound figures beside the plain ones, from each case's best repetition.
void printSummary(const duroz2d::bench::BestRunReporter& reporter, Subject subject, Call call) {
    auto perCall = [&](Path path) {
        return reporter.bestNanoseconds(benchmarkName(subject, call, path)) / kCallsPerLoop;
    };
    const double bare = perCall(Path::Bare);
    const double plain = perCall(Path::Plain);
    const double bound = perCall(Path::Bound);
    const double once = perCall(Path::BoundLookedUpOnce);
    if (bare <= 0 || plain <= 0 || bound <= 0) {
        return;
    }
    const char* method = methodName(subject, call);
    std::printf("%s ns/call: bare %.1f, plain-C-API %.1f, bound %.1f, bound-looked-up-once %.1f\n", method, bare,
                plain, bound, once);
    std::printf("%s bound/plain-C-API = %.2f, bound/bare = %.2f\n", method, bound / plain, bound / bare);
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    for (Subject subject : {Subject::BenchPoint, Subject::Node}) {
        for (Call call : {Call::Setter, Call::Getter, Call::Static}) {
            for (Path path : {Path::Bare, Path::Plain, Path::Bound, Path::BoundLookedUpOnce}) {
                benchmark::RegisterBenchmark(
                    benchmarkName(subject, call, path).c_str(),
                    [subject, path, call](benchmark::State& state) { runCallLoop(state, subject, path, call); });
            }
        }
    }
    // The summary keeps each case's best repetition.
    if (!duroz2d::bench::initializeInterleavedRepetitions(argc, argv, 8)) {
        return 1;
    }
    duroz2d::bench::BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (Subject subject : {Subject::BenchPoint, Subject::Node}) {
        for (Call call : {Call::Setter, Call::Getter, Call::Static}) {
            printSummary(reporter, subject, call);
        }
    }
    duroz2d::ScriptEngineManager::getInstance()->removeScriptEngine();
    benchmark::Shutdown();
    return 0;
}

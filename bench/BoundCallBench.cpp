// The cost of one call of a bound method, through the generated wrapper,
// the proxy the bridge pushes and its readers, beside two floors: a bare
// lua_CFunction and a method written by hand on the plain C API. Each case
// is a Lua loop of kCallsPerLoop calls run from C++, so the loop's own
// cost is in every figure; the summary divides the bound figures by the
// plain ones. One more case calls the bound method through a local that
// looked it up once: the difference to "bound" is tolua++'s __index event,
// the rest is the wrapper and its readers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <lua.hpp>

#include "bench/BenchPoint.h"
#include "bindings/benchpoint/GeneratedBindings.h"
#include "script/LuaObjectConversions.h"
#include "script/ToluaFix.h"

namespace {

using duroz2d::bench::BenchPoint;

constexpr int kCallsPerLoop = 1000;
constexpr const char* kBoundType = "bench.BenchPoint";
constexpr const char* kPlainType = "BenchPlainPoint";

// The hand-written method: a full userdata boxing the same object, checked
// by luaL_checkudata, its numbers by luaL_checknumber.
BenchPoint* plainSelf(lua_State* L) {
    return *static_cast<BenchPoint**>(luaL_checkudata(L, 1, kPlainType));
}

int plainSetValue(lua_State* L) {
    BenchPoint* self = plainSelf(L);
    self->setValue(static_cast<float>(luaL_checknumber(L, 2)), static_cast<float>(luaL_checknumber(L, 3)));
    return 0;
}

int plainGetX(lua_State* L) {
    lua_pushnumber(L, plainSelf(L)->getX());
    return 1;
}

int bareFunction(lua_State*) { return 0; }

void pushPlainObject(lua_State* L, BenchPoint* point) {
    *static_cast<BenchPoint**>(lua_newuserdata(L, sizeof(BenchPoint*))) = point;
    if (luaL_newmetatable(L, kPlainType)) {
        const luaL_Reg methods[] = {{"setValue", plainSetValue}, {"getX", plainGetX}, {nullptr, nullptr}};
        luaL_register(L, nullptr, methods);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

enum class Path { Bare, Plain, Bound, BoundLookedUpOnce };
enum class Call { Setter, Getter };

const char* pathName(Path path) {
    switch (path) {
    case Path::Bare: return "bare";
    case Path::Plain: return "plain-C-API";
    case Path::Bound: return "bound";
    case Path::BoundLookedUpOnce: return "bound-looked-up-once";
    }
    return "";
}

// The loop each case runs: (object, count, function) -> the last value read.
std::string loopSource(Path path, Call call) {
    const bool setter = call == Call::Setter;
    std::string prologue;
    std::string body;
    if (path == Path::BoundLookedUpOnce) {
        prologue = setter ? "f = o.setValue\n" : "f = o.getX\n";
    }
    if (path == Path::Bare || path == Path::BoundLookedUpOnce) {
        body = setter ? "f(o, 1.5, 2.5)" : "x = f(o)";
    } else {
        body = setter ? "o:setValue(1.5, 2.5)" : "x = o:getX()";
    }
    return "local o, n, f = ...\nlocal x\n" + prologue + "for i = 1, n do " + body + " end\nreturn x";
}

// One Lua state with the bound class registered, the object to call in the
// form the path asks for, and the compiled loop.
class CallLoop {
public:
    CallLoop(Path path, Call call) : L(luaL_newstate()), _point(new BenchPoint) {
        luaL_openlibs(L);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_durozbench_registerModule(L);
        lua_settop(L, 0);
        const std::string source = loopSource(path, call);
        if (luaL_loadbuffer(L, source.data(), source.size(), "=loop") != 0) {
            _error = lua_tostring(L, -1);
            return;
        }
        if (path == Path::Plain) {
            pushPlainObject(L, _point);
        } else {
            duroz2d::nativeObjectToLua(L, kBoundType, _point);
        }
        lua_pushcfunction(L, bareFunction);
        _bare = lua_gettop(L);
    }

    ~CallLoop() {
        lua_close(L);
        _point->release();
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
    BenchPoint& point() { return *_point; }

private:
    lua_State* L;
    BenchPoint* _point;
    int _bare = 0;
    std::string _error;
};

void runCallLoop(benchmark::State& state, Path path, Call call) {
    CallLoop loop(path, call);
    // One checked call first: a benchmark of a call that raised measures nothing.
    if (!loop.error().empty() || !loop.run(1)) {
        state.SkipWithError(loop.error().c_str());
        return;
    }
    if (path != Path::Bare && call == Call::Setter && loop.point().getY() != 2.5f) {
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

std::string benchmarkName(Call call, Path path) {
    return std::string("BoundCall/") + (call == Call::Setter ? "setValue" : "getX") + "/" + pathName(path);
}

// Keeps the best (lowest) time per call of every case, over repetitions.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) {
                continue;
            }
            const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations) / kCallsPerLoop;
            const std::string name = run.run_name.function_name;
            auto found = _nsPerCall.find(name);
            _nsPerCall[name] = found == _nsPerCall.end() ? ns : std::min(found->second, ns);
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printSummary() const {
        for (Call call : {Call::Setter, Call::Getter}) {
            const double bare = lookup(benchmarkName(call, Path::Bare));
            const double plain = lookup(benchmarkName(call, Path::Plain));
            const double bound = lookup(benchmarkName(call, Path::Bound));
            const double once = lookup(benchmarkName(call, Path::BoundLookedUpOnce));
            if (bare <= 0 || plain <= 0 || bound <= 0) {
                continue;
            }
            const char* method = call == Call::Setter ? "setValue" : "getX";
            std::printf("%s ns/call: bare %.1f, plain-C-API %.1f, bound %.1f, bound-looked-up-once %.1f\n", method,
                        bare, plain, bound, once);
            std::printf("%s bound/plain-C-API = %.2f, bound/bare = %.2f\n", method, bound / plain, bound / bare);
        }
    }

private:
    double lookup(const std::string& name) const {
        auto found = _nsPerCall.find(name);
        return found == _nsPerCall.end() ? 0 : found->second;
    }

    std::map<std::string, double> _nsPerCall;
};

}  // namespace

int main(int argc, char** argv) {
    // Repetitions interleaved at random, so that a busy spell of the machine
    // falls on every case alike; the summary keeps each case's best. Flags
    // given on the command line come later and win.
    static char repetitions[] = "--benchmark_repetitions=8";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions, interleaving});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    for (Call call : {Call::Setter, Call::Getter}) {
        for (Path path : {Path::Bare, Path::Plain, Path::Bound, Path::BoundLookedUpOnce}) {
            benchmark::RegisterBenchmark(benchmarkName(call, path).c_str(),
                                         [path, call](benchmark::State& state) { runCallLoop(state, path, call); });
        }
    }
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}

// The user-default store's two costs a game feels: a flush of a store of
// 1,000 keys, beside the floor of the same bytes written, synced and
// renamed by hand (the way every write of the store goes); and 10,000
// calls of getIntegerForKey from Lua, beside 10,000 calls of a bound getter
// of the same shape (cc.Node:getTag). The summary keeps each case's best
// repetition and prints the two ratios and the flush in milliseconds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <lua.hpp>

#include "bench/InterleavedRepetitions.h"
#include "bindings/ModuleRegistrars.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"

namespace {

using duroz2d::UserDefault;

constexpr int kKeys = 1000;
constexpr int kCalls = 10000;

std::string g_folder;

UserDefault* filledStore() {
    UserDefault* store = UserDefault::getInstance();
    for (int key = 0; key < kKeys; ++key) {
        store->setIntegerForKey(("key " + std::to_string(key)).c_str(), key * 7);
    }
    return store;
}

void Flush(benchmark::State& state) {
    UserDefault* store = filledStore();
    int round = 0;
    for (auto _ : state) {
        store->setIntegerForKey("key 0", ++round);
        if (!store->flush()) {
            state.SkipWithError("the flush failed");
            break;
        }
    }
}

// The same bytes, written to a new file, synced and renamed over the old.
void WriteSyncRenameFloor(benchmark::State& state) {
    filledStore()->flush();
    std::ifstream file(UserDefault::getXMLFilePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string target = g_folder + "floor.xml";
    for (auto _ : state) {
        std::string scratch = g_folder + ".floor.XXXXXX";
        const int fd = ::mkstemp(&scratch[0]);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                        ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!ok || ::rename(scratch.c_str(), target.c_str()) != 0) {
            state.SkipWithError("the floor write failed");
            break;
        }
        const int dir = ::open(g_folder.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
    }
}

lua_State* scriptState() {
    auto* manager = duroz2d::ScriptEngineManager::getInstance();
    if (!manager->getScriptEngine()) {
        manager->setScriptEngine(duroz2d::LuaEngine::instance());
    }
    return duroz2d::LuaEngine::instance()->luaStack()->luaState();
}

// One Lua loop of kCalls calls of the expression on `subject`.
void LuaLoop(benchmark::State& state, const char* setup, const char* call) {
    filledStore();
    lua_State* L = scriptState();
    lua_settop(L, 0);
    const std::string source = std::string("local subject = ") + setup +
                               " return function() local v for i = 1, " + std::to_string(kCalls) + " do v = " + call +
                               " end return v end";
    if (luaL_loadstring(L, source.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    for (auto _ : state) {
        lua_pushvalue(L, 1);
        if (lua_pcall(L, 0, 1, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        lua_pop(L, 1);
    }
    lua_settop(L, 0);
    duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

void GetIntegerForKey(benchmark::State& state) {
    LuaLoop(state, "cc.UserDefault:getInstance()", "subject:getIntegerForKey('key 500')");
}

void NodeGetTag(benchmark::State& state) {
    LuaLoop(state, "cc.Node:create() subject:retain()", "subject:getTag()");
}

class BestReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
                auto found = _best.find(run.run_name.function_name);
                _best[run.run_name.function_name] = found == _best.end() ? ns : std::min(found->second, ns);
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printSummary() const {
        const double flush = best("Flush"), floor = best("WriteSyncRenameFloor");
        const double getter = best("GetIntegerForKey"), tag = best("NodeGetTag");
        std::printf("flush of %d keys: %.3f ms, floor %.3f ms, flush/floor = %.2f (at most 2, under 16 ms)\n", kKeys,
                    flush / 1e6, floor / 1e6, floor > 0 ? flush / floor : 0.0);
        std::printf("%d calls: getIntegerForKey %.3f ms, cc.Node:getTag %.3f ms, ratio = %.2f (at most 1.5)\n", kCalls,
                    getter / 1e6, tag / 1e6, tag > 0 ? getter / tag : 0.0);
    }

private:
    double best(const std::string& name) const {
        auto found = _best.find(name);
        return found == _best.end() ? 0 : found->second;
    }
    std::map<std::string, double> _best;
};

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    char folder[] = "/tmp/duroz-userdefault-bench.XXXXXX";
    if (!::mkdtemp(folder)) {
        return 1;
    }
    g_folder = std::string(folder) + "/";
    duroz2d::FileUtils::getInstance()->setWritablePath(g_folder);
    benchmark::RegisterBenchmark("Flush", Flush)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WriteSyncRenameFloor", WriteSyncRenameFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GetIntegerForKey", GetIntegerForKey)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("NodeGetTag", NodeGetTag)->Unit(benchmark::kMillisecond);
    if (!duroz2d::bench::initializeInterleavedRepetitions(argc, argv, 5)) {
        return 1;
    }
    BestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    duroz2d::ScriptEngineManager::getInstance()->removeScriptEngine();
    UserDefault::destroyInstance();
    std::remove((g_folder + "UserDefault.xml").c_str());
    std::remove((g_folder + "floor.xml").c_str());
    ::rmdir(folder);
    benchmark::Shutdown();
    return 0;
}

// The hand-written functions' costs a game feels:
// - mat4_multiply and mat4_transformVector beside the same maths written in
//   plain Lua, in the same state (the goal: not slower);
// - a draw node cleared and refilled with 200 polygons of 50 points from
//   Lua tables, one frame's worth of drawPolygon calls (headless: the
//   geometry the node keeps, not the GL draw);
// - a console command's round trip from a client while frames run at
//   60 per second (the limit: one frame, 16.7 ms, as the median).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <lua.hpp>

#include "bindings/ModuleRegistrars.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Console.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"

namespace {

lua_State* scriptState() {
    auto* manager = duroz2d::ScriptEngineManager::getInstance();
    if (!manager->getScriptEngine()) {
        manager->setScriptEngine(duroz2d::LuaEngine::instance());
    }
    return duroz2d::LuaEngine::instance()->luaStack()->luaState();
}

const char* const kPlainMaths = R"(
function plain_multiply(a, b)
    local r = {}
    for c = 0, 3 do
        for row = 1, 4 do
            local s = 0
            for k = 0, 3 do s = s + a[k * 4 + row] * b[c * 4 + k + 1] end
            r[c * 4 + row] = s
        end
    end
    return r
end
function plain_transform(m, v)
    return {x = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            y = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            z = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w,
            w = m[4] * v.x + m[8] * v.y + m[12] * v.z + m[16] * v.w}
end
A = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}
B = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}
V = {x = 1, y = 2, z = 3, w = 1}
points = {}
for p = 1, 200 do
    local poly = {}
    for i = 1, 50 do
        local a = i / 50 * 2 * math.pi
        poly[i] = {x = 100 + p + 40 * math.cos(a), y = 100 + 40 * math.sin(a)}
    end
    points[p] = poly
end
fill = {r = 1, g = 0, b = 0, a = 1}
border = {r = 0, g = 1, b = 0, a = 1}
dn = cc.DrawNode:create()
dn:retain()
)";

// 1,000 calls of the expression per iteration.
bool g_ready = false;

bool prepared(benchmark::State& state, lua_State* L) {
    if (!g_ready && luaL_dostring(L, kPlainMaths) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return false;
    }
    g_ready = true;
    return true;
}

void LuaLoop(benchmark::State& state, const char* call) {
    lua_State* L = scriptState();
    lua_settop(L, 0);
    if (!prepared(state, L)) {
        return;
    }
    const std::string source = std::string("return function() local v for i = 1, 1000 do v = ") + call + " end end";
    if (luaL_loadstring(L, source.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    for (auto _ : state) {
        lua_pushvalue(L, 1);
        if (lua_pcall(L, 0, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    lua_settop(L, 0);
}

void Mat4Multiply(benchmark::State& state) { LuaLoop(state, "mat4_multiply(A, B)"); }
void PlainLuaMultiply(benchmark::State& state) { LuaLoop(state, "plain_multiply(A, B)"); }
void Mat4TransformVector(benchmark::State& state) { LuaLoop(state, "mat4_transformVector(A, V)"); }
void PlainLuaTransform(benchmark::State& state) { LuaLoop(state, "plain_transform(A, V)"); }

// One frame's refill: clear, then 200 polygons of 50 points.
void DrawNodeRefill(benchmark::State& state) {
    lua_State* L = scriptState();
    lua_settop(L, 0);
    if (!prepared(state, L)) {
        return;
    }
    const char* refill =
        "return function() dn:clear() for p = 1, 200 do dn:drawPolygon(points[p], 50, fill, 1, border) end end";
    if (luaL_loadstring(L, refill) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        if (lua_pcall(L, 0, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    lua_settop(L, 0);
}

// A client sends a line and waits for the answer while the main thread runs
// frames of 1/60 s; each iteration's time is one round trip.
void ConsoleRoundTrip(benchmark::State& state) {
    auto* director = duroz2d::Director::getInstance();
    auto* console = new duroz2d::Console();
    console->addCommand(duroz2d::Console::Command(
        "ping", "answers", [](int fd, const std::string&) { duroz2d::Console::sendText(fd, "pong\n"); }));
    const int port = 47321;
    if (!console->listenOnTCP(port)) {
        state.SkipWithError("the console does not listen");
        console->release();
        return;
    }
    std::atomic<bool> running{true};
    std::thread frames([&] {
        while (running) {
            director->getScheduler()->runFunctionsToBePerformedInDurozThread();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    });
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        state.SkipWithError("no connection");
    }
    // A client types at any moment of a frame: each line goes after a pause
    // of a pseudo-random part of a frame, which is not timed.
    unsigned phase = 12345;
    for (auto _ : state) {
        phase = phase * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::microseconds((phase >> 8) % 16667));
        const auto start = std::chrono::steady_clock::now();
        if (send(fd, "ping\n", 5, MSG_NOSIGNAL) != 5) {
            state.SkipWithError("the send failed");
            break;
        }
        char reply[16];
        if (recv(fd, reply, sizeof(reply), 0) <= 0) {
            state.SkipWithError("no answer");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    close(fd);
    running = false;
    frames.join();
    console->stop();
    console->release();
}

}  // namespace

BENCHMARK(Mat4Multiply);
BENCHMARK(PlainLuaMultiply);
BENCHMARK(Mat4TransformVector);
BENCHMARK(PlainLuaTransform);
BENCHMARK(DrawNodeRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleRoundTrip)->UseManualTime()->Iterations(60)->Repetitions(3)->ReportAggregatesOnly(true)
    ->ComputeStatistics("median", [](const std::vector<double>& v) {
        std::vector<double> sorted(v);
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    })
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

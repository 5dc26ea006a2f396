// The cost of module "gl" beside a bare lua_CFunction that reads the same
// numbers with lua_tonumber and makes the same GL call, on an off-screen
// GL context of the X display (Xvfb: `xvfb-run -a bench_glcalls`):
//   gl.uniform4f and gl._bindBuffer, 100,000 calls a Lua loop;
//   gl.bufferData of a table of 65,536 numbers, against the same upload
//   after a plain lua_rawgeti loop.
// The cases run side by side, their repetitions interleaved; the summary
// gives each module figure over its bare one (the goal is 1.5 at most).
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <lua.hpp>

#include "bench/BestRunReporter.h"
#include "bench/InterleavedRepetitions.h"
#include "bindings/ModuleRegistrars.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/OpenGL.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "tests/support/OffscreenGLContext.h"

namespace {

constexpr int kCallsPerLoop = 100000;
constexpr int kTableNumbers = 65536;

// ---- The bare functions ----

int bareUniform4f(lua_State* L) {
    glUniform4f(static_cast<GLint>(lua_tonumber(L, 1)), static_cast<GLfloat>(lua_tonumber(L, 2)),
                static_cast<GLfloat>(lua_tonumber(L, 3)), static_cast<GLfloat>(lua_tonumber(L, 4)),
                static_cast<GLfloat>(lua_tonumber(L, 5)));
    return 0;
}

int bareBindBuffer(lua_State* L) {
    glBindBuffer(static_cast<GLenum>(lua_tonumber(L, 1)), static_cast<GLuint>(lua_tonumber(L, 2)));
    return 0;
}

int bareBufferData(lua_State* L) {
    const int count = static_cast<int>(lua_tonumber(L, 2));
    std::vector<GLfloat> data(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, 3, i);
        data[static_cast<size_t>(i - 1)] = static_cast<GLfloat>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    glBufferData(static_cast<GLenum>(lua_tonumber(L, 1)), static_cast<GLsizeiptr>(count) * 4, data.data(),
                 static_cast<GLenum>(lua_tonumber(L, 4)));
    return 0;
}

enum class Case { Uniform4f, BindBuffer, BufferData };
enum class Path { Bare, Module };

const char* caseName(Case c) {
    switch (c) {
    case Case::Uniform4f: return "uniform4f";
    case Case::BindBuffer: return "_bindBuffer";
    case Case::BufferData: return "bufferData";
    }
    return "";
}

std::string benchmarkName(Case c, Path path) {
    return std::string("GlCall/") + caseName(c) + (path == Path::Bare ? "/bare" : "/module");
}

// Calls of one case per loop: a table upload is one call.
int callsPerLoop(Case c) { return c == Case::BufferData ? 1 : kCallsPerLoop; }

// The script engine as the application installs it, with a program whose
// vec4 uniform the uniform case sets, a buffer and a table of numbers.
struct GlScene {
    lua_State* L = nullptr;
    std::string error;

    GlScene() {
        duroz2d::ScriptEngineManager::getInstance()->setScriptEngine(duroz2d::LuaEngine::instance());
        L = duroz2d::LuaEngine::instance()->luaStack()->luaState();
        lua_register(L, "bareUniform4f", bareUniform4f);
        lua_register(L, "bareBindBuffer", bareBindBuffer);
        lua_register(L, "bareBufferData", bareBufferData);
        const std::string setUp = R"(
local function shader(kind, source)
    local s = gl._createShader(kind)
    gl._shaderSource(s, source)
    gl._compileShader(s)
    assert(gl._getShaderParameter(s, 0x8B81) == 1, gl._getShaderInfoLog(s))
    return s
end
program = gl._createProgram()
gl._attachShader(program, shader(0x8B31, "#version 120\nuniform vec4 u_color;\nvarying vec4 v;\nvoid main() { v = u_color; gl_Position = vec4(0.0); }\n"))
gl._attachShader(program, shader(0x8B30, "#version 120\nvarying vec4 v;\nvoid main() { gl_FragColor = v; }\n"))
gl._linkProgram(program)
assert(gl._getProgramParameter(program, 0x8B82) == 1, gl._getProgramInfoLog(program))
gl._useProgram(program)
location = gl._getUniformLocation(program, "u_color")
assert(location >= 0, "u_color has a location")
buffer = gl._createBuffer()
assert(buffer > 0, "a buffer")
gl._bindBuffer(0x8892, buffer)
numbers = {}
for i = 1, )" + std::to_string(kTableNumbers) + R"( do numbers[i] = i * 0.5 end
)";
        if (luaL_dostring(L, setUp.c_str()) != 0) {
            error = lua_tostring(L, -1);
            lua_settop(L, 0);
        }
    }
};

std::string loopSource(Case c, Path path) {
    const bool bare = path == Path::Bare;
    std::string call;
    switch (c) {
    case Case::Uniform4f:
        call = std::string("local f = ") + (bare ? "bareUniform4f" : "gl.uniform4f") +
               "\nfor i = 1, n do f(location, 0.25, 0.5, 0.75, 1) end";
        break;
    case Case::BindBuffer:
        call = std::string("local f = ") + (bare ? "bareBindBuffer" : "gl._bindBuffer") +
               "\nfor i = 1, n do f(0x8892, buffer) end";
        break;
    case Case::BufferData:
        call = std::string("local f = ") + (bare ? "bareBufferData" : "gl.bufferData") +
               "\nfor i = 1, n do f(0x8892, " + std::to_string(kTableNumbers) + ", numbers, 0x88E8) end";
        break;
    }
    return "local n = ...\n" + call;
}

void runCase(benchmark::State& state, GlScene& scene, Case c, Path path) {
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    lua_State* L = scene.L;
    const std::string source = loopSource(c, path);
    if (luaL_loadbuffer(L, source.data(), source.size(), "=loop") != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        return;
    }
    const int loop = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, loop);
        lua_pushinteger(L, callsPerLoop(c));
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    glFinish();
    if (glGetError() != GL_NO_ERROR) {
        state.SkipWithError("GL reported an error");
    }
    lua_settop(L, 0);
    state.counters["per_call"] = benchmark::Counter(callsPerLoop(c), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

void printSummary(const duroz2d::bench::BestRunReporter& reporter) {
    for (Case c : {Case::Uniform4f, Case::BindBuffer, Case::BufferData}) {
        const double bare = reporter.bestNanoseconds(benchmarkName(c, Path::Bare)) / callsPerLoop(c);
        const double module = reporter.bestNanoseconds(benchmarkName(c, Path::Module)) / callsPerLoop(c);
        if (bare <= 0 || module <= 0) {
            continue;
        }
        std::printf("gl.%s ns/call: bare %.1f, module %.1f, module/bare = %.2f\n", caseName(c), bare, module,
                    module / bare);
    }
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    duroz2d::test::OffscreenGLContext context;
    if (!context.available() || !duroz2d::GL::isContextCurrent()) {
        std::fprintf(stderr, "bench_glcalls: no GL context on this display (run it under xvfb-run)\n");
        return 1;
    }
    GlScene scene;
    for (Case c : {Case::Uniform4f, Case::BindBuffer, Case::BufferData}) {
        for (Path path : {Path::Bare, Path::Module}) {
            benchmark::RegisterBenchmark(benchmarkName(c, path).c_str(),
                                         [&scene, c, path](benchmark::State& state) { runCase(state, scene, c, path); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    if (!duroz2d::bench::initializeInterleavedRepetitions(argc, argv, 8)) {
        return 1;
    }
    duroz2d::bench::BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    duroz2d::ScriptEngineManager::getInstance()->removeScriptEngine();
    benchmark::Shutdown();
    return 0;
}

// Reading a 16 MiB compressed entry, next to liblzma's raw decoder on the
// same stream: through Packager, and through PackagerManager the way the
// engine reads it (the package loaded by name, the entry read by its plain
// name through FileUtils::getDataFromFile, and by its package path through
// readPackageData). The reader's file read, lookups and allocations should
// cost little beside the decoding itself: the goal is at least 0.9 of the
// raw decoder's throughput.
//
// Beside them, the script cipher: xxteaDecryptBytes on a payload of about
// 1 MiB, and LuaStack::loadChunk of that enciphered chunk next to the same
// chunk in plain text; the difference of the two is what deciphering adds
// to loading a script.
//
// Repetitions run interleaved at random, so that a busy spell of a shared
// machine falls on every case alike; the summary at the end gives each
// case's median over them and, in brackets, its best repetition, in MiB/s
// (2^20 bytes a second, as the table's "M/s"). Flags given on the command
// line come later and win.
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/InterleavedRepetitions.h"
#include "bindings/ModuleRegistrars.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "script/LuaStack.h"
#include "script/XXTEA.h"
#include "services/PackageFormat.h"
#include "services/Packager.h"
#include "services/PackagerManager.h"
#include "tools/packwriter/PackageWriter.h"

namespace {

using duroz2d::Data;
using duroz2d::FileUtils;
using duroz2d::LuaStack;
using duroz2d::ResizableBufferAdapter;
using namespace duroz2d::brinmar;

constexpr size_t kEntrySize = 16u << 20;
constexpr size_t kScriptSize = 1u << 20;
constexpr const char* kPackageName = "bench.pkg";
constexpr const char* kEntryName = "big.json";
constexpr const char* kPackagePath = "bench.pkg/big.json";

// Text-like content that compresses about as well as game resources do:
// words from a small vocabulary with numbers and some noise in between.
std::string resourceLikeContent() {
    static const char* words[] = {"sprite", "frame", "\"rect\":", "{", "}", "texture", "0.5,", "anchor",
                                  "\n",     "node",  "rotated", "[", "]", "true",    "128,", "alpha"};
    std::string text;
    text.reserve(kEntrySize);
    uint32_t seed = 2026;
    while (text.size() < kEntrySize) {
        seed = seed * 1664525u + 1013904223u;
        text += words[seed >> 28];
        if ((seed & 0xF00) == 0) {
            text.push_back(static_cast<char>(seed >> 16));
        }
    }
    text.resize(kEntrySize);
    return text;
}

// The package in a folder of its own, which is also the one search path
// besides the writable path (a folder below it), so that the manager finds
// the package by name as the game's start-up does.
struct PackageFixture {
    std::filesystem::path dir;
    std::string stream;
    std::unique_ptr<Packager> packager;
    std::unique_ptr<PackagerManager> manager;

    PackageFixture() {
        char pattern[] = "/tmp/duroz-bench-XXXXXX";
        dir = mkdtemp(pattern);
        PackageWriter writer({false, true});
        std::string error;
        writer.add(kEntryName, resourceLikeContent(), 0, &error);
        PackageImage image = writer.build(kPackageName);
        // The one entry's stream is the whole data area, after the 6-byte
        // header and its 23-byte record.
        stream = image.package.substr(6 + sizeof "big.json" + 13);
        std::string path = (dir / kPackageName).string();
        PackageWriter::write(image, path, dir.string(), &error);
        packager = std::make_unique<Packager>(path.c_str());

        FileUtils* files = FileUtils::getInstance();
        files->setWritablePath((dir / "writable").string() + "/");
        files->createDirectory(files->getWritablePath());
        files->setSearchPaths({dir.string() + "/"});
        manager = std::make_unique<PackagerManager>();
        if (!manager->loadPackage(kPackageName)) {
            manager.reset();
        }
    }
    ~PackageFixture() {
        manager.reset();
        std::filesystem::remove_all(dir);
    }
};

// A fixture is built on its first use, before the clock of the benchmark
// that uses it runs, and dropped at the end of main: before the engine's
// singletons its destructor still talks to.
template <class Fixture>
std::unique_ptr<Fixture>& fixtureSlot() {
    static std::unique_ptr<Fixture> fixture;
    return fixture;
}

template <class Fixture>
Fixture& fixture() {
    auto& slot = fixtureSlot<Fixture>();
    if (!slot) {
        slot = std::make_unique<Fixture>();
    }
    return *slot;
}

PackageFixture& packageFixture() { return fixture<PackageFixture>(); }

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kEntrySize));
    state.counters["stored_bytes"] = static_cast<double>(packageFixture().stream.size());
}

// False, with the benchmark skipped, unless the read gave the whole entry.
bool checkEntry(benchmark::State& state, bool read, const Data& data) {
    if (!read || static_cast<size_t>(data.getSize()) != kEntrySize) {
        state.SkipWithError("read failed");
        return false;
    }
    benchmark::DoNotOptimize(data.getBytes());
    return true;
}

bool readEntry(benchmark::State& state, Data* data) {
    ResizableBufferAdapter<Data> buffer(data);
    return checkEntry(state, packageFixture().packager->readFile(kEntryName, &buffer), *data);
}

// A fresh buffer each time, as most engine reads hand one in: its pages are
// first touched by the decoder.
void BM_PackagerReadFile(benchmark::State& state) {
    packageFixture();
    for (auto _ : state) {
        Data data;
        if (!readEntry(state, &data)) {
            break;
        }
    }
    setCounters(state);
}

// One buffer for every read, like the raw decoder's below.
void BM_PackagerReadFileReusedBuffer(benchmark::State& state) {
    packageFixture();
    Data data;
    for (auto _ : state) {
        if (!readEntry(state, &data)) {
            break;
        }
    }
    setCounters(state);
}

PackagerManager* loadedManager(benchmark::State& state) {
    PackagerManager* manager = packageFixture().manager.get();
    if (!manager) {
        state.SkipWithError("the package did not load");
    }
    return manager;
}

// The engine's read of a plain name: resolved (after the first read, from
// the path cache) to the package path, then read through the manager.
void BM_ManagerGetDataFromFile(benchmark::State& state) {
    if (!loadedManager(state)) {
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    for (auto _ : state) {
        Data data = files->getDataFromFile(kEntryName);
        if (!checkEntry(state, true, data)) {
            break;
        }
    }
    setCounters(state);
}

void BM_ManagerReadPackageData(benchmark::State& state) {
    PackagerManager* manager = loadedManager(state);
    if (!manager) {
        return;
    }
    for (auto _ : state) {
        Data data;
        ResizableBufferAdapter<Data> buffer(&data);
        if (!checkEntry(state, manager->readPackageData(kPackagePath, &buffer), data)) {
            break;
        }
    }
    setCounters(state);
}

void BM_LiblzmaRawDecoder(benchmark::State& state) {
    const PackageFixture& f = packageFixture();
    std::unique_ptr<uint8_t[]> out(new uint8_t[kEntrySize]);
    for (auto _ : state) {
        lzma_stream strm = LZMA_STREAM_INIT;
        if (initPackageLzmaDecoder(&strm, kPackageLzmaDictionarySize) != LZMA_OK) {
            state.SkipWithError("decoder set-up failed");
            break;
        }
        strm.next_in = reinterpret_cast<const uint8_t*>(f.stream.data());
        strm.avail_in = f.stream.size();
        strm.next_out = out.get();
        strm.avail_out = kEntrySize;
        while (strm.avail_out > 0 && lzma_code(&strm, LZMA_RUN) == LZMA_OK) {
        }
        lzma_end(&strm);
        if (strm.avail_out != 0) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(out.get());
    }
    setCounters(state);
}

// ---- the script cipher ----------------------------------------------------

const unsigned char kCipherKey[] = "duroz-bench-key!";
const unsigned char kCipherSign[] = "DUROZBENCH";
constexpr int32_t kCipherKeyLength = sizeof kCipherKey - 1;
constexpr int32_t kCipherSignLength = sizeof kCipherSign - 1;

// A module of small handler functions, about as dense in names, numbers and
// strings as a game's scripts, of kScriptSize bytes or a little more.
std::string scriptLikeSource() {
    std::string source = "local M = {}\n";
    char function[256];
    for (int i = 0; source.size() < kScriptSize; ++i) {
        std::snprintf(function, sizeof function,
                      "function M.onTouch%d(node, x, y)\n"
                      "    local p = node:getPosition()\n"
                      "    if x > %d and y < %d.5 then return p.x + y * 0.5 end\n"
                      "    return \"ui/frame_%d.png\", {tag = %d, visible = true}\n"
                      "end\n",
                      i, i % 960, i % 640, i, i);
        source += function;
    }
    return source + "return M\n";
}

struct ScriptFixture {
    std::string plain = scriptLikeSource();
    std::string enciphered;  // the sign, then the payload
    LuaStack* stack = nullptr;

    ScriptFixture() {
        uint32_t length = 0;
        unsigned char* payload =
            duroz2d::xxteaEncryptBytes(reinterpret_cast<const unsigned char*>(plain.data()),
                                       static_cast<uint32_t>(plain.size()), kCipherKey, kCipherKeyLength, &length);
        enciphered.assign(reinterpret_cast<const char*>(kCipherSign), kCipherSignLength);
        enciphered.append(reinterpret_cast<const char*>(payload), length);
        std::free(payload);
        stack = LuaStack::createStack();
        stack->retain();
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        stack->setScriptCipher(kCipherKey, kCipherKeyLength, kCipherSign, kCipherSignLength);
    }
    ~ScriptFixture() { stack->release(); }

    const unsigned char* payload() const {
        return reinterpret_cast<const unsigned char*>(enciphered.data()) + kCipherSignLength;
    }
    uint32_t payloadLength() const { return static_cast<uint32_t>(enciphered.size()) - kCipherSignLength; }
};

ScriptFixture& scriptFixture() { return fixture<ScriptFixture>(); }

void setScriptCounters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(scriptFixture().plain.size()));
}

void BM_XxteaDecryptBytes(benchmark::State& state) {
    const ScriptFixture& f = scriptFixture();
    for (auto _ : state) {
        uint32_t length = 0;
        unsigned char* plain = duroz2d::xxteaDecryptBytes(f.payload(), f.payloadLength(), kCipherKey,
                                                          kCipherKeyLength, &length);
        bool deciphered = plain && length == f.plain.size();
        benchmark::DoNotOptimize(plain);
        std::free(plain);
        if (!deciphered) {
            state.SkipWithError("the payload did not decipher");
            break;
        }
    }
    setScriptCounters(state);
}

void loadChunkLoop(benchmark::State& state, const std::string& chunk) {
    LuaStack* stack = scriptFixture().stack;
    lua_State* L = stack->luaState();
    for (auto _ : state) {
        int status = stack->loadChunk(L, reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(),
                                      "=bench");
        lua_settop(L, 0);
        if (status != 0) {
            state.SkipWithError("the chunk did not load");
            break;
        }
    }
    setScriptCounters(state);
}

void BM_LoadChunkEnciphered(benchmark::State& state) { loadChunkLoop(state, scriptFixture().enciphered); }

void BM_LoadChunkPlain(benchmark::State& state) { loadChunkLoop(state, scriptFixture().plain); }

BENCHMARK(BM_LiblzmaRawDecoder)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PackagerReadFile)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PackagerReadFileReusedBuffer)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ManagerGetDataFromFile)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ManagerReadPackageData)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_XxteaDecryptBytes)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_LoadChunkEnciphered)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_LoadChunkPlain)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// ---- the summary ----------------------------------------------------------

constexpr double kMiB = 1024.0 * 1024.0;

// Keeps every case's median over the repetitions (Google Benchmark's own
// aggregate) and its best repetition, when the repetitions are reported.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            auto rate = run.counters.find("bytes_per_second");
            if (run.error_occurred || rate == run.counters.end()) {
                continue;
            }
            Figures& figures = _figures[run.run_name.function_name];
            const double mib = rate->second.value / kMiB;
            if (run.run_type == Run::RT_Iteration) {
                figures.best = std::max(figures.best, mib);
                figures.single = mib;  // the median when there is one repetition
            } else if (run.aggregate_name == "median") {
                figures.median = mib;
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printSummary() const {
        std::printf("\nmedian (best) throughput:\n");
        const Figures raw = figures("BM_LiblzmaRawDecoder");
        printRate("liblzma raw decoder", raw);
        printAgainstRaw("Packager::readFile, fresh buffer", figures("BM_PackagerReadFile"), raw);
        printAgainstRaw("Packager::readFile, reused buffer", figures("BM_PackagerReadFileReusedBuffer"), raw);
        printAgainstRaw("PackagerManager via FileUtils::getDataFromFile", figures("BM_ManagerGetDataFromFile"), raw);
        printAgainstRaw("PackagerManager::readPackageData", figures("BM_ManagerReadPackageData"), raw);

        printRate("xxteaDecryptBytes, 1 MiB", figures("BM_XxteaDecryptBytes"));
        const Figures enciphered = figures("BM_LoadChunkEnciphered");
        const Figures plain = figures("BM_LoadChunkPlain");
        printRate("LuaStack::loadChunk, enciphered 1 MiB", enciphered);
        printRate("LuaStack::loadChunk, plain 1 MiB", plain);
        // The share of the enciphered load's time that the plain load does
        // not spend: the loader's deciphering, within the noise of the two.
        if (enciphered.median > 0 && plain.median > 0 && plain.best > 0) {
            std::printf("%-48s %8.1f (%.1f) %% of the enciphered load\n", "LuaStack::loadChunk, deciphering's share",
                        100.0 * (1.0 - enciphered.median / plain.median), 100.0 * (1.0 - enciphered.best / plain.best));
        }
    }

private:
    struct Figures {
        double median = 0;
        double best = 0;
        double single = 0;
    };

    static void printRate(const char* label, const Figures& rate) {
        if (rate.median > 0) {
            std::printf("%-48s %8.1f (%.1f) MiB/s\n", label, rate.median, rate.best);
        }
    }

    static void printAgainstRaw(const char* label, const Figures& rate, const Figures& raw) {
        if (rate.median > 0 && raw.median > 0 && raw.best > 0) {
            std::printf("%-48s %8.1f (%.1f) MiB/s  %.3f (%.3f) of the raw decoder\n", label, rate.median, rate.best,
                        rate.median / raw.median, rate.best / raw.best);
        }
    }

    Figures figures(const std::string& name) const {
        auto found = _figures.find(name);
        if (found == _figures.end()) {
            return Figures();
        }
        Figures f = found->second;
        if (f.median == 0) {
            f.median = f.single;
        }
        if (f.best == 0) {
            f.best = f.median;
        }
        return f;
    }

    std::map<std::string, Figures> _figures;
};

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    if (!duroz2d::bench::initializeInterleavedRepetitions(argc, argv, 7)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    fixtureSlot<ScriptFixture>().reset();
    fixtureSlot<PackageFixture>().reset();
    benchmark::Shutdown();
    return 0;
}

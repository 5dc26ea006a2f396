// Reading a 16 MiB compressed entry through Packager, next to liblzma's raw
// decoder on the same stream: the reader's file read and allocations should
// cost little beside the decoding itself (the goal: at least 0.9 of the raw
// decoder's throughput). On a shared machine compare medians of interleaved
// repetitions:
//   bench_packager --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//                  --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "services/PackageFormat.h"
#include "services/Packager.h"
#include "tools/packwriter/PackageWriter.h"

namespace {

using duroz2d::Data;
using duroz2d::ResizableBufferAdapter;
using namespace duroz2d::brinmar;

constexpr size_t kEntrySize = 16u << 20;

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

struct Fixture {
    std::filesystem::path dir;
    std::string stream;
    std::unique_ptr<Packager> packager;

    Fixture() {
        char pattern[] = "/tmp/duroz-bench-XXXXXX";
        dir = mkdtemp(pattern);
        PackageWriter writer({false, true});
        std::string error;
        writer.add("big.json", resourceLikeContent(), 0, &error);
        PackageImage image = writer.build("bench.pkg");
        // The one entry's stream is the whole data area, after the 6-byte
        // header and its 23-byte record.
        stream = image.package.substr(6 + sizeof "big.json" + 13);
        std::string path = (dir / "bench.pkg").string();
        PackageWriter::write(image, path, dir.string(), &error);
        packager = std::make_unique<Packager>(path.c_str());
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kEntrySize));
    state.counters["stored_bytes"] = static_cast<double>(fixture().stream.size());
}

bool readEntry(benchmark::State& state, Data* data) {
    ResizableBufferAdapter<Data> buffer(data);
    if (!fixture().packager->readFile("big.json", &buffer)) {
        state.SkipWithError("read failed");
        return false;
    }
    benchmark::DoNotOptimize(data->getBytes());
    return true;
}

// A fresh buffer each time, as most engine reads hand one in: its pages are
// first touched by the decoder.
void BM_PackagerReadFile(benchmark::State& state) {
    fixture();  // built before the clock runs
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
    fixture();
    Data data;
    for (auto _ : state) {
        if (!readEntry(state, &data)) {
            break;
        }
    }
    setCounters(state);
}

void BM_LiblzmaRawDecoder(benchmark::State& state) {
    const Fixture& f = fixture();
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

BENCHMARK(BM_LiblzmaRawDecoder)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PackagerReadFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PackagerReadFileReusedBuffer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

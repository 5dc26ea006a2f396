#pragma once
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace duroz2d {
namespace bench {

// Initializes Google Benchmark with `repetitions` repetitions interleaved at
// random, so that a busy spell of a shared machine falls on every case
// alike. Flags given on the command line come later and win. False when the
// command line holds an argument Google Benchmark does not know.
inline bool initializeInterleavedRepetitions(int argc, char** argv, int repetitions) {
    std::string repetitionsFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string interleavingFlag = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {&repetitionsFlag[0], &interleavingFlag[0]});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

}  // namespace bench
}  // namespace duroz2d

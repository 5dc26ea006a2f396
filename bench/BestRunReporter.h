#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace duroz2d {
namespace bench {

// The console report, keeping the best (lowest) real time per iteration of
// every case over its repetitions for a summary after the run.
class BestRunReporter : public benchmark::ConsoleReporter {
public:
    BestRunReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) {
                continue;
            }
            const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            const std::string name = run.run_name.function_name;
            auto found = _bestNs.find(name);
            _bestNs[name] = found == _bestNs.end() ? ns : std::min(found->second, ns);
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // Nanoseconds of the case's best iteration; 0 when it did not run.
    double bestNanoseconds(const std::string& name) const {
        auto found = _bestNs.find(name);
        return found == _bestNs.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> _bestNs;
};

}  // namespace bench
}  // namespace duroz2d

// Runs the benchmarks, then prints each one's time as a ratio to its floor
// (the same name under EncodeFloor/DecodeFloor), a figure that holds on a
// noisy machine where the absolute times do not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        std::printf("\n%-28s %12s %12s %8s\n", "case", "ns", "floor ns", "ratio");
        for (const auto &[name, ns] : times_) {
            const size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            const std::string kind = name.substr(0, slash);
            if (kind != "Encode" && kind != "Decode") continue;
            const auto floor = times_.find(kind + "Floor" + name.substr(slash));
            if (floor == times_.end() || floor->second <= 0) continue;
            std::printf("%-28s %12.1f %12.1f %8.1f\n", name.c_str(), ns, floor->second,
                        ns / floor->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

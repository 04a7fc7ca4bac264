// Runs every benchmark, then prints each one's time as a ratio to the bare
// frame measured in the same run: clearing the back buffer and copying it
// whole to the screen, the least any frame of the game costs. CPU time is
// compared, as it is steadier than wall time on a busy machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_support.h"

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nanoseconds[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e9;
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        auto bare = nanoseconds.find("BM_BareFrame");
        if (bare == nanoseconds.end() || bare->second <= 0)
            return;
        std::printf("\nRatio to the bare frame (%.1f us of CPU time):\n", bare->second / 1000.0);
        for (const auto& [name, ns] : nanoseconds)
            std::printf("  %-28s %8.3f\n", name.c_str(), ns / bare->second);
    }

private:
    std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    StopBenchEngine();
    benchmark::Shutdown();
    return 0;
}

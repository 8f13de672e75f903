#pragma once
// A benchmark program that could not measure everything it was asked to ends with a failure,
// not with 0 and half its figures: a run that reported an error, or no benchmark run at all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace bench {

class Checked : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.error_occurred) failed.insert(r.benchmark_name() + ": " + r.error_message);
    }
    // 0 when every benchmark asked for ran to its end; else says which did not.
    int exit_code(std::size_t ran) const
    {
        for (const std::string& f : failed) std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());
        if (ran == 0) std::fprintf(stderr, "no benchmark ran\n");
        return failed.empty() && ran > 0 ? 0 : 1;
    }
    std::set<std::string> failed;
};

// BENCHMARK_MAIN with that ending.
inline int checked_main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Checked reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.exit_code(ran);
}

}  // namespace bench

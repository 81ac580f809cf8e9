#pragma once

#include <benchmark/benchmark.h>

#include <vector>

// Runs the benchmarks the command line names, reported as the library reports them (its
// --benchmark_format and --benchmark_out), and says how it went as a program's exit status: 1
// when any run gave up with an error (State::SkipWithError), else 0. Every benchmark program
// ends its run here, so a script or CI that runs them sees a run that failed.
class ErrorCountingReporter : public benchmark::BenchmarkReporter
{
public:
    explicit ErrorCountingReporter(benchmark::BenchmarkReporter *shown) : m_shown(shown) {}

    bool ReportContext(const Context &context) override { return m_shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.error_occurred)
                ++m_errored;
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }

    int errored() const { return m_errored; }

private:
    benchmark::BenchmarkReporter *m_shown;
    int m_errored = 0;
};

// After benchmark::Initialize and whatever the program sets up before its runs.
inline int runBenchmarks()
{
    ErrorCountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.errored() > 0 ? 1 : 0;
}

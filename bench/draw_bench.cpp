// The cost of a draw against the generator it calls, with Google Benchmark.
// Prints the figures the bench table needs after the usual report.

#include "core/draw.h"
#include "tests/fakes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

void generatorNext(benchmark::State& state) {
    const auto random = platform::makeSystemRandom();
    for (auto _ : state) benchmark::DoNotOptimize(random->next());
}
BENCHMARK(generatorNext);

void generatorReseedAndNext(benchmark::State& state) {
    const auto random = platform::makeSystemRandom();
    for (auto _ : state) {
        random->reseedFromClock();
        benchmark::DoNotOptimize(random->next());
    }
}
BENCHMARK(generatorReseedAndNext);

void draw(benchmark::State& state) {
    const auto random = platform::makeSystemRandom();
    fakes::Label shown;
    for (auto _ : state) {
        core::draw(*random, shown);
        benchmark::DoNotOptimize(shown.value.data());
    }
}
BENCHMARK(draw);

class Collect : public benchmark::ConsoleReporter {
public:
    Collect() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) ns[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collect reporter;  // plain text: the figures below are read by bench/run.sh
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("next_ns %.2f\ngenerator_ns %.2f\ndraw_ns %.2f\n", reporter.ns["generatorNext"],
                reporter.ns["generatorReseedAndNext"], reporter.ns["draw"]);
    return 0;
}

// What reading and checking every content file costs at start.
#include <benchmark/benchmark.h>

#include "game/content/content.h"

namespace {

void BM_ReadAndCheckEveryContentFile(benchmark::State& state) {
    for (auto _ : state) {
        // A new generation: every table is read again on its next use.
        content::setDirectory("");
        benchmark::DoNotOptimize(content::checkAll());
    }
}
BENCHMARK(BM_ReadAndCheckEveryContentFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

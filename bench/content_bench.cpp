// What reading and checking every content file costs at start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/content/content.h"

namespace {

void BM_ReadAndCheckEveryContentFile(benchmark::State& state) {
    // Every file again, with a comment added: a table is read again only when its text changed,
    // so the runs take turns between these and the built-in files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tollmere-content-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    content::setDirectory("");
    for (const std::string& name : content::builtInFiles()) {
        std::ofstream(dir / name, std::ios::binary)
            << content::readFile(name, nullptr).value_or("") << "\n# again\n";
    }
    bool copy = false;
    for (auto _ : state) {
        content::setDirectory((copy = !copy) ? dir.string() : std::string());
        benchmark::DoNotOptimize(content::checkAll());
    }
    content::setDirectory("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadAndCheckEveryContentFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What reading and checking every content file costs at start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/content/content.h"
#include "game/registry/tables.h"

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

// What the content fuzz target does for each input, uninstrumented: one small table given in a
// directory, read with its own checks while the others stay as they are.
void BM_ReadOneSmallTable(benchmark::State& state) {
    // In memory where the machine has it: the file's writing is not what is timed.
    const auto dir =
        (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path()) /
        ("tollmere-content-bench-one-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    content::setDirectory("");
    const std::string rules = content::readFile("touch_rules.txt", nullptr).value_or("");
    const std::string piece = rules.substr(0, rules.find("\n", 700) + 1);
    int n = 0;
    for (auto _ : state) {
        // A new text each time, as a fuzzer's would be.
        std::ofstream(dir / "touch_rules.txt", std::ios::binary) << piece << "# " << ++n << "\n";
        content::setDirectory(dir.string());
        benchmark::DoNotOptimize(content::fileFaults("touch_rules.txt"));
    }
    content::setDirectory("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadOneSmallTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Fuzzes the runner's script parser: any bytes give commands within the script bounds or an
// error naming a line, without crashing, hanging or growing without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/script.h"

namespace {

void check(const std::vector<host::Command>& commands, int depth) {
    if (depth > host::kMaxRepeatDepth) std::abort();
    for (const host::Command& c : commands) {
        if (c.line < 1) std::abort();
        if (c.kind == host::Command::Wait &&
            !(c.seconds >= 0 && c.seconds <= host::kMaxWaitSeconds)) {
            std::abort();
        }
        if (c.kind == host::Command::Repeat) {
            if (c.count < 0 || c.count > host::kMaxRepeatCount || c.body.empty()) std::abort();
            check(c.body, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string source(reinterpret_cast<const char*>(data), size);
    std::vector<host::Command> commands;
    std::string error;
    if (host::parseScript(source, &commands, &error)) {
        check(commands, 0);
    } else if (error.rfind("line ", 0) != 0) {
        std::abort();
    }
    return 0;
}

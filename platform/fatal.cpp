// The run's first fatal error.
#include "platform/fatal.h"

#include <optional>

#include "platform/log.h"

namespace pf {

namespace {
// Built at the first call, so an error can be raised even during static initialisation.
std::optional<std::string>& slot() {
    static std::optional<std::string> message;
    return message;
}
}  // namespace

void raiseFatal(const std::string& message) {
    pf::log("fatal: %s", message.c_str());
    // Later errors are logged but do not replace the first.
    if (!slot()) slot() = message;
}

const std::string* fatalError() {
    return slot() ? &*slot() : nullptr;
}

void clearFatalError() {
    slot().reset();
}

}  // namespace pf

// The run's fatal error: something the game cannot go on from (the save cannot be written or
// read). The first one is kept; hosts stop their loop when there is one and print it.
#pragma once

#include <string>

namespace pf {

// Records the error (logged) unless one is already recorded.
void raiseFatal(const std::string& message);
// The first fatal error of the run, or null while there is none.
const std::string* fatalError();
// For hosts starting a run and tests.
void clearFatalError();

}  // namespace pf

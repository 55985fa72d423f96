// The window host on a given clock (its tests give it a virtual one).
#pragma once

#include "host/clock.h"
#include "host/host.h"

namespace host {

// runDesktop on the given clock.
int runDesktop(const Options& options, const AppFactory& makeApp, HostClock& clock);

}  // namespace host

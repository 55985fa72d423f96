// The window host's hold on time. The window runs on the real clock; its tests give it a
// virtual one that also feeds it events, so they need neither a display nor real waits.
#pragma once

#include "host/host.h"

namespace host {

class DesktopClock {
  public:
    virtual ~DesktopClock() = default;
    // Seconds, steadily rising.
    virtual double now() = 0;
    // Until that much time has passed or an event is waiting, whichever comes first.
    virtual void waitForEvents(double seconds) = 0;
    // That much time, events or not.
    virtual void sleep(double seconds) = 0;
};

// runDesktop on the given clock.
int runDesktop(const Options& options, const AppFactory& makeApp, DesktopClock& clock);

}  // namespace host

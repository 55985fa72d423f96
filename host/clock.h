// The hosts' hold on time. A window runs on the real clock; tests give a host a virtual one
// that also feeds it events, so they need neither a display nor real waits.
#pragma once

#include "platform/event_loop.h"

namespace host {

class HostClock {
  public:
    virtual ~HostClock() = default;
    // Seconds, steadily rising.
    virtual double now() = 0;
    // Until that much time has passed or an event is waiting, whichever comes first.
    virtual void waitForEvents(double seconds) = 0;
    // That much time, events or not.
    virtual void sleep(double seconds) = 0;
};

class RealClock : public HostClock {
  public:
    double now() override { return pf::EventLoop::now(); }
    void waitForEvents(double seconds) override { pf::EventLoop::waitForEvents(seconds); }
    void sleep(double seconds) override { pf::EventLoop::sleep(seconds); }
};

}  // namespace host

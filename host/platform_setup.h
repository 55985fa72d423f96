// Starting and stopping the platform for a host run.
#pragma once

#include "host/host.h"

namespace host {

class PlatformSession {
  public:
    PlatformSession(const Options& options, bool headless);
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;
    bool ok() const { return ok_; }
    // Ends every scene while the application object still exists.
    void endScenes();

  private:
    bool ok_ = false;
};

}  // namespace host

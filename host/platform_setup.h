// Starting and stopping the platform for a host run.
#pragma once

#include <memory>

#include "host/host.h"
#include "platform/assets.h"

namespace host {

class PlatformSession {
  public:
    enum class Kind { Window, Headless, Phone };
    // The assets come from options.assets, a folder, unless another source is given (a phone's
    // APK); a source that cannot be read fails the start in strict mode.
    PlatformSession(const Options& options, Kind kind,
                    std::unique_ptr<pf::AssetSource> assets = nullptr);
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

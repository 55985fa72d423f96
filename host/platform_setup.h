// Starting and stopping the platform for a host run.
#pragma once

#include <functional>
#include <memory>
#include <string>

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

// What a window host does once its platform is up: launches the application, runs `loop` unless
// the launch failed (said through `notStarted`) or stopped the game at once (given to `stop`),
// then ends every scene and the application. The exit code.
struct Launch {
    std::function<void()> notStarted;
    std::function<int(const std::string& why)> stop;
    std::function<int()> loop;
};
int launchAndRun(PlatformSession& session, std::unique_ptr<pf::Application> app,
                 const Launch& launch);

}  // namespace host

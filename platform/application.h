// What a host starts: the game's application object, called at launch and when the app goes to
// the background and comes back.
#pragma once

namespace pf {

class Application {
  public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace pf

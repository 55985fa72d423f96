// The application delegate: what the platform calls at launch and when the app goes to the
// background and comes back.
#pragma once

#include "platform/application.h"

class AppDelegate : public pf::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

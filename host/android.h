// The Android host: the game full screen on SDL's Android lifecycle. It holds no Android call of
// its own: what differs on a phone comes in AndroidSetup (main_android.cpp fills it), so the
// desktop runs the same host in its tests, fed SDL's events.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/clock.h"
#include "host/host.h"
#include "platform/assets.h"

namespace host {

struct AndroidSetup {
    std::string save;  // the store file, in the app's internal storage
    // The assets: SDL's file streams over the APK's, on a phone.
    std::function<std::unique_ptr<pf::AssetSource>()> assets;
    // What the back key does; empty for the platform's (the window is minimised: on Android
    // the home screen comes up and the game goes to the background where it is).
    std::function<void()> back;
    bool trace = false;
};

// Runs until the system ends the app; the exit code. Main thread (SDL's, on Android).
int runAndroid(const AndroidSetup& setup, const AppFactory& makeApp);
int runAndroid(const AndroidSetup& setup, const AppFactory& makeApp, HostClock& clock);

// The notification posted when the graphics device was made anew and every texture reloaded.
inline constexpr const char* kComeToForeground = "event_come_to_foreground";

}  // namespace host

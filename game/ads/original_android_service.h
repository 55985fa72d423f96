// The Android host's two static methods, reached over the native bridge.
#pragma once

#include <functional>
#include <string>

class OriginalAndroidService {
  public:
    // The API level; 0 when the host method cannot be found.
    static int androidVersionCheck();
    // Logs "url：%s" and asks the host to open the page.
    static void originalAd(const char* url);

    // Hosts without Android: how pages are opened (pf::openPageOnDesktop in a window; none
    // headless). Main thread.
    static void setPageOpener(std::function<void(const std::string& url)> opener);
    static const std::function<void(const std::string& url)>& pageOpener();
};

// The bridge calls themselves: JNI on Android (original_android_service_android.cpp), the
// settings and the page opener elsewhere (original_android_service_desktop.cpp).
extern "C" int androidVersionCheckJNI();
extern "C" void originalAdJNI(const char* url);

// The font for every label of game text: "fonts/ipamp.ttf" below API level 19, else the system
// font "arial"; asked each time a label is made.
std::string messageFont();
// A scaled font size s is s × (854 / 480).
float scaledFontSize(float s);

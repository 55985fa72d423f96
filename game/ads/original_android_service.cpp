/*
 * Wraps the bridge calls with logging and keeps the replaceable page opener, then derives the
 * label font and font scale used for game text.
 */
#include "game/ads/original_android_service.h"

#include <utility>

#include "platform/log.h"

namespace {
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> set;
    return set;
}
}  // namespace

int OriginalAndroidService::androidVersionCheck() {
    int level = androidVersionCheckJNI();
    pf::trace("bridge androidVersionCheck %d", level);
    return level;
}

void OriginalAndroidService::originalAd(const char* url) {
    if (!url) url = "";
    pf::log("url：%s", url);
    pf::trace("bridge originalAd %s", url);
    originalAdJNI(url);
}

// The parameter hides the function of the same name, hence the "::" in the body.
void OriginalAndroidService::setPageOpener(std::function<void(const std::string& url)> opener) {
    ::opener() = std::move(opener);
}

const std::function<void(const std::string& url)>& OriginalAndroidService::pageOpener() {
    return ::opener();
}

std::string messageFont() {
    // Level 0, a failed lookup, also picks the bundled font.
    return OriginalAndroidService::androidVersionCheck() < 19 ? "fonts/ipamp.ttf" : "arial";
}

float scaledFontSize(float s) {
    // Multiplying first keeps this in float: 24 gives 42.7, whereas 854 / 480 alone would be 1.
    return s * 854 / 480;
}

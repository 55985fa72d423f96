// The bridge calls on hosts without Android: the API level the settings give, and pages through
// the opener the host set.
#include <string>

#include "game/ads/original_android_service.h"
#include "game/settings/settings.h"
#include "platform/log.h"
#include "platform/page_opener.h"

extern "C" int androidVersionCheckJNI() {
    return Settings::current().apiLevel;
}

extern "C" void originalAdJNI(const char* url) {
    std::string page = url ? url : "";
    if (!pf::isWebUrl(page)) {
        pf::log("bridge: not an http(s) URL, not opened: %s", page.c_str());
        return;
    }
    if (const auto& open = OriginalAndroidService::pageOpener()) open(page);
}

// The library's native entry on Android: SDL's activity calls SDL_main on its thread once the
// first surface is there. The settings ride in the APK as the asset "tollmere.conf" (absent:
// the defaults), the save goes to the app's internal storage, and the log to the system's.
#include <memory>
#include <string>
#include <vector>

#include "game/app/app_delegate.h"
#include "game/content/content.h"
#include "game/registry/tables.h"
#include "game/settings/settings.h"
#include "host/android.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/save_path.h"

namespace {

// Only the APK's own assets: SDL opens relative names there.
std::unique_ptr<pf::AssetSource> apkAssets() {
    return std::make_unique<pf::StreamAssets>("", "fonts/ipamp.ttf");
}

bool prepare() {
    std::vector<unsigned char> text;
    std::string why;
    const std::string conf = apkAssets()->location("tollmere.conf");
    if (!conf.empty()) {
        if (!pf::readStream(conf, Settings::kMaxFileBytes, &text, &why) ||
            !Settings::current().parse(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                "tollmere.conf", &why)) {
            pf::log("tollmere: bad settings: %s", why.c_str());
            return false;
        }
    }
    bool ok = true;
    for (const content::Fault& f : content::checkAll()) {
        pf::log("tollmere: bad content: %s", f.text().c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

// SDL's activity looks this up by name in the library it loads last.
extern "C" __attribute__((visibility("default"))) int SDL_main(int, char**) {
    pf::logToSystemLog("tollmere");
    if (!prepare()) return host::kFailed;
    host::AndroidSetup setup;
    setup.save = pf::internalSavePath(pf::androidInternalStorage);
    setup.assets = apkAssets;
    return host::runAndroid(setup, [](const host::Options&) -> std::unique_ptr<pf::Application> {
        return std::make_unique<AppDelegate>();
    });
}

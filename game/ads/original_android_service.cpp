#include "game/ads/original_android_service.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "game/app/settings.h"
#include "platform/log.h"

extern char** environ;

namespace {

std::function<void(const std::string&)>& pageOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Only web pages leave the game; this also keeps an opener from ever seeing an argument that
// starts with '-'.
bool isWebUrl(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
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

void OriginalAndroidService::setPageOpener(std::function<void(const std::string& url)> opener) {
    pageOpener() = std::move(opener);
}

void openPageWithDesktopOpener(const std::string& url) {
    if (!isWebUrl(url)) {
        pf::log("bridge: not an http(s) URL, not opened: %s", url.c_str());
        return;
    }
    // An argument vector, no shell: nothing in the URL is ever interpreted.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (rc != 0) {
        pf::log("bridge: cannot start xdg-open: %s", std::strerror(rc));
        return;
    }
    // The browser may take its time; reap the child off the main thread so no zombie stays.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Android defines these two over JNI (original_android_service_android.cpp).
#if !defined(__ANDROID__)
extern "C" int androidVersionCheckJNI() {
    return Settings::current().apiLevel;
}

extern "C" void originalAdJNI(const char* url) {
    std::string page = url ? url : "";
    if (!isWebUrl(page)) {
        pf::log("bridge: not an http(s) URL, not opened: %s", page.c_str());
        return;
    }
    if (pageOpener()) pageOpener()(page);
}
#endif

std::string messageFont() {
    return OriginalAndroidService::androidVersionCheck() < 19 ? "fonts/ipamp.ttf" : "arial";
}

float scaledFontSize(float s) {
    return s * 854 / 480;
}

// The resolver labels use, and the font-folder one Android's system fonts need.
#include "platform/system_fonts.h"

#include <sys/stat.h>

#include "platform/log.h"

namespace pf {

namespace {
// Holds the process's one font resolver, empty until systemFonts() first builds the default or
// setSystemFonts() supplies another.
std::unique_ptr<SystemFonts>& current() {
    static std::unique_ptr<SystemFonts> fonts;
    return fonts;
}
}  // namespace

std::string FontDirectory::find(std::string_view family) {
    for (const std::string& file : files_) {
        const std::string path = dir_ + "/" + file;
        struct stat st {};
        // stat follows symbolic links, so a link to a regular file counts; a directory or dangling
        // link is passed over.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    pf::log("font %.*s: no font with Japanese in %s", int(family.size()), family.data(),
            dir_.c_str());
    return {};
}

std::vector<std::string> androidJapaneseFonts() {
    // Order is preference: FontDirectory::find returns the first one present.
    return {"NotoSansCJK-Regular.ttc", "NotoSansJP-Regular.otf",    "MTLmr3m.ttf",
            "DroidSansJapanese.ttf",   "DroidSansFallbackFull.ttf", "DroidSansFallback.ttf"};
}

SystemFonts& systemFonts() {
    if (!current()) current() = makeDefaultSystemFonts();
    return *current();
}

void setSystemFonts(std::unique_ptr<SystemFonts> fonts) {
    // The old resolver is destroyed here, so references from earlier systemFonts() calls must not
    // be kept.
    current() = std::move(fonts);
}

}  // namespace pf

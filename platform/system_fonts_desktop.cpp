// The desktop's system fonts through fontconfig, asking for Japanese coverage: "arial" resolves
// to an installed font with Japanese glyphs (Debian's IPA Gothic when present).
#include <fontconfig/fontconfig.h>

#include "platform/log.h"
#include "platform/system_fonts.h"

namespace pf {

namespace {

bool coversJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// The best installed match for a fontconfig name, asking for Japanese coverage; empty when
// fontconfig finds nothing or the match cannot show Japanese and requireJapanese is set.
std::string matchSystemFont(const std::string& name, bool requireJapanese) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (font) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path &&
            (!requireJapanese || coversJapanese(font))) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return file;
}

class Fontconfig : public SystemFonts {
  public:
    ~Fontconfig() override {
        // fontconfig keeps parts of its configuration unreachable until it is finished.
        if (started_) FcFini();
    }
    std::string find(std::string_view family) override {
        if (!started_ && !(started_ = FcInit())) {
            pf::log("font %.*s: fontconfig did not start", int(family.size()), family.data());
            return {};
        }
        std::string name = family.empty() ? std::string("sans-serif") : std::string(family);
        std::string file = matchSystemFont(name, true);
        // A family without Japanese glyphs would show boxes; the default with Japanese wins.
        if (file.empty()) file = matchSystemFont("sans-serif", true);
        if (file.empty()) file = matchSystemFont(name, false);
        if (file.empty()) pf::log("font %s: no system font found", name.c_str());
        return file;
    }

  private:
    bool started_ = false;
};

}  // namespace

std::unique_ptr<SystemFonts> makeDefaultSystemFonts() {
    return std::make_unique<Fontconfig>();
}

}  // namespace pf

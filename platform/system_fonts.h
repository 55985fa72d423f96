// Finding the file of a system font by family name: fontconfig on the desktop, the system's
// font folder on Android. The game's texts are Japanese, so a font found must show Japanese.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class SystemFonts {
  public:
    virtual ~SystemFonts() = default;
    // The font file for a family ("arial"; empty for the default), or empty (with a log line)
    // when none is found. Main thread only.
    virtual std::string find(std::string_view family) = 0;
};

// A folder of font files, such as Android's /system/fonts, which has no index to ask: the first
// file of `files` that the folder holds, whatever the family, since every one listed shows
// Japanese.
class FontDirectory : public SystemFonts {
  public:
    FontDirectory(std::string dir, std::vector<std::string> files)
        : dir_(std::move(dir)), files_(std::move(files)) {}
    std::string find(std::string_view family) override;

  private:
    std::string dir_;
    std::vector<std::string> files_;
};

// Android's folder and the files with Japanese that its releases have shipped, newest first
// (Noto CJK since 7.0, whose first face is Japanese; then 6.0's Noto JP; Motoya and Droid's
// Japanese and fallback fonts before).
inline constexpr const char* kAndroidFontDir = "/system/fonts";
std::vector<std::string> androidJapaneseFonts();

// The resolver labels use: fontconfig on the desktop, kAndroidFontDir on Android, until a host
// or a test sets another (null restores the default).
SystemFonts& systemFonts();
void setSystemFonts(std::unique_ptr<SystemFonts> fonts);
// The platform's own resolver (system_fonts_desktop.cpp, system_fonts_android.cpp).
std::unique_ptr<SystemFonts> makeDefaultSystemFonts();

}  // namespace pf

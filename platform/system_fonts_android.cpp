// Android's system fonts: the font folder, which every release has kept in one place.
#include "platform/system_fonts.h"

namespace pf {

std::unique_ptr<SystemFonts> makeDefaultSystemFonts() {
    return std::make_unique<FontDirectory>(kAndroidFontDir, androidJapaneseFonts());
}

}  // namespace pf

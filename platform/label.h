// Text labels: UTF-8, "\n" line breaks, centred lines, a font file or a system font.
#pragma once

#include <string>
#include <string_view>

#include "platform/sprite.h"

namespace pf {

// A label is a sprite whose texture is its rendered text, so frame animations can cut frames
// from it. Font: a name ending in .ttf/.otf/.ttc is a file found through the asset search
// path; anything else is a system font resolved through fontconfig, preferring fonts with
// Japanese glyphs ("arial" gives IPA Gothic on Debian); empty is the platform's default font.
// Text is rendered at twice the point size (half a point per texture pixel); the content size is
// in points. Empty text has an empty texture and a content size of 0 × 0.
class Label : public Sprite {
  public:
    static Label* create(std::string_view text, std::string_view font, float size) {
        return pf::create<Label>(text, font, size);
    }
    using Sprite::init;
    bool init(std::string_view text, std::string_view font, float size);

    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return font_; }
    float getFontSize() const { return fontSize_; }
    void setColor(Color3B c) override;

    // Renders text to a texture with a font and size, without making a label.
    static Texture* renderText(std::string_view text, std::string_view font, float size);
    // How many non-empty texts have been asked for so far (one rendered before and reused counts
    // too), so callers can count their renders.
    static unsigned long renderedTexts();
    // Drops the rendered texts kept for reuse (shutdown, tests that count textures).
    static void forgetRenderedTexts();
    // The font file a font name resolves to; empty when none.
    static std::string resolveFont(std::string_view font);

  private:
    void render();
    std::string text_;
    std::string font_;
    float fontSize_ = 12;
};

}  // namespace pf

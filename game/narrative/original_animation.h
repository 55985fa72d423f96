// Ready-made actions for the narrative layers: a line of text typed out from the left, and the
// blinking next-page arrow.
#pragma once

namespace pf {
class Action;
class Animate;
}  // namespace pf

class OriginalAnimation {
  public:
    OriginalAnimation() = delete;

    // Fades the node out over 1 s and back in over 1 s, for ever.
    static pf::Action* novelArrowAnimation();
    // Run on a label sprite of the message font: the line's characters appear one after another,
    // 0.05 s apart, and the sprite ends showing the whole line. The line is rendered once and
    // every frame is cut from that one texture; an empty line blanks the sprite.
    static pf::Animate* MessageAnimation(const char* text);

    static constexpr float kFontSize = 14;
    static constexpr float kFrameSeconds = 0.05f;
};

// The page machinery of the story texts: a page's lines typed out (or laid out by "[r]"
// markers), the typing, completing and ready states with their timings, the blinking arrow,
// the portrait and the speaker. The message layer and the story scene each hold one, with the
// tags and z orders of their own children.
#pragma once

#include <string>
#include <string_view>

namespace pf {
class Label;
class Layer;
class Sprite;
}  // namespace pf

namespace narrative {

// Width of an automatic line: 22 characters, 16 while a portrait is shown.
inline constexpr int kPageWideLine = 22;
inline constexpr int kPageNarrowLine = 16;
inline constexpr std::string_view kPageBreak = "[r]";
inline constexpr std::string_view kBlankPicture = "toumei.png";

class PageText {
  public:
    // Tags and z orders of the children the machinery makes in its layer.
    struct Children {
        int arrowTag, arrowZ;
        int portraitTag, portraitZ;
        int firstLineTag, linesZ;  // lines 2 and 3 take the next two tags
        int speakerTag, speakerZ;
    };

    PageText(pf::Layer& layer, Children children) : layer_(layer), children_(children) {}

    bool ready() const { return ready_; }
    bool typing() const { return typing_; }
    bool narrowLines() const { return narrowLines_; }

    // The portrait and speaker of a page that starts: "toumei.png" blanks the portrait and
    // widens the lines, another file shows it and narrows them, empty leaves both alone. An
    // empty speaker blanks the name.
    void setPortraitAndSpeaker(std::string_view portrait, std::string_view speaker);
    // Types the text (typing flag clear) or completes it at once (set), then makes the page
    // ready after the line count in seconds, or 0.3 s after completing; toggles the typing flag.
    void makeMessage(const std::string& text);
    // The page is complete: ready, no longer typing, the arrow up (made on first use).
    void frameTochiAbleChenge();
    // Ready cleared, the arrow hidden, the lines wide again and blanked.
    void makeNovelClear();
    // A picture slot: made with its first picture, afterwards only its texture is swapped, so
    // every later picture is drawn at the first one's size.
    pf::Sprite* setPicture(int tag, int z, std::string_view file, float fx, float fy,
                           float anchorX);

    // What a touch that ends does: turn to the next page (the machinery is already cleared for
    // it), complete the page being typed, or nothing (the 0.3 s after a page was completed).
    enum class Touch { NextPage, Complete, Nothing };
    Touch touchEnded();

  private:
    void textAnimationMessage(const std::string& text);
    void textAnimationMessageEx1(const std::string& text);
    void showLines(const std::string* lines, int n);
    void textAnimationClear();
    pf::Label* line(int k);
    void setSpeaker(std::string_view name);

    pf::Layer& layer_;
    Children children_;
    bool ready_ = false;
    bool typing_ = false;
    bool narrowLines_ = false;
};

}  // namespace narrative

// The message layer: a passage told over the exploration scene page by page, each page's lines
// typed out, a blinking arrow when it is complete, a touch for the next page. After the last page
// it removes itself and posts the passage's notification so the scene's event goes on.
#pragma once

#include <string>

#include "platform/layer.h"

namespace narrative {
struct Passage;
}
namespace pf {
class Label;
class Sprite;
}  // namespace pf

class Escape1NovelLayer : public pf::Layer {
  public:
    static Escape1NovelLayer* create();
    bool init() override;
    ~Escape1NovelLayer() override;

    // Reads messageProgress and shows the current page of that passage.
    void makeNovel();
    // Plays the passage now in messageProgress from the page index held (1 after a passage).
    void returnMessage();

    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;

    // The page is complete: the arrow shows and the next touch turns the page.
    void frameTochiAbleChenge();

    int pageIndex() const { return pageIndex_; }
    int passageNumber() const { return passageNumber_; }
    bool ready() const { return ready_; }
    bool typing() const { return typing_; }
    bool narrowLines() const { return narrowLines_; }

    // Children's tags.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagFrame = 2;
    static constexpr int kTagArrow = 3;
    static constexpr int kTagPortrait = 4;
    static constexpr int kTagCentre = 5;
    static constexpr int kTagLeft = 6;
    static constexpr int kTagRight = 7;
    static constexpr int kTagLine1 = 8;  // 9 and 10 for lines 2 and 3
    static constexpr int kTagSpeaker = 11;

  private:
    // The passage operation: the page at pageIndex_, or the closing page after the last one.
    void showPage(const narrative::Passage& passage);
    void closingPage(const narrative::Passage& passage);
    void makeMessage(const char* text);
    void textAnimationMessage(const char* text);
    void textAnimationMessageEx1(const char* text);
    void showLines(const std::string* lines, int n);
    void textAnimationClear();
    void makeNovelClear();
    void returnLayer();

    void setPicture(int tag, int z, const std::string& file, float x, float y, float anchorX);
    void makeChara(const char* file);
    void setSpeaker(const char* name);
    pf::Label* line(int k);

    int pageIndex_ = 1;
    int passageNumber_ = 0;
    bool ready_ = false;
    bool typing_ = false;
    bool narrowLines_ = false;
    // Point at the passage data, which lives as long as the game.
    const char* portrait_ = "";
    const char* speaker_ = "";
    const char* text_ = "";
};

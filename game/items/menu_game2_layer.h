// The item box: a strip of the items held, five to a page, over the exploration scene. An item
// tapped once is selected for use in the scene, tapped again is enlarged with its description,
// a third time put away; tapping the enlarged picture with another item selected combines them
// (item4 rules in item_box_rules.h). The scene adds it at tag 9, z 15; it takes every touch.
#pragma once

#include "game/items/item_box_rules.h"
#include "platform/layer.h"

namespace pf {
class Ref;
class Sprite;
}  // namespace pf

class MenuGame2Layer : public pf::Layer {
  public:
    static MenuGame2Layer* create();
    bool init() override;

    // Button handlers.
    void menuItemButtonON(pf::Ref* sender);
    void menuCloseButtonOn();
    void menuNextItemButtonON();
    // Opened again while still the scene's child: the strip is rebuilt from the box.
    void returnLayer();
    // The description of the selected item under the enlarged picture.
    void makeMessage();
    // The paper scrap's close-up, pushed over the scene behind a fade.
    void makeEscapeEventRiddleL1();

    bool onTouchBegan(const pf::Touch& touch) override;

    // 1: nothing selected, 2: an item selected, 3: the selected item enlarged.
    int state() const { return state_; }
    int selectedTag() const { return selectedTag_; }
    int enlargedTag() const { return enlargedTag_; }
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    bool enlargedShown() const { return enlargedShown_; }

    // Tags of the children.
    static constexpr int kStripFrameTag = 2;
    static constexpr int kScrollTag = 3;
    static constexpr int kCloseTag = 4;
    static constexpr int kPageTag = 5;
    static constexpr int kEnlargeFrameTag = 6;
    static constexpr int kContainerTag = 8;
    static constexpr int kDescriptionTag = 9;
    static constexpr int kEnlargedTag = 200;

  private:
    void readCount();
    void makeStrip();
    void makeButtons();
    void enlarge(int buttonTag);
    void putAway();
    void showHandleSpots(bool shown);
    void runOutcome(const itembox::Outcome& outcome);
    pf::Sprite* enlargedPicture(const char* file);
    void setChildShown(int tag, bool shown);
    int spotUnder(pf::Vec2 point) const;

    int state_ = 1;
    int selectedTag_ = 0;
    int enlargedTag_ = 0;
    int page_ = 1;
    int pageCount_ = 1;
    bool enlargedShown_ = false;
};

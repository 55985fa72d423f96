// The four help pages: a picture and a caption each, paged with two arrows and closed with a
// button. The first close marks the game as started and gives the scene its controls back.
#pragma once

#include "platform/layer.h"

class HelpLayer : public pf::Layer {
  public:
    static HelpLayer* create();
    bool init() override;
    ~HelpLayer() override;

    void menuNextRightButtonON();
    void menuNextLeftButtonON();
    void menuCloseButtonOn();
    // Shows the page of the page number; other numbers change nothing.
    void changeMessage();

    int page() const { return page_; }

    // It takes every touch; only its buttons act.
    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;

    static constexpr int kTagBackdrop = 1;
    static constexpr int kTagFrame = 2;
    static constexpr int kTagClose = 4;
    static constexpr int kTagPrevious = 5;
    static constexpr int kTagNext = 6;
    static constexpr int kTagCaption = 10;
    static constexpr int kTagPicture = 11;

  private:
    int page_ = 1;
};

// The in-game system menu: a panel on the right with back to the title, the help pages, the
// maker's hint page and close. It takes every touch while it is open.
#pragma once

#include "platform/layer.h"

class MenuGame1Layer : public pf::Layer {
  public:
    static MenuGame1Layer* create();
    bool init() override;
    ~MenuGame1Layer() override;

    void subMenuButtonOn1();  // back to the title
    void subMenuButtonOn2();  // help
    void subMenuButtonOn3();  // hint page
    void subMenuButtonOn6();  // close

    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;

    // The hint page, on the maker's server.
    static constexpr char kHintPath[] = "/originalad/tollmere/help/";

    static constexpr int kTagPanel = 3;
    static constexpr int kTagTitle = 11;
    static constexpr int kTagHelp = 12;
    static constexpr int kTagHint = 13;
    static constexpr int kTagClose = 16;
    static constexpr int kTagHelpLayer = 18;
    static constexpr int kZHelpLayer = 7;

  private:
    void leave(const char* notification);
};

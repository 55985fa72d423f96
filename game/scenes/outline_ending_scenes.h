// The two small scenes around the story: the outline before the prologue, turned by taps, and
// the ending, which shows an ending's pictures (or the credits) on timers and returns to the
// title. Neither has buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/layer.h"

namespace pf {
class Scene;
}

class Escape1OutlineScene : public pf::Layer {
  public:
    enum Tag { kTagBackground = 2, kTagFirstLine = 16 };

    static Escape1OutlineScene* create() { return pf::create<Escape1OutlineScene>(); }
    static pf::Scene* scene();
    ~Escape1OutlineScene() override;
    bool init() override;
    void update(float) override {}

    // Every touch that begins is taken; only the beginning acts.
    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchMoved(const pf::Touch&) override {}
    void onTouchEnded(const pf::Touch&) override {}
    void keyBackClicked() override {}

    void makeOutlineMessage();   // page 1: tags 16-19
    void makeOutlineMessage2();  // page 2 in its place: tags 16-18
    // Leaves the scene empty and goes to the prologue behind a 2 s fade.
    void sceneChange();

    // 1 on page 1, 2 on page 2, 0 once the prologue has been asked for.
    int page() const { return page_; }

  private:
    void addLines(const std::vector<std::string>& lines, const float* heights);
    int page_ = 1;
};

class Escape1EndingScene : public pf::Layer {
  public:
    enum Tag { kTagPicture = 2 };

    static Escape1EndingScene* create() { return pf::create<Escape1EndingScene>(); }
    static pf::Scene* scene();
    ~Escape1EndingScene() override;
    bool init() override;
    void update(float) override {}

    bool onTouchBegan(const pf::Touch&) override { return true; }
    void onTouchMoved(const pf::Touch&) override {}
    void onTouchEnded(const pf::Touch&) override {}
    void keyBackClicked() override {}

    // The ending's picture (or the credits' wait), by storyProgress.
    void makeEndingMessage();
    // The closing picture (or the credits), by storyProgress as it is then; the ending's flag
    // is written here and nowhere else.
    void makeEndingMessage2();
    // Leaves the scene empty and goes to the title behind a 1 s fade.
    void sceneChange();
};

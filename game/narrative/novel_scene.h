// The full-screen story scene: the prologue, the two ending stories and the after-story, page by
// page over a background, with the message layer's page machinery. When a story is over the
// scene moves on by itself: to the exploration, to the ending scene, or into the next story.
#pragma once

#include "game/narrative/page_text.h"
#include "platform/layer.h"

namespace pf {
class Scene;
}
namespace narrative {
struct StoryPage;
}

class NovelScene : public pf::Layer {
  public:
    // Children's tags.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagFrame = 6;
    static constexpr int kTagArrow = 7;
    static constexpr int kTagPortrait = 8;
    static constexpr int kTagCentre = 9;
    static constexpr int kTagLine1 = 10;  // 11 and 12 for lines 2 and 3
    static constexpr int kTagSpeaker = 13;

    static NovelScene* create() { return pf::create<NovelScene>(); }
    // Callers store storyProgress first.
    static pf::Scene* scene();
    NovelScene();
    ~NovelScene() override;
    bool init() override;

    // Reads storyProgress and shows the current page of that story, or what follows its end.
    void makeNovel();
    // Leaves for the scene that follows the story now in storyProgress.
    void sceneChange();

    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;

    int pageIndex() const { return pageIndex_; }
    int storyNumber() const { return storyNumber_; }
    int slideshowStep() const { return slideshowStep_; }
    const narrative::PageText& pages() const { return pages_; }

  private:
    void showPage(const narrative::StoryPage& page);
    void storyEnd();
    void makeBackGround(const std::string& file);
    void makeFadeOutBackGround(const std::string& file);
    void setFrameAndArrowVisible(bool visible);
    void startStory(int number);
    // The closing slideshow of story 4, and its steps on each touch.
    void makeNovelEvent1();
    void makeNovelEvent1ChangeBackGround();
    // The silent bridge from story 5 to story 6.
    void makeNovelEvent2();
    void makeNovelEvent2a();
    // The end of story 3, before the ending scene.
    void makeNovelEvent3();

    narrative::PageText pages_;
    int pageIndex_ = 1;
    int storyNumber_ = 0;
    bool fadeIn_ = false;
    int zoomStep_ = 0;
    int slideshowStep_ = 0;
    bool leaving_ = false;
};

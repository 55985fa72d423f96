// The title screen: New game, Continue, the after-story once both endings are reached, the
// title's ads; and the popup that asks before a started game is erased.
#pragma once

#include <string>
#include <string_view>

#include "game/flow/scene_flow.h"
#include "platform/layer.h"

namespace pf {
class Scene;
class Texture;
struct HttpResponse;
}  // namespace pf

class EscapeTitleScene : public pf::Layer {
  public:
    // Tags of the title's children.
    enum Tag {
        kTagBackground = 2,
        kTagNewGame = 4,
        kTagContinue = 5,
        kTagAfterStory = 17,
        kTagAd1 = 18,
        kTagAd2 = 19,
        kTagPopup = 13,
    };

    static EscapeTitleScene* create() { return pf::create<EscapeTitleScene>(); }
    // The name scripts know the scene by (expect-scene).
    std::string inspect(std::string_view key) const override {
        return key == "scene" ? sceneName(SceneId::Title) : std::string();
    }
    static pf::Scene* scene();
    ~EscapeTitleScene() override;
    bool init() override;
    void update(float dt) override;

    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchMoved(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;
    void keyBackClicked() override;

    // To the second splash scene, which decides between a new and a continued game.
    void sceneChange();
    void menuButtonOn1(pf::Ref* sender);  // New game
    void menuButtonOn2(pf::Ref* sender);  // Continue
    void ad3ButtonON(pf::Ref* sender);    // after-story

    // House ads: a picture request each; a button comes up when its picture has arrived.
    void makeEventAd1();
    void makeEventAd2();
    void onHttpRequestCompleted(pf::Ref* sender, const pf::HttpResponse& response);
    void onHttpRequestCompleted2(pf::Ref* sender, const pf::HttpResponse& response);
    void makeEventAd1On(pf::Ref* sender);
    void makeEventAd2On(pf::Ref* sender);

  private:
    void makeBackGround();
    void makeMenuButton();
    void makeNendBanner();
    void makeAd3();
    void makeAdButton(const pf::HttpResponse& response, const char* name, int tag, int z, float x,
                      void (EscapeTitleScene::*handler)(pf::Ref*));
    void addAdButton(pf::Texture* texture, int tag, int z, float x,
                     void (EscapeTitleScene::*handler)(pf::Ref*));
};

// "Erase the save and start over?" with OK and No; takes every touch while shown.
class TitlePopupLayer : public pf::Layer {
  public:
    enum Tag {
        kTagDimmer = 1,
        kTagFrame = 3,
        kTagOk = 9,
        kTagNo = 10,
        kTagPrompt = 11,
    };

    static TitlePopupLayer* create() { return pf::create<TitlePopupLayer>(); }
    ~TitlePopupLayer() override;
    bool init() override;

    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;

    void menuOkOn(pf::Ref* sender);
    void menuCloseOn(pf::Ref* sender);
};

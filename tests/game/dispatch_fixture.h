// The exploration scene with a started game in a fresh store, on a virtual clock, with pictures
// for every puzzle picture of the layouts and for the item popup's frame, so that they have the
// sizes the hit tests need.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/views_data.h"
#include "platform/director.h"
#include "platform/layer.h"
#include "platform/sprite.h"
#include "scene_fixture.h"

namespace dispatch {

// The popup's frame in the test pack: 300 × 200 points around (0.5 W, 0.55 H).
inline constexpr int kFrameWidth = 300;
inline constexpr int kFrameHeight = 200;

inline const std::string& assetDir() {
    static const scenetest::PictureDir dir("dispatch", [] {
        std::vector<scenetest::Picture> pictures = scenetest::layoutPictures();
        pictures.push_back({"itemframe1.png", kFrameWidth, kFrameHeight});
        return pictures;
    }());
    return dir.path();
}

}  // namespace dispatch

class DispatchTest : public SceneTest {
  protected:
    DispatchTest() : SceneTest(dispatch::assetDir()) {}

    void SetUp() override {
        SceneTest::SetUp();
        freshGame();
    }

    // Runs the scene and puts `view` into play as the current view.
    Escape1GameScene* start(const char* view = "bg4-1.png") {
        pf::Director::get().runWithScene(Escape1GameScene::scene());
        tick();
        Escape1GameScene* s = scene();
        if (!s) return nullptr;
        show(view);
        return s;
    }

    // Moves to `view` as the arrows would: old layout out, picture, new layout in.
    void show(const char* view) {
        Escape1GameScene* s = scene();
        s->hideLayout(s->currentView());
        s->changeBackGround1(findView(view)->name);
        s->showLayout(view);
    }

    static Escape1GameScene* scene() {
        pf::Scene* running = pf::Director::get().getRunningScene();
        return running ? dynamic_cast<Escape1GameScene*>(running->mainLayer()) : nullptr;
    }

    // The centre of a scene child's box, in design points.
    static pf::Vec2 centre(int tag) {
        const pf::Node* node = scene()->getChildByTag(tag);
        if (!node) return {-1, -1};
        const pf::Rect box = node->getBoundingBox();
        return {box.midX(), box.midY()};
    }
    void tapTag(int tag) { tap(centre(tag)); }
    // The passage a tap opened has been read: its layer takes every touch while it is open.
    static void dismissMessage() { scene()->removeChildByTag(15); }

    static void select(const std::string& item) { store().setString("selectItem", item); }
};

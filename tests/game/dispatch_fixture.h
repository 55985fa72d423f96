// The exploration scene with a started game in a fresh store, on a virtual clock, with pictures
// for every puzzle picture of the layouts and for the item popup's frame, so that they have the
// sizes the hit tests need.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/views_data.h"
#include "game/state/init_user_service.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "state_fixture.h"

namespace dispatch {

// The popup's frame in the test pack: 300 × 200 points around (0.5 W, 0.55 H).
inline constexpr int kFrameWidth = 300;
inline constexpr int kFrameHeight = 200;

inline void writePng(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_FillRect(s, nullptr, 0x808080ff);
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

// Made once per process, removed at its end.
struct AssetDir {
    std::filesystem::path path;
    AssetDir() {
        path = std::filesystem::path(::testing::TempDir()) /
               ("tollmere-dispatch-assets-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        std::set<std::string> done;
        for (const ViewRow& view : allViews()) {
            for (const LayoutElement& e : view.layout) {
                if (e.kind != ElementKind::Picture || !done.insert(e.file).second) continue;
                writePng(path / e.file, int(e.width * kViewWidth), int(e.height * kViewHeight));
            }
        }
        writePng(path / "itemframe1.png", kFrameWidth, kFrameHeight);
    }
    ~AssetDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::string& assetDir() {
    static AssetDir dir;
    static const std::string path = dir.path.string();
    return path;
}

}  // namespace dispatch

class DispatchTest : public StateTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        StateTest::SetUp();
        pf::EngineOptions options;
        options.silentAudio = true;
        options.waitForHttp = true;
        ASSERT_TRUE(pf::engineInit(options));
        pf::Assets::get().setSearchPaths({dispatch::assetDir()});
        listener_ = pf::addLogListener([this](std::string_view l) { lines_.emplace_back(l); });
        InitUserService::create()->UserFirstInit();
        store().setBool("member", true);
        store().setInt("storyProgress", 0);
    }

    void TearDown() override {
        pf::Director::get().reset();
        pf::Audio::get().stopBackgroundMusic();
        pf::removeLogListener(listener_);
        StateTest::TearDown();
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
        s->hideLayout(s->currentViewName);
        s->changeBackGround1(findView(view)->name);
        s->showLayout(view);
    }

    static Escape1GameScene* scene() {
        pf::Scene* running = pf::Director::get().getRunningScene();
        return running ? dynamic_cast<Escape1GameScene*>(running->mainLayer()) : nullptr;
    }

    static void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) pf::Director::get().tick(kFrame);
    }

    // A touch that begins and ends at the point, through the whole touch delivery.
    static void tap(pf::Vec2 at) {
        pf::Touch t{0, at, at};
        auto& touches = pf::Director::get().getTouchDispatcher();
        touches.touchBegan(t);
        touches.touchEnded(t);
        tick();
    }

    // The centre of a scene child's box, in design points.
    static pf::Vec2 centre(int tag) {
        const pf::Node* node = scene()->getChildByTag(tag);
        if (!node) return {-1, -1};
        const pf::Rect box = node->getBoundingBox();
        return {box.midX(), box.midY()};
    }
    static void tapTag(int tag) { tap(centre(tag)); }

    static void select(const std::string& item) { store().setString("selectItem", item); }

    bool logged(std::string_view text) const {
        for (const auto& l : lines_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> lines_;

  private:
    int listener_ = 0;
};

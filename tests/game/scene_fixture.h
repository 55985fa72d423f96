// A scene under test: a fresh store, the engine with silent audio on a virtual clock of 1/60 s
// frames, taps through the whole touch delivery, and the log kept for inspection.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/exploration/views_data.h"
#include "game/settings/settings.h"
#include "game/state/init_user_service.h"
#include "game/state/keys.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "state_fixture.h"

namespace scenetest {

struct Picture {
    std::string file;
    int width, height;
};

// Grey pictures of the given sizes, so that sprites made from them have sizes the hit tests can
// use. Made in a temporary folder that goes when this does (at the end of the process for the
// static ones the suites keep).
class PictureDir {
  public:
    PictureDir(std::string_view name, const std::vector<Picture>& pictures) {
        auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("tollmere-" + std::string(name) + "-assets-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        for (const Picture& p : pictures) {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
            if (!s) continue;
            SDL_FillRect(s, nullptr, 0x808080ff);
            IMG_SavePNG(s, (dir / p.file).c_str());
            SDL_FreeSurface(s);
        }
        path_ = dir.string();
    }
    ~PictureDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PictureDir(const PictureDir&) = delete;
    PictureDir& operator=(const PictureDir&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Every puzzle picture the views' layouts show, once each, at the size its layout gives it.
inline std::vector<Picture> layoutPictures() {
    std::vector<Picture> pictures;
    std::set<std::string> done;
    for (const ViewRow& view : allViews()) {
        for (const LayoutElement& e : view.layout) {
            if (e.kind != ElementKind::Picture || !done.insert(e.file).second) continue;
            pictures.push_back({e.file, int(e.width * kViewWidth), int(e.height * kViewHeight)});
        }
    }
    return pictures;
}

}  // namespace scenetest

class SceneTest : public StateTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    // `assets` is where pictures are looked for (empty: the engine's own search path);
    // `waitForHttp` makes every frame wait for the answers in flight.
    explicit SceneTest(std::string assets = {}, bool waitForHttp = true)
        : assets_(std::move(assets)), waitForHttp_(waitForHttp) {}

    void SetUp() override {
        StateTest::SetUp();
        settings_ = Settings::current();
        pf::EngineOptions options;
        options.silentAudio = true;
        options.waitForHttp = waitForHttp_;
        ASSERT_TRUE(pf::engineInit(options));
        if (!assets_.empty()) pf::Assets::get().setSearchPaths({assets_});
        listener_ = pf::addLogListener([this](std::string_view line) { keepLine(line); });
    }

    // Each test ends the engine as a run of the game does, so the next one starts without its
    // pictures, labels, observers, sounds, search path, tracing or settings.
    void TearDown() override {
        pf::removeLogListener(listener_);
        pf::engineShutdown();
        pf::setTracing(false);
        Settings::current() = settings_;
        StateTest::TearDown();
    }

    // A game just started: the first-run values, a member, the story not begun.
    static void freshGame() {
        if (InitUserService* s = InitUserService::create()) s->UserFirstInit();
        store().setBool(keys::kMember, true);
        store().setInt(keys::kStoryProgress, 0);
    }

    virtual void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) pf::Director::get().tick(kFrame);
    }

    // A touch that begins and ends at the point, through the whole touch delivery.
    void tap(pf::Vec2 at) {
        pf::Touch t{0, at, at};
        auto& touches = pf::Director::get().getTouchDispatcher();
        touches.touchBegan(t);
        touches.touchEnded(t);
        tick();
    }
    // The centre of the node's box, in design points.
    static pf::Vec2 centre(const pf::Node* node) {
        pf::Rect box =
            node->getParent()->nodeToWorldTransform().applyToRect(node->getBoundingBox());
        return pf::Vec2(box.midX(), box.midY());
    }

    // Each line written to the log; a suite that wants more of a line keeps that too.
    virtual void keepLine(std::string_view line) { lines_.emplace_back(line); }

    bool logged(std::string_view line) const {
        for (const auto& l : lines_) {
            if (l == line) return true;
        }
        return false;
    }
    bool mentioned(std::string_view text) const {
        for (const auto& l : lines_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int linesStartingWith(std::string_view prefix) const {
        int n = 0;
        for (const auto& l : lines_) n += l.starts_with(prefix) ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines_;

  private:
    std::string assets_;
    Settings settings_;
    bool waitForHttp_;
    int listener_ = 0;
};

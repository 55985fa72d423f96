// Scene changes, fades, the scene stack and the frame loop.
#include <SDL.h>

#include <cstring>

#include "core_fixture.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace {

using coretest::CoreTest;
using coretest::GrabLayer;
using coretest::Probe;
using pf::Director;
using pf::Scene;
using pf::Vec2;

class TitleLayer : public GrabLayer {};
class GameLayer : public GrabLayer {};

// A scene whose main layer (tag 1) reports its life into the journal and claims touches.
template <class L = GrabLayer>
Scene* sceneWith(const char* name, std::vector<std::string>* journal, bool* gone = nullptr,
                 Probe<L>** layerOut = nullptr) {
    Scene* scene = Scene::create();
    auto* layer = pf::create<Probe<L>>();
    layer->name = name;
    layer->journal = journal;
    layer->destroyed = gone;
    layer->setTouchEnabled(true);
    scene->addChild(layer, 0, 1);
    if (layerOut) *layerOut = layer;
    return scene;
}

SDL_Color pixelAt(pf::Renderer& r, int x, int y) {
    SDL_Surface* s = r.surface();
    Uint32 v = 0;
    SDL_LockSurface(s);
    std::memcpy(&v,
                static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_Color c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

class DirectorTest : public CoreTest {
  protected:
    void SetUp() override { Director::get().reset(); }
    // Members, so the scenes the fixture ends in TearDown still have somewhere to report.
    std::vector<std::string> journal_;
    bool oldGone_ = false;
};

TEST_F(DirectorTest, FadeDrawsThroughBlackDropsTouchesAndEndsTheOldScene) {
    Probe<GrabLayer>* oldLayer = nullptr;
    Probe<GrabLayer>* newLayer = nullptr;
    Scene* a = sceneWith("a", &journal_, &oldGone_, &oldLayer);
    a->addChild(blank(854, 480, 427, 240));  // white
    Director::get().runWithScene(a);
    tick();  // from here the director alone keeps the old scene
    Scene* b = sceneWith("b", &journal_, nullptr, &newLayer);
    pf::Sprite* red = blank(854, 480, 427, 240);
    red->setColor({255, 0, 0});
    b->addChild(red);

    Director::get().replaceScene(b, 1.0f);
    EXPECT_EQ(Director::get().getRunningScene(), a);  // starts with the next frame
    tick();
    EXPECT_TRUE(Director::get().isInTransition());
    EXPECT_EQ(Director::get().getRunningScene(), b);
    EXPECT_TRUE(oldLayer->isRunning());
    EXPECT_TRUE(newLayer->isRunning());

    std::unique_ptr<pf::Renderer> renderer(pf::Renderer::createOffscreen(854, 480));
    ASSERT_NE(renderer, nullptr);
    struct Shot {
        int frames;  // more frames to run first
        int r, g, b;
    } shots[] = {{15, 128, 128, 128}, {30, 128, 0, 0}};
    for (const Shot& s : shots) {
        tick(s.frames);
        tap(Vec2(400, 200));
        Director::get().render(*renderer);
        const SDL_Color c = pixelAt(*renderer, 400, 280);
        EXPECT_NEAR(c.r, s.r, 3);
        EXPECT_NEAR(c.g, s.g, 3);
        EXPECT_NEAR(c.b, s.b, 3);
    }
    EXPECT_EQ(oldLayer->began + newLayer->began, 0);
    EXPECT_FALSE(oldGone_);
    tick(14);
    EXPECT_TRUE(Director::get().isInTransition());
    tick();
    EXPECT_FALSE(Director::get().isInTransition());
    EXPECT_TRUE(oldGone_);
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"a:enter", "b:enter", "a:exit", "a:cleanup", "a:dtor"}));
    tap(Vec2(400, 200));
    EXPECT_EQ(newLayer->began, 1);
}

TEST_F(DirectorTest, ReplaceWithoutFadeSwapsOnTheNextFrame) {
    Director::get().runWithScene(sceneWith("a", &journal_));
    tick();
    Scene* b = sceneWith("b", &journal_);
    Director::get().replaceScene(b, 0);
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:enter"}));
    tick();
    EXPECT_FALSE(Director::get().isInTransition());
    EXPECT_EQ(Director::get().getRunningScene(), b);
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"a:enter", "a:exit", "a:cleanup", "a:dtor", "b:enter"}));
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopReturnsToIt) {
    Scene* a = sceneWith("a", &journal_);
    Director::get().runWithScene(a);
    int ticks = 0;
    a->mainLayer()->schedule([&](float) { ++ticks; }, 0.1f, "beat");
    tick(6);
    ASSERT_EQ(ticks, 1);

    Director::get().pushScene(sceneWith("b", &journal_), 0.5f);
    tick(16);  // the fade starts after the first; the scene below still runs meanwhile
    EXPECT_EQ(ticks, 3);
    tick(15);
    EXPECT_EQ(ticks, 6);
    journal_.erase(journal_.begin());
    EXPECT_EQ(journal_, (std::vector<std::string>{"b:enter", "a:exit"}));
    tick(60);
    EXPECT_EQ(ticks, 6);  // kept, but waiting
    EXPECT_TRUE(a->mainLayer()->isScheduled("beat"));

    journal_.clear();
    Director::get().popScene();
    tick();
    EXPECT_EQ(Director::get().getRunningScene(), a);
    EXPECT_EQ(journal_, (std::vector<std::string>{"b:exit", "b:cleanup", "b:dtor", "a:enter"}));
    tick(12);
    EXPECT_EQ(ticks, 8);  // its clock picks up where it stopped
}

TEST_F(DirectorTest, EverySceneChangeIsTraced) {
    std::vector<std::string> lines;
    const int listener = pf::addLogListener([&](std::string_view l) { lines.emplace_back(l); });
    pf::setTracing(true);
    Director::get().runWithScene(sceneWith<TitleLayer>("t", nullptr));
    Director::get().replaceScene(sceneWith<GameLayer>("g", nullptr), 0.5f);
    tick();
    Director::get().pushScene(sceneWith<TitleLayer>("t", nullptr), 0);
    tick(40);
    Director::get().popScene();
    tick();
    pf::setTracing(false);
    pf::removeLogListener(listener);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "trace: scene Probe<TitleLayer>", "trace: scene Probe<GameLayer>",
                         "trace: scene Probe<TitleLayer>", "trace: scene Probe<GameLayer>"}));
}

TEST_F(DirectorTest, StoppedLoopOnlyDrainsThePool) {
    Director::get().runWithScene(sceneWith("a", &journal_));
    int runs = 0;
    Director::get().getRunningScene()->mainLayer()->scheduleOnce([&] { ++runs; }, 0, "now");
    Director::get().stopAnimation();
    bool gone = false;
    pf::create<Probe<pf::Node>>()->destroyed = &gone;
    tick(10);
    EXPECT_TRUE(gone);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Director::get().getFrameCount(), 0u);
    Director::get().startAnimation();
    tick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Director::get().getFrameCount(), 1u);
    EXPECT_NEAR(Director::get().getTotalTime(), coretest::kFrame, 1e-9);
}

TEST_F(DirectorTest, ResetEndsEverySceneOnTheStack) {
    Director::get().runWithScene(sceneWith("a", &journal_));
    Director::get().pushScene(sceneWith("b", &journal_), 0);
    tick();
    journal_.clear();
    Director::get().reset();
    EXPECT_EQ(Director::get().getRunningScene(), nullptr);
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"b:exit", "b:cleanup", "b:dtor", "a:cleanup", "a:dtor"}));
}

TEST_F(DirectorTest, ShowAllViewportLetterboxes) {
    struct Case {
        pf::Size frame;
        pf::Rect viewport;
    } cases[] = {
        {{1708, 960}, {0, 0, 1708, 960}},
        {{1000, 480}, {73, 0, 854, 480}},
        {{854, 960}, {0, 240, 854, 480}},
    };
    pf::View view;
    Director::get().setView(&view);
    for (const Case& c : cases) {
        view.setFrameSize(c.frame);
        EXPECT_EQ(Director::get().viewportInPixels(), c.viewport);
        const pf::Rect& vp = c.viewport;
        const Vec2 topLeft = Director::get().pixelsToDesign(vp.origin);
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 480, 1e-3);
        const Vec2 mid = Director::get().pixelsToDesign(Vec2(vp.midX(), vp.midY()));
        EXPECT_NEAR(mid.x, 427, 1e-3);
        EXPECT_NEAR(mid.y, 240, 1e-3);
    }
    Director::get().setView(nullptr);
}

}  // namespace

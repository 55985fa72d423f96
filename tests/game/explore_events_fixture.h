// The exploration scene with a started game in a temporary store, on the virtual clock, with
// every log line kept together with the virtual time it was written at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "platform/director.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "scene_fixture.h"

class EventsTest : public SceneTest {
  protected:
    EventsTest() : SceneTest({}, false) {}

    void SetUp() override {
        SceneTest::SetUp();
        pf::setTracing(true);
        freshGame();
    }

    void TearDown() override {
        pf::setTracing(false);
        SceneTest::TearDown();
    }

    // Creates and runs the scene; times are then counted from its creation.
    void start() {
        start_ = clock_ = pf::Director::get().getTotalTime();
        pf::Scene* made = Escape1GameScene::scene();
        ASSERT_NE(made, nullptr);
        pf::Director::get().runWithScene(made);
        scene_ = dynamic_cast<Escape1GameScene*>(made->mainLayer());
        ASSERT_NE(scene_, nullptr);
    }

    Escape1GameScene& scene() { return *scene_; }
    double now() const { return pf::Director::get().getTotalTime() - start_; }

    // Lines written inside a frame count at its end, when its time has come.
    void tick(int frames = 1) override {
        for (int i = 0; i < frames; ++i) {
            clock_ = pf::Director::get().getTotalTime() + kFrame;
            pf::Director::get().tick(kFrame);
            clock_ = pf::Director::get().getTotalTime();
        }
    }
    // Runs frames until `seconds` after the scene's creation.
    void runUntil(double seconds) {
        while (now() + 1e-6 < seconds) tick();
    }
    void wait(double seconds) { runUntil(now() + seconds); }

    // Puts the scene on a view as a walk there would: old layout out, the view's in.
    void goTo(const char* view) {
        scene().hideLayout(scene().currentView());
        scene().changeBackGround1(view);
        scene().showLayout(view);
        scene().closeUpArrows();
    }

    std::string view() const { return scene_->currentView(); }
    pf::Sprite* background() const { return dynamic_cast<pf::Sprite*>(scene_->getChildByTag(2)); }
    std::string backgroundPicture() const {
        pf::Sprite* bg = background();
        return bg && bg->getTexture() ? bg->getTexture()->name() : std::string();
    }

    // A tap at the centre of the child's box.
    void tapTag(int tag) {
        pf::Node* node = scene_->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << "no child " << tag;
        tap(centre(node));
    }

    // Lines containing `text`, with the times they were written (since the scene's creation).
    std::vector<double> timesOf(std::string_view text) const {
        std::vector<double> times;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].find(text) != std::string::npos) times.push_back(times_[i] - start_);
        }
        return times;
    }
    int count(std::string_view text) const { return static_cast<int>(timesOf(text).size()); }
    // Effects played, in order, since the log was last cleared.
    std::vector<std::string> effects() const {
        constexpr std::string_view kPlay = "audio playEffect ";
        std::vector<std::string> out;
        for (const std::string& line : lines_) {
            const auto at = line.find(kPlay);
            if (at != std::string::npos) out.push_back(line.substr(at + kPlay.size()));
        }
        return out;
    }
    void clearLog() {
        lines_.clear();
        times_.clear();
    }

  private:
    void keepLine(std::string_view line) override {
        SceneTest::keepLine(line);
        times_.push_back(clock_);
    }

    std::vector<double> times_;  // when each of lines_ was written
    Escape1GameScene* scene_ = nullptr;
    double start_ = 0;
    double clock_ = 0;
};

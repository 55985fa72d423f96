// The exploration scene with a started game in a temporary store, on the virtual clock, with
// every log line kept together with the virtual time it was written at.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "game/state/init_user_service.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "state_fixture.h"

class EventsTest : public StateTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        StateTest::SetUp();
        pf::EngineOptions options;
        options.silentAudio = true;
        ASSERT_TRUE(pf::engineInit(options));
        pf::setTracing(true);
        listener_ = pf::addLogListener([this](std::string_view line) {
            lines_.push_back({clock_, std::string(line)});
        });
        InitUserService::create()->UserFirstInit();
        store().setBool(keys::kMember, true);
        store().setInt(keys::kStoryProgress, 0);
    }

    void TearDown() override {
        pf::Director::get().reset();
        pf::Audio::get().stopBackgroundMusic();
        pf::removeLogListener(listener_);
        pf::setTracing(false);
        StateTest::TearDown();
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
    void tick(int frames = 1) {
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
        scene().hideLayout(scene().currentViewName);
        scene().changeBackGround1(view);
        scene().showLayout(view);
        scene().mainViewFlag = 0;
    }

    std::string view() const { return scene_->currentViewName; }
    pf::Sprite* background() const { return dynamic_cast<pf::Sprite*>(scene_->getChildByTag(2)); }
    std::string backgroundPicture() const {
        pf::Sprite* bg = background();
        return bg && bg->getTexture() ? bg->getTexture()->name() : std::string();
    }

    // A touch that begins and ends at the centre of the child's box, through the whole delivery.
    void tapTag(int tag) {
        pf::Node* node = scene_->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << "no child " << tag;
        pf::Rect box =
            node->getParent()->nodeToWorldTransform().applyToRect(node->getBoundingBox());
        pf::Vec2 at(box.midX(), box.midY());
        pf::Touch touch{0, at, at};
        auto& touches = pf::Director::get().getTouchDispatcher();
        touches.touchBegan(touch);
        touches.touchEnded(touch);
        tick();
    }

    // Lines containing `text`, with the times they were written (since the scene's creation).
    std::vector<double> timesOf(std::string_view text) const {
        std::vector<double> times;
        for (const auto& [at, line] : lines_) {
            if (line.find(text) != std::string::npos) times.push_back(at - start_);
        }
        return times;
    }
    int count(std::string_view text) const { return static_cast<int>(timesOf(text).size()); }
    // Effects played, in order, since the log was last cleared.
    std::vector<std::string> effects() const {
        constexpr std::string_view kPlay = "audio playEffect ";
        std::vector<std::string> out;
        for (const auto& entry : lines_) {
            const auto at = entry.second.find(kPlay);
            if (at != std::string::npos) out.push_back(entry.second.substr(at + kPlay.size()));
        }
        return out;
    }
    void clearLog() { lines_.clear(); }

    std::vector<std::pair<double, std::string>> lines_;

  private:
    Escape1GameScene* scene_ = nullptr;
    double start_ = 0;
    double clock_ = 0;
    int listener_ = 0;
};

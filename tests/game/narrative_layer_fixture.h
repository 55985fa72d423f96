// The message layer on its own in a scene, on the virtual clock, playing passages a test writes;
// labels use the system font (API level 19) so that lines have widths.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/narrative/escape1_novel_layer.h"
#include "game/narrative/passages.h"
#include "game/settings/settings.h"
#include "platform/label.h"
#include "platform/notification.h"
#include "post_watch.h"
#include "scene_fixture.h"

class NovelTest : public SceneTest {
  protected:
    using SceneTest::SceneTest;

    void SetUp() override {
        SceneTest::SetUp();
        savedLevel_ = Settings::current().apiLevel;
        Settings::current().apiLevel = 19;
        pf::setTracing(true);
        watcher_.emplace(&posted_);
    }
    void TearDown() override {
        watcher_.reset();
        pf::setTracing(false);
        narrative::useBuiltInPassages();
        Settings::current().apiLevel = savedLevel_;
        SceneTest::TearDown();
    }

    // Plays the passages of this file text instead of the game's (their faults do not matter).
    static void usePassages(const std::string& text) {
        narrative::usePassages(narrative::readPassages(text, "test").passages);
    }

    // A scene with a new layer for the passage; the clock starts at 0 with the layer.
    Escape1NovelLayer* open(int passage) {
        store().setInt("messageProgress", passage);
        pf::Scene* scene = pf::Scene::create();
        Escape1NovelLayer* layer = Escape1NovelLayer::create();
        scene->addChild(layer, 17, 15);
        pf::Director::get().runWithScene(scene);
        now_ = 0;
        return layer;
    }

    // Runs frames until the clock reaches t seconds.
    void until(double t) {
        while (now_ + 1e-6 < t) {
            tick();
            now_ += kFrame;
        }
    }
    void touch() {
        tap(pf::Vec2(427, 240));
        now_ += kFrame;
    }

    static Escape1NovelLayer* layer() {
        pf::Scene* running = pf::Director::get().getRunningScene();
        return running ? dynamic_cast<Escape1NovelLayer*>(running->getChildByTag(15)) : nullptr;
    }
    static pf::Label* line(int k) {
        return layer() ? dynamic_cast<pf::Label*>(layer()->getChildByTag(7 + k)) : nullptr;
    }
    // The width a line shows now (its displayed frame).
    static float shownWidth(int k) {
        pf::Label* l = line(k);
        return l ? l->getContentSize().width : 0;
    }
    // The strings of the lines that were set at once (a completed page).
    static std::vector<std::string> completedLines() {
        std::vector<std::string> out;
        for (int k = 1; k <= 3; ++k) {
            if (line(k) && !line(k)->getString().empty()) out.push_back(line(k)->getString());
        }
        return out;
    }
    static bool arrowShown() {
        pf::Node* arrow = layer() ? layer()->getChildByTag(3) : nullptr;
        return arrow && arrow->isVisible();
    }

    void watch(std::initializer_list<const char*> names) { watcher_->watch(names); }
    int traced(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines_) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    double now_ = 0;
    std::vector<std::string> posted_;

  private:
    int savedLevel_ = 0;
    std::optional<PostWatch> watcher_;
};

inline std::string chars(int n, const char* ch = "あ") {
    std::string s;
    for (int i = 0; i < n; ++i) s += ch;
    return s;
}

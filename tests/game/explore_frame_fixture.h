// The exploration scene on a started game: first-run values, a member, tracing on so the ad and
// audio calls can be read back, and helpers to look at the scene's children.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/views_data.h"
#include "game/state/keys.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "shell_fixture.h"

class FrameTest : public ShellTest {
  protected:
    static constexpr int kLeft = 5, kRight = 6, kBack = 7;

    void SetUp() override {
        ShellTest::SetUp();
        freshGame();
        pf::setTracing(true);
    }
    void TearDown() override {
        pf::setTracing(false);
        ShellTest::TearDown();
    }

    // Runs a new exploration scene and returns its layer.
    Escape1GameScene* start() {
        run(Escape1GameScene::scene());
        return game();
    }
    static Escape1GameScene* game() { return dynamic_cast<Escape1GameScene*>(mainLayer()); }
    static pf::Node* child(int tag) { return game() ? game()->getChildByTag(tag) : nullptr; }
    static bool shown(int tag) {
        pf::Node* c = child(tag);
        return c && c->isVisible();
    }
    static std::string picture(int tag) {
        pf::Node* c = child(tag);
        return c ? std::string(c->pictureName()) : std::string();
    }
    static std::string view() { return game() ? game()->inspect("view") : std::string(); }

    // Which of the five controls are visible, as tags.
    static std::vector<int> controlsShown() {
        std::vector<int> out;
        for (int tag = 3; tag <= 7; ++tag) {
            if (shown(tag)) out.push_back(tag);
        }
        return out;
    }

    // The layout sprites (tags 25–283) that are visible.
    static std::vector<int> layoutShown() {
        std::vector<int> out;
        for (pf::Node* c : game()->getChildren()) {
            if (c->getTag() >= 25 && c->getTag() <= 283 && c->isVisible()) {
                out.push_back(c->getTag());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The tags a view's layout shows, sorted.
    static std::vector<int> tagsOf(std::string_view view) {
        std::vector<int> out;
        for (const LayoutElement& e : layoutOf(view)) out.push_back(e.tag);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The log lines since the last call that start with one of the prefixes.
    std::vector<std::string> take(std::initializer_list<std::string_view> prefixes) {
        std::vector<std::string> out;
        for (std::size_t i = seen_; i < lines_.size(); ++i) {
            for (std::string_view p : prefixes) {
                if (lines_[i].starts_with(p)) {
                    out.push_back(lines_[i]);
                    break;
                }
            }
        }
        seen_ = lines_.size();
        return out;
    }
    bool loggedSince(std::string_view line) {
        bool found = false;
        for (std::size_t i = seen_; i < lines_.size(); ++i) found = found || lines_[i] == line;
        seen_ = lines_.size();
        return found;
    }

  private:
    std::size_t seen_ = 0;
};

// Touch dispatch: every tap on the picture runs one pass over the touch rule table.
#include <string_view>

#include "game/content/coverage.h"
#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/steps_run.h"
#include "game/exploration/touch_rules.h"
#include "platform/store.h"

namespace {

// Runs the rules of one tap.
class Pass {
  public:
    explicit Pass(Escape1GameScene& scene) : scene_(scene) {}

    void run(pf::Vec2 point) {
        for (const touch::Entry& entry : touch::table()) {
            // Compared afresh for every entry: a continuing leaf that changed the view lets the
            // new view's entry test the same point.
            if (std::string_view(entry.view) != scene_.currentView()) continue;
            for (const touch::Test& test : entry.tests) {
                if (!hit(test.tag, point)) continue;
                coverage::note(coverage::Kind::Test, entry.view, test.tag);
                if (!steps::decide(scene_, test.decision, {test.k, test.tag})) return;
            }
        }
    }

  private:
    bool hit(int tag, pf::Vec2 point) const {
        const pf::Node* child = scene_.getChildByTag(tag);
        return child && child->getBoundingBox().contains(point);
    }

    Escape1GameScene& scene_;
};

}  // namespace

bool Escape1GameScene::onTouchBegan(const pf::Touch& touch) {
    dispatchTouch(convertToNodeSpace(touch.location));
    return true;
}

void Escape1GameScene::onTouchMoved(const pf::Touch& touch) {
    (void)convertToNodeSpace(touch.location);
}

void Escape1GameScene::onTouchEnded(const pf::Touch& touch) {
    (void)convertToNodeSpace(touch.location);
}

void Escape1GameScene::dispatchTouch(pf::Vec2 point) {
    // A tap is one game step: a socket filled (the item out, the flag set, the event run) is
    // saved whole or not at all.
    pf::Store::Transaction step;
    Pass(*this).run(point);
}

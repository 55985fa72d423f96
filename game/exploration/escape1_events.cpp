// The scene's side of the story events: running an event's row, locking and unlocking, the
// fading background and the message layer. The steps themselves are steps_run.cpp.
#include <string>
#include <string_view>

#include "game/content/coverage.h"
#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/events_table.h"
#include "game/exploration/steps_run.h"
#include "game/state/notifications.h"
#include "platform/action.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace {

constexpr float kFadeSeconds = 1.0f;

std::string fullName(std::string_view name) {
    if (name.starts_with(events::kEventPrefix)) return std::string(name);
    return events::kEventPrefix + std::string(name);
}

}  // namespace

bool Escape1GameScene::runEvent(std::string_view name) {
    const std::string full = fullName(name);
    const events::EventRow* row = events::findEvent(full);
    if (!row) {
        pf::log("%s: no such event", full.c_str());
        return false;
    }
    coverage::note(coverage::Kind::Event, row->name);
    // The scene must outlive the steps even if one of them ends it.
    pf::RefPtr<Escape1GameScene> keep(this);
    // The step's item and flag writes are saved together.
    pf::Store::Transaction step;
    steps::runAll(*this, row->steps);
    return true;
}

void Escape1GameScene::lock() {
    makeItemSelectedFrameOff();
    menuButtonAllOff();
    setTouchEnabled(false);
}

void Escape1GameScene::unlock() {
    setTouchEnabled(true);
    returning();
}

void Escape1GameScene::makeFadeOutBackGround(const char* view) {
    if (!view) return;
    if (pf::Sprite* bg = backgroundSprite(view)) {
        bg->setTexture(view);
        bg->setOpacity(0);
        bg->runAction(pf::FadeIn::create(kFadeSeconds));
    }
    currentViewName = internViewName(view);
    coverage::note(coverage::Kind::View, currentViewName);
}

// The step interpreter: what each operation of the step language does on the scene.
#include "game/exploration/steps_run.h"

#include <string>

#include "game/ads/ad_modules.h"
#include "game/app/scene_flow.h"
#include "game/exploration/condition.h"
#include "game/exploration/events_table.h"
#include "game/exploration/frame.h"
#include "game/exploration/navigation_data.h"
#include "game/state/flags.h"
#include "game/state/game_service.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"
#include "platform/action.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace steps {

namespace {

constexpr int kTagBackground = exploration::kBackgroundTag;
constexpr float kFrameInterval = 1.0f;
constexpr float kPlacementSeconds = 1.0f;

pf::Store& store() {
    return pf::Store::get();
}

const FlagReader& flagReader() {
    static const FlagReader reader = [](std::string_view key, bool def) {
        return store().getBool(key, def);
    };
    return reader;
}

// The item box service works on the store alone; a new one per step is all it takes.
GameService& items() {
    return *GameService::create();
}

pf::Vec2 screenCentre() {
    const pf::Size win = pf::Director::get().getWinSize();
    return pf::Vec2(win.width / 2, win.height / 2);
}

std::string fullName(std::string_view name) {
    if (name.starts_with(events::kEventPrefix)) return std::string(name);
    return events::kEventPrefix + std::string(name);
}

// "item4_12b" → "ItemStatusLayerMakeItem4_12b".
std::string popupName(std::string_view key) {
    constexpr std::string_view kItem = "item";
    if (key.starts_with(kItem)) key.remove_prefix(kItem.size());
    return notes::kMakeItemPrefix + std::string(key);
}

void openPopup(exploration::Frame& scene, std::string_view key) {
    scene.openOverlay(exploration::Overlay::ItemPopup);
    pf::NotificationCenter::get().post(popupName(key));
}

std::string itemOf(const Step& step) {
    switch (step.item) {
        case ItemChoice::Chalice:
            return GameService::currentChaliceForm();
        case ItemChoice::Wine:
            return GameService::currentWineForm();
        case ItemChoice::Key:
            break;
    }
    return step.text ? step.text : "";
}

void after(exploration::Frame& scene, float seconds, const char* next) {
    scene.after(seconds, fullName(next), [&scene, next] { scene.runEvent(next); });
}

// go / show / to main view lead to a view, or to a named choice of the navigation table.
const char* target(const Step& step) {
    return step.choice ? namedChoice(step.choice, flagReader()) : step.view;
}

// The current layout out of play, the new picture in.
void switchTo(exploration::Frame& scene, const char* view) {
    scene.hideLayout(scene.currentView());
    scene.setBackground(view);
}

void message(exploration::Frame& scene, int n) {
    store().setInt(keys::kMessageProgress, n);
    scene.openOverlay(exploration::Overlay::Message);
}

// An examination message shown only the first time.
void onceMessage(exploration::Frame& scene, int n) {
    const std::string flag = "message" + std::to_string(n) + "Flag";
    if (!flags::get(flag)) return;
    message(scene, n);
    store().setBool(flag, false);
}

// --- frame animations -----------------------------------------------------------------------

void frameRun(exploration::Frame& scene, const Frame& frame) {
    if (frame.hideFirst) scene.hideLayout(frame.hideFirst);
    if (pf::Sprite* bg = scene.backgroundSprite(frame.picture)) bg->setTexture(frame.picture);
    if (frame.sound) pf::Audio::get().playEffect(frame.sound);
    ++scene.animationStep();
}

void lastRun(exploration::Frame& scene, const Animation& animation) {
    runAll(scene, animation.last);
    scene.animationStep() = 0;
    if (animation.keepViewName) {
        if (pf::Sprite* bg = scene.backgroundSprite(animation.finalView)) {
            bg->setTexture(animation.finalView);
        }
    } else {
        scene.backgroundSprite(animation.finalView);
        scene.setBackground(animation.finalView);
    }
}

void startFrames(exploration::Frame& scene, const Animation& animation) {
    if (scene.animationStep() == 0) scene.animationStep() = 1;
    scene.lock();
    const auto frameCount = static_cast<unsigned>(animation.frames.size());
    // One run per frame and one for the end; each knows its place from the runs before it.
    scene.every(kFrameInterval, frameCount + 1, animation.firstDelay,
                "frames:" + std::string(animation.finalView),
                [&scene, &animation, frameCount, done = 0u]() mutable {
                    if (done < frameCount) {
                        frameRun(scene, animation.frames[done]);
                    } else {
                        lastRun(scene, animation);
                    }
                    ++done;
                });
}

// --- the opening and the wine ----------------------------------------------------------------

void openingFrame(exploration::Frame& scene) {
    for (const events::OpeningFrame& row : events::openingFrames()) {
        if (row.step != scene.animationStep()) continue;
        scene.fadeBackground(row.picture);
        scene.animationStep() = row.nextStep;
        if (row.zoomFrom > 0) {
            if (pf::Node* bg = scene.child(kTagBackground)) {
                bg->setScale(row.zoomFrom);
                bg->runAction(pf::ScaleTo::create(row.zoomSeconds, 1.0f));
            }
        }
        runAll(scene, row.then);
        return;
    }
}

void backgroundHome(exploration::Frame& scene) {
    pf::Node* bg = scene.child(kTagBackground);
    if (!bg) return;
    bg->setScale(1.0f);
    bg->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
    bg->setPosition(screenCentre());
}

// Whatever the chalice held, it ends up holding the wine. The flags are read before anything
// turns, since a turn writes them.
void pourWine(exploration::Frame& scene) {
    const events::WinePour& pour = events::winePour();
    const bool turnFirst = store().getBool(pour.turnedFirst, false);
    const char* held = pour.firstHeld.back();
    for (const char* form : pour.firstHeld) {
        if (store().getBool(form, false)) {
            held = form;
            break;
        }
    }
    if (turnFirst) items().changeItemService(pour.turnedFirst);
    items().changeItemService(held);
    openPopup(scene, pour.popup);
}

}  // namespace

bool decide(exploration::Frame& scene, const std::vector<Branch>& decision,
            const puzzles::Press& press) {
    for (const Branch& b : decision) {
        if (!rules::holds(b.when, rules::storeState(scene.returnView()))) continue;
        bool goesOn = b.continues;
        for (const Step& s : b.steps) goesOn = run(scene, s, press) || goesOn;
        return goesOn;
    }
    return false;
}

void runAll(exploration::Frame& scene, const Steps& list, const puzzles::Press& press) {
    for (const Step& step : list) {
        if (step.op == Op::End) break;
        run(scene, step, press);
    }
}

bool run(exploration::Frame& scene, const Step& step, const puzzles::Press& press) {
    switch (step.op) {
        case Op::End:
            break;
        case Op::Lock:
            scene.lock();
            break;
        case Op::Unlock:
            scene.unlock();
            break;
        case Op::TouchOn:
            scene.setTouch(true);
            break;
        case Op::TouchOff:
            scene.setTouch(false);
            break;
        case Op::Returning:
            scene.returning();
            break;
        case Op::ControlsOn:
            scene.controlsOn();
            break;
        case Op::ControlsOff:
            scene.clearSelection();
            scene.controlsOff();
            break;
        case Op::MainViewArrows:
            scene.mainViewArrows();
            break;
        case Op::ClearSelection:
            scene.clearSelection();
            break;
        case Op::Go: {
            const char* view = target(step);
            switchTo(scene, view);
            scene.closeUpArrows();
            scene.showLayout(view);
            break;
        }
        case Op::ToMainView: {
            const char* view = target(step);
            switchTo(scene, view);
            scene.showLayout(view);
            scene.mainViewArrows();
            break;
        }
        case Op::Show: {
            const char* view = target(step);
            switchTo(scene, view);
            scene.showLayout(view);
            break;
        }
        case Op::View:
            scene.setBackground(step.view);
            scene.showLayout(step.view);
            break;
        case Op::Layout:
            scene.showLayout(step.view);
            break;
        case Op::Hide:
            scene.hideLayout(step.view ? step.view : scene.currentView());
            break;
        case Op::Picture:
            scene.setBackground(step.view);
            break;
        case Op::Fade:
            scene.fadeBackground(step.view);
            break;
        case Op::HideTag:
            if (pf::Node* child = scene.child(step.number)) child->setVisible(false);
            break;
        case Op::SetReturnView:
            scene.setReturnView(step.view);
            break;
        case Op::After:
            after(scene, step.seconds, step.next);
            break;
        case Op::Repeat: {
            const char* next = step.next;
            scene.every(step.seconds, static_cast<unsigned>(step.number), step.delay,
                        fullName(next), [&scene, next] { scene.runEvent(next); });
            break;
        }
        case Op::Event:
            scene.runEvent(step.text);
            break;
        case Op::Gain:
            items().addItemService(step.text);
            openPopup(scene, step.text);
            scene.setTouch(true);
            break;
        case Op::Add:
            items().addItemService(step.text);
            break;
        case Op::Remove:
            items().lostItemService(step.text);
            break;
        case Op::Transform:
            items().changeItemService(step.text);
            break;
        case Op::Popup:
            openPopup(scene, step.text);
            break;
        case Op::Message:
            message(scene, step.number);
            break;
        case Op::OnceMessage:
            onceMessage(scene, step.number);
            break;
        case Op::OpenMessage:
            scene.openOverlay(exploration::Overlay::Message);
            break;
        case Op::StoryScene:
            scene.toStoryScene(step.number, step.keepIconAds);
            break;
        case Op::Sound:
            pf::Audio::get().playEffect(step.text);
            break;
        case Op::StopMusic:
            pf::Audio::get().stopBackgroundMusic();
            break;
        case Op::Log:
            pf::log("%s", step.text);
            break;
        case Op::SetFlag:
            store().setBool(step.text, step.number != 0);
            break;
        case Op::SetInt:
            store().setInt(step.text, step.number);
            break;
        case Op::AnimationStep:
            scene.animationStep() = step.number;
            break;
        case Op::AnimationStart:
            if (scene.animationStep() == 0) scene.animationStep() = 1;
            break;
        case Op::Frames:
            if (step.frames) startFrames(scene, *step.frames);
            break;
        case Op::Place:
            items().lostItemService(itemOf(step));
            store().setBool(step.text2, false);
            scene.lock();
            after(scene, kPlacementSeconds, step.next);
            break;
        case Op::Take:
            items().addItemService(itemOf(step));
            store().setBool(step.text2, true);
            scene.lock();
            after(scene, kPlacementSeconds, step.next);
            break;
        case Op::Decide:
            return decide(scene, step.nested, press);
        case Op::Puzzle:
            switch (step.puzzle) {
                case Puzzle::OpeningFrame:
                    openingFrame(scene);
                    break;
                case Puzzle::BackgroundHome:
                    backgroundHome(scene);
                    break;
                case Puzzle::PourWine:
                    pourWine(scene);
                    break;
                default:
                    puzzles::operate(scene, step, press);
                    break;
            }
            break;
    }
    return false;
}

}  // namespace steps

// The story event interpreter of the exploration scene: runs the steps of a row of the event
// table, the puzzles' answer checks and the opening sequence. The content is events_table.cpp.
#include <span>
#include <string>
#include <string_view>

#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/events_table.h"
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

namespace {

using events::Op;
using events::Step;

constexpr int kTagBackground = Escape1GameScene::kTagBackground;
constexpr int kZBackground = Escape1GameScene::kZBackground;
constexpr float kFadeSeconds = 1.0f;
constexpr float kFrameInterval = 1.0f;
constexpr float kPlacementSeconds = 1.0f;

// Timers of the two checks that judge a press a moment after it.
constexpr char kOrganTimer[] = "makeEscapeEvent404check";
constexpr char kSequenceTimer[] = "makeEscapeEvent424check";

pf::Store& store() {
    return pf::Store::get();
}

pf::Vec2 screenCentre() {
    const pf::Size win = pf::Director::get().getWinSize();
    return pf::Vec2(win.width / 2, win.height / 2);
}

// The background sprite; frame runs make it when the scene has none.
pf::Sprite* background(Escape1GameScene& scene, const char* picture) {
    if (auto* sprite = dynamic_cast<pf::Sprite*>(scene.getChildByTag(kTagBackground))) {
        return sprite;
    }
    pf::Sprite* sprite = pf::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(screenCentre());
    scene.addChild(sprite, kZBackground, kTagBackground);
    return sprite;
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

void openPopup(Escape1GameScene& scene, std::string_view key) {
    scene.makeItemFrame();
    pf::NotificationCenter::get().post(popupName(key));
}

// The item box service works on the store alone; a new one per step is all it takes.
GameService& items() {
    return *GameService::create();
}

std::string itemOf(const Step& step) {
    switch (step.item) {
        case events::ItemChoice::Chalice:
            return GameService::currentChaliceForm();
        case events::ItemChoice::Wine:
            return GameService::currentWineForm();
        case events::ItemChoice::Key:
            break;
    }
    return step.text ? step.text : "";
}

void runSteps(Escape1GameScene& scene, std::span<const Step> steps);

void after(Escape1GameScene& scene, float seconds, const char* next) {
    scene.scheduleOnce([&scene, next] { scene.runEvent(next); }, seconds, fullName(next));
}

// --- frame animations -----------------------------------------------------------------------

void frameRun(Escape1GameScene& scene, const events::Frame& frame) {
    if (frame.hideFirst) scene.hideLayout(frame.hideFirst);
    if (pf::Sprite* bg = background(scene, frame.picture)) bg->setTexture(frame.picture);
    if (frame.sound) pf::Audio::get().playEffect(frame.sound);
    ++scene.animationStep;
}

void lastRun(Escape1GameScene& scene, const events::Animation& animation) {
    runSteps(scene, animation.last);
    scene.animationStep = 0;
    if (animation.keepViewName) {
        if (pf::Sprite* bg = background(scene, animation.finalView)) {
            bg->setTexture(animation.finalView);
        }
    } else {
        background(scene, animation.finalView);
        scene.changeBackGround1(animation.finalView);
    }
}

void startFrames(Escape1GameScene& scene, const events::Animation& animation) {
    if (scene.animationStep == 0) scene.animationStep = 1;
    scene.lock();
    const auto frameCount = static_cast<unsigned>(animation.frames.size());
    // One run per frame and one for the end; each knows its place from the runs before it.
    scene.schedule(
        [&scene, &animation, frameCount, done = 0u](float) mutable {
            if (done < frameCount) {
                frameRun(scene, animation.frames[done]);
            } else {
                lastRun(scene, animation);
            }
            ++done;
        },
        kFrameInterval, frameCount, animation.firstDelay,
        "frames:" + std::string(animation.finalView));
}

// --- the checks -------------------------------------------------------------------------------

void clockCheck(Escape1GameScene& scene) {
    const events::ClockPuzzle& clock = events::clockPuzzle();
    const int stageCount = static_cast<int>(clock.stages.size());
    if (scene.clockStage < 1 || scene.clockStage > stageCount) return;
    const events::ClockStage& stage = clock.stages[scene.clockStage - 1];
    const bool right = scene.clockHour == stage.hour;

    if (scene.clockStage < stageCount) {
        // The first stage starts a new combination; later ones can only keep it right.
        scene.clockSequenceCorrect = (scene.clockStage == 1 || scene.clockSequenceCorrect) && right;
        if (scene.clockSequenceCorrect) pf::log("%s", stage.rightLog);
        scene.clockClockwise = stage.clockwiseAfter;
        ++scene.clockStage;
        scene.clockMoved = 0;
        pf::Audio::get().playEffect(clock.confirmSound);
        return;
    }

    if (right && scene.clockSequenceCorrect) {
        pf::log("%s", stage.rightLog);
        pf::log("正解だよ");
        scene.runEvent(clock.solved);
    } else {
        pf::log("失敗だよ");
        pf::Audio::get().playEffect(clock.confirmSound);
    }
    scene.clockSequenceCorrect = 0;
    scene.clockClockwise = 1;
    scene.clockStage = 0;
    scene.clockMoved = 0;
    if (pf::Node* hand = scene.getChildByTag(clock.handTag)) hand->setRotation(0);
    scene.clockAngle = 0;
    scene.clockHour = 0;
}

// Which organ view is in play, by the flags of the two things done at it.
const char* organView() {
    for (const events::OrganView& row : events::organPuzzle().views) {
        if (store().getBool("event404b", true) != row.event404b) continue;
        if (row.event404b && store().getBool("event404a", true) != row.event404a) continue;
        return row.view;
    }
    return events::organPuzzle().views.back().view;
}

void organJudge(Escape1GameScene& scene) {
    const events::OrganPuzzle& organ = events::organPuzzle();
    const char* view = organView();
    scene.changeBackGround1(view);

    const int notes = static_cast<int>(organ.melody.size());
    const int stage = scene.organStage;
    if (stage >= 1 && stage <= notes && scene.organKey == organ.melody[stage - 1]) {
        if (stage < notes) {
            scene.organKey = 0;
            scene.organStage = stage + 1;
            return;
        }
        if (store().getBool(organ.openFlag, true)) {
            pf::Audio::get().playEffect(organ.sound);
            pf::log("正解だよ");
            // A later visit plays from the first note again.
            scene.organKey = 0;
            scene.organStage = 0;
            scene.hideLayout(view);
            scene.runEvent(organ.solved);
            return;
        }
    }
    pf::log("失敗だよ");
    scene.organKey = 0;
    scene.organStage = 0;
}

void sequenceJudge(Escape1GameScene& scene) {
    const events::SequencePuzzle& lock = events::sequencePuzzle();
    if (pf::Node* pressed = scene.getChildByTag(lock.pressedTagBase + scene.sequenceButton)) {
        pressed->setOpacity(0);
    }
    const int presses = static_cast<int>(lock.buttons.size());
    const int stage = scene.sequenceStage;
    if (stage >= 1 && stage <= presses && scene.sequenceButton == lock.buttons[stage - 1]) {
        if (stage < presses) {
            scene.sequenceButton = 0;
            scene.sequenceStage = stage + 1;
            return;
        }
        pf::log("正解だよ");
        scene.sequenceButton = 0;
        scene.sequenceStage = 0;
        scene.hideLayout(lock.view);
        scene.runEvent(lock.solved);
        return;
    }
    pf::log("失敗だよ");
    scene.sequenceButton = 0;
    scene.sequenceStage = 0;
}

// A press starts the progress and one judgement a moment later; a press while the judgement is
// pending only changes what it will judge.
void pressCheck(Escape1GameScene& scene, int& stage, const char* timer, float delay,
                void (*judge)(Escape1GameScene&)) {
    if (stage == 0) stage = 1;
    if (scene.isScheduled(timer)) return;
    scene.schedule([&scene, judge](float) { judge(scene); }, delay, 0, 0, timer);
}

std::span<const int> counters(const Escape1GameScene& scene, events::Counters which) {
    switch (which) {
        case events::Counters::Riddle1:
            return scene.riddle1;
        case events::Counters::Riddle3:
            return scene.riddle3;
        case events::Counters::Riddle5:
            return scene.riddle5;
        case events::Counters::Riddle6:
            return scene.riddle6;
    }
    return {};
}

void counterCheck(Escape1GameScene& scene, int event) {
    const events::CounterPuzzle* puzzle = events::findCounterPuzzle(event);
    if (!puzzle) return;
    const std::span<const int> values = counters(scene, puzzle->counters);
    if (values.size() != puzzle->required.size()) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != puzzle->required[i]) return;
    }
    runSteps(scene, puzzle->solved);
}

void openingFrame(Escape1GameScene& scene) {
    for (const events::OpeningFrame& row : events::openingFrames()) {
        if (row.step != scene.animationStep) continue;
        scene.makeFadeOutBackGround(row.picture);
        scene.animationStep = row.nextStep;
        if (row.zoomFrom > 0) {
            if (pf::Node* bg = scene.getChildByTag(kTagBackground)) {
                bg->setScale(row.zoomFrom);
                bg->runAction(pf::ScaleTo::create(row.zoomSeconds, 1.0f));
            }
        }
        runSteps(scene, row.then);
        return;
    }
}

void backgroundHome(Escape1GameScene& scene) {
    pf::Node* bg = scene.getChildByTag(kTagBackground);
    if (!bg) return;
    bg->setScale(1.0f);
    bg->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
    bg->setPosition(screenCentre());
}

// Whatever the chalice held, it ends up holding the wine. The flags are read before anything
// turns, since a turn writes them.
void pourWine(Escape1GameScene& scene) {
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

bool holds(const events::Branch& branch) {
    for (const events::FlagTest& test : branch.all) {
        if (test.key && store().getBool(test.key, test.def) != test.is) return false;
    }
    return true;
}

// --- the step forms -------------------------------------------------------------------------

void runStep(Escape1GameScene& scene, const Step& step) {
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
            scene.setTouchEnabled(true);
            break;
        case Op::TouchOff:
            scene.setTouchEnabled(false);
            break;
        case Op::Returning:
            scene.returning();
            break;
        case Op::ControlsOn:
            scene.menuButtonAllOn();
            break;
        case Op::ControlsOff:
            scene.makeItemSelectedFrameOff();
            scene.menuButtonAllOff();
            break;
        case Op::ToMainView:
            scene.menuButtonBottomArrowOff();
            scene.menuButtonArrowOn();
            scene.mainViewFlag = 1;
            break;
        case Op::After:
            after(scene, step.seconds, step.next);
            break;
        case Op::Repeat: {
            const char* next = step.next;
            scene.schedule([&scene, next](float) { scene.runEvent(next); }, step.seconds,
                           static_cast<unsigned>(step.number - 1), step.delay, fullName(next));
            break;
        }
        case Op::Run:
            scene.runEvent(step.next);
            break;
        case Op::Gain:
            items().addItemService(step.text);
            openPopup(scene, step.text);
            scene.setTouchEnabled(true);
            break;
        case Op::Add:
            items().addItemService(step.text);
            break;
        case Op::Turn:
            items().changeItemService(step.text);
            break;
        case Op::Popup:
            openPopup(scene, step.text);
            break;
        case Op::Drop:
            items().lostItemService(step.text);
            break;
        case Op::View:
            scene.changeBackGround1(step.text);
            scene.showLayout(step.text);
            break;
        case Op::Hide:
            scene.hideLayout(step.text);
            break;
        case Op::Layout:
            scene.showLayout(step.text);
            break;
        case Op::Picture:
            scene.changeBackGround1(step.text);
            break;
        case Op::Fade:
            scene.makeFadeOutBackGround(step.text);
            break;
        case Op::HideTag:
            if (pf::Node* child = scene.getChildByTag(step.number)) child->setVisible(false);
            break;
        case Op::Message:
            store().setInt(keys::kMessageProgress, step.number);
            scene.makeMessage1();
            break;
        case Op::OpenMessage:
            scene.makeMessage1();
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
            scene.animationStep = step.number;
            break;
        case Op::AnimationStart:
            if (scene.animationStep == 0) scene.animationStep = 1;
            break;
        case Op::Frames:
            startFrames(scene, *step.frames);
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
        case Op::If:
            runSteps(scene, holds(*step.branch) ? step.branch->then : step.branch->otherwise);
            break;
        case Op::ClockCheck:
            clockCheck(scene);
            break;
        case Op::OrganCheck:
            pressCheck(scene, scene.organStage, kOrganTimer, events::organPuzzle().judgeDelay,
                       &organJudge);
            break;
        case Op::SequenceCheck:
            pressCheck(scene, scene.sequenceStage, kSequenceTimer,
                       events::sequencePuzzle().judgeDelay, &sequenceJudge);
            break;
        case Op::CounterCheck:
            counterCheck(scene, step.number);
            break;
        case Op::OpeningFrame:
            openingFrame(scene);
            break;
        case Op::BackgroundHome:
            backgroundHome(scene);
            break;
        case Op::PourWine:
            pourWine(scene);
            break;
    }
}

void runSteps(Escape1GameScene& scene, std::span<const Step> steps) {
    for (const Step& step : steps) {
        if (step.op == Op::End) break;
        runStep(scene, step);
    }
}

}  // namespace

bool Escape1GameScene::runEvent(std::string_view name) {
    const std::string full = fullName(name);
    const events::EventRow* row = events::findEvent(full);
    if (!row) {
        pf::log("%s is not in this build", full.c_str());
        return false;
    }
    // The scene must outlive the steps even if one of them ends it.
    pf::RefPtr<Escape1GameScene> keep(this);
    runSteps(*this, row->steps);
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
    pf::Sprite* bg = background(*this, view);
    if (bg) {
        bg->setTexture(view);
        bg->setOpacity(0);
        bg->runAction(pf::FadeIn::create(kFadeSeconds));
    }
    currentViewName = internViewName(view);
}

void Escape1GameScene::makeMessage1() {
    setTouchEnabled(true);
    const OverlaySlot& slot = overlaySlot(Overlay::Message);
    if (pf::Node* layer = getChildByTag(slot.tag)) {
        pf::log("2回目だよ");
        layer->setVisible(true);
        pf::NotificationCenter::get().post(notes::kNovelReturnMessage);
        return;
    }
    pf::log("初回だよ");
    if (pf::Layer* layer = makeOverlay(Overlay::Message)) addChild(layer, slot.z, slot.tag);
}

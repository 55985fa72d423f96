// The step interpreter: what each operation of the step language does on the scene.
#include "game/exploration/steps_run.h"

#include <string>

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

// --- the operations --------------------------------------------------------------------------

bool opEnd([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
           const Press&) {
    return false;
}

bool opLock([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    scene.lock();
    return false;
}

bool opUnlock([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    scene.unlock();
    return false;
}

bool opTouchOn([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    scene.setTouch(true);
    return false;
}

bool opTouchOff([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                const Press&) {
    scene.setTouch(false);
    return false;
}

bool opReturning([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                 const Press&) {
    scene.returning();
    return false;
}

bool opControlsOn([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                  const Press&) {
    scene.controlsOn();
    return false;
}

bool opControlsOff([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                   const Press&) {
    scene.clearSelection();
    scene.controlsOff();
    return false;
}

bool opMainViewArrows([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                      const Press&) {
    scene.mainViewArrows();
    return false;
}

bool opClearSelection([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                      const Press&) {
    scene.clearSelection();
    return false;
}

bool opGo([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
          const Press&) {
    const char* view = target(step);
    switchTo(scene, view);
    scene.closeUpArrows();
    scene.showLayout(view);
    return false;
}

bool opToMainView([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                  const Press&) {
    const char* view = target(step);
    switchTo(scene, view);
    scene.showLayout(view);
    scene.mainViewArrows();
    return false;
}

bool opShow([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    const char* view = target(step);
    switchTo(scene, view);
    scene.showLayout(view);
    return false;
}

bool opView([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    scene.setBackground(step.view);
    scene.showLayout(step.view);
    return false;
}

bool opLayout([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    scene.showLayout(step.view);
    return false;
}

bool opHide([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    scene.hideLayout(step.view ? step.view : scene.currentView());
    return false;
}

bool opHideTag([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    if (pf::Node* child = scene.child(step.number)) child->setVisible(false);
    return false;
}

bool opPicture([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    scene.setBackground(step.view);
    return false;
}

bool opFade([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    scene.fadeBackground(step.view);
    return false;
}

bool opSetReturnView([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                     const Press&) {
    scene.setReturnView(step.view);
    return false;
}

bool opAfter([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    after(scene, step.seconds, step.next);
    return false;
}

bool opRepeat([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    const char* next = step.next;
    scene.every(step.seconds, static_cast<unsigned>(step.number), step.delay, fullName(next),
                [&scene, next] { scene.runEvent(next); });
    return false;
}

bool opEvent([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    scene.runEvent(step.text);
    return false;
}

bool opGain([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    items().addItemService(step.text);
    openPopup(scene, step.text);
    scene.setTouch(true);
    return false;
}

bool opAdd([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
           const Press&) {
    items().addItemService(step.text);
    return false;
}

bool opRemove([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    items().lostItemService(step.text);
    return false;
}

bool opTransform([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                 const Press&) {
    items().changeItemService(itemOf(step));
    return false;
}

bool opPopup([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    openPopup(scene, step.text);
    return false;
}

bool opOnceMessage([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                   const Press&) {
    onceMessage(scene, step.number);
    return false;
}

bool opMessage([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    message(scene, step.number);
    return false;
}

bool opOpenMessage([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                   const Press&) {
    scene.openOverlay(exploration::Overlay::Message);
    return false;
}

bool opStoryScene([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                  const Press&) {
    scene.toStoryScene(step.number, step.keepIconAds);
    return false;
}

bool opSound([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    pf::Audio::get().playEffect(step.text);
    return false;
}

bool opStopMusic([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                 const Press&) {
    pf::Audio::get().stopBackgroundMusic();
    return false;
}

bool opLog([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
           const Press&) {
    pf::log("%s", step.text);
    return false;
}

bool opAnimationStep([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                     const Press&) {
    scene.animationStep() = step.number;
    return false;
}

bool opAnimationStart([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                      const Press&) {
    if (scene.animationStep() == 0) scene.animationStep() = 1;
    return false;
}

bool opFrames([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    if (step.frames) startFrames(scene, *step.frames);
    return false;
}

bool opPlace([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    items().lostItemService(itemOf(step));
    store().setBool(step.text2, false);
    scene.lock();
    after(scene, kPlacementSeconds, step.next);
    return false;
}

bool opTake([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    items().addItemService(itemOf(step));
    store().setBool(step.text2, true);
    scene.lock();
    after(scene, kPlacementSeconds, step.next);
    return false;
}

bool opSetFlag([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    store().setBool(step.text, step.number != 0);
    return false;
}

bool opSetInt([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    store().setInt(step.text, step.number);
    return false;
}

bool opDecide(exploration::Frame& scene, const Step& step, const Press& press) {
    return decide(scene, step.nested, press);
}

bool opPuzzle(exploration::Frame& scene, const Step& step, const Press& press) {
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
    return false;
}

// The language: every operation with its words, what follows them and its handler. The reader
// tries the rows in order; the interpreter runs a step by its operation's handler.
const Operation kOperations[] = {
    {"lock", Op::Lock, Arg::None, Puzzle::OrganKey, &opLock},
    {"unlock", Op::Unlock, Arg::None, Puzzle::OrganKey, &opUnlock},
    {"touch on", Op::TouchOn, Arg::None, Puzzle::OrganKey, &opTouchOn},
    {"touch off", Op::TouchOff, Arg::None, Puzzle::OrganKey, &opTouchOff},
    {"returning", Op::Returning, Arg::None, Puzzle::OrganKey, &opReturning},
    {"controls on", Op::ControlsOn, Arg::None, Puzzle::OrganKey, &opControlsOn},
    {"controls off", Op::ControlsOff, Arg::None, Puzzle::OrganKey, &opControlsOff},
    {"main view arrows", Op::MainViewArrows, Arg::None, Puzzle::OrganKey, &opMainViewArrows},
    {"clear selection", Op::ClearSelection, Arg::None, Puzzle::OrganKey, &opClearSelection},
    {"go ", Op::Go, Arg::Target, Puzzle::OrganKey, &opGo},
    {"to main view ", Op::ToMainView, Arg::Target, Puzzle::OrganKey, &opToMainView},
    {"show ", Op::Show, Arg::Target, Puzzle::OrganKey, &opShow},
    {"view ", Op::View, Arg::View, Puzzle::OrganKey, &opView},
    {"layout ", Op::Layout, Arg::View, Puzzle::OrganKey, &opLayout},
    {"hide tag ", Op::HideTag, Arg::Number, Puzzle::OrganKey, &opHideTag},
    {"hide", Op::Hide, Arg::OptView, Puzzle::OrganKey, &opHide},
    {"picture ", Op::Picture, Arg::Picture, Puzzle::OrganKey, &opPicture},
    {"fade ", Op::Fade, Arg::Picture, Puzzle::OrganKey, &opFade},
    {"return view := ", Op::SetReturnView, Arg::View, Puzzle::OrganKey, &opSetReturnView},
    {"after ", Op::After, Arg::After, Puzzle::OrganKey, &opAfter},
    {"repeat ", Op::Repeat, Arg::Repeat, Puzzle::OrganKey, &opRepeat},
    {"event ", Op::Event, Arg::Event, Puzzle::OrganKey, &opEvent},
    {"gain ", Op::Gain, Arg::Item, Puzzle::OrganKey, &opGain},
    {"add ", Op::Add, Arg::Item, Puzzle::OrganKey, &opAdd},
    {"remove ", Op::Remove, Arg::Item, Puzzle::OrganKey, &opRemove},
    {"transform ", Op::Transform, Arg::Item, Puzzle::OrganKey, &opTransform},
    {"popup ", Op::Popup, Arg::Item, Puzzle::OrganKey, &opPopup},
    {"once message ", Op::OnceMessage, Arg::Number, Puzzle::OrganKey, &opOnceMessage},
    {"message ", Op::Message, Arg::Number, Puzzle::OrganKey, &opMessage},
    {"open message", Op::OpenMessage, Arg::None, Puzzle::OrganKey, &opOpenMessage},
    {"story scene ", Op::StoryScene, Arg::Story, Puzzle::OrganKey, &opStoryScene},
    {"sound ", Op::Sound, Arg::Sound, Puzzle::OrganKey, &opSound},
    {"stop music", Op::StopMusic, Arg::None, Puzzle::OrganKey, &opStopMusic},
    {"log ", Op::Log, Arg::Text, Puzzle::OrganKey, &opLog},
    {"animation step := ", Op::AnimationStep, Arg::Number, Puzzle::OrganKey, &opAnimationStep},
    {"animation start", Op::AnimationStart, Arg::None, Puzzle::OrganKey, &opAnimationStart},
    {"frames ", Op::Frames, Arg::Frames, Puzzle::OrganKey, &opFrames},
    {"place ", Op::Place, Arg::Placement, Puzzle::OrganKey, &opPlace},
    {"take ", Op::Take, Arg::Placement, Puzzle::OrganKey, &opTake},
    {"organ key", Op::Puzzle, Arg::None, Puzzle::OrganKey, &opPuzzle},
    {"counter check ", Op::Puzzle, Arg::Number, Puzzle::CounterCheck, &opPuzzle},
    {"counter ", Op::Puzzle, Arg::Counter, Puzzle::CounterButton, &opPuzzle},
    {"sequence button", Op::Puzzle, Arg::None, Puzzle::SequenceButton, &opPuzzle},
    {"socket 5", Op::Puzzle, Arg::None, Puzzle::Socket5, &opPuzzle},
    {"socket", Op::Puzzle, Arg::None, Puzzle::Socket, &opPuzzle},
    {"clock turn", Op::Puzzle, Arg::None, Puzzle::ClockTurn, &opPuzzle},
    {"chalice", Op::Puzzle, Arg::None, Puzzle::Chalice, &opPuzzle},
    {"clock check", Op::Puzzle, Arg::None, Puzzle::ClockCheck, &opPuzzle},
    {"organ check", Op::Puzzle, Arg::None, Puzzle::OrganCheck, &opPuzzle},
    {"sequence check", Op::Puzzle, Arg::None, Puzzle::SequenceCheck, &opPuzzle},
    {"opening frame", Op::Puzzle, Arg::None, Puzzle::OpeningFrame, &opPuzzle},
    {"background home", Op::Puzzle, Arg::None, Puzzle::BackgroundHome, &opPuzzle},
    {"pour wine", Op::Puzzle, Arg::None, Puzzle::PourWine, &opPuzzle},
    {":=", Op::SetFlag, Arg::Assign, Puzzle::OrganKey, &opSetFlag},
    {":=", Op::SetInt, Arg::Assign, Puzzle::OrganKey, &opSetInt},
    {"(", Op::Decide, Arg::Nested, Puzzle::OrganKey, &opDecide},
    {"", Op::End, Arg::None, Puzzle::OrganKey, &opEnd},
};

// The handler of each operation, found once from the table.
struct Handlers {
    bool (*byOp[static_cast<int>(Op::Puzzle) + 1])(exploration::Frame&, const Step&,
                                                   const Press&) = {};
    Handlers() {
        for (const Operation& o : kOperations) {
            auto& slot = byOp[static_cast<int>(o.op)];
            if (!slot) slot = o.run;
        }
    }
};

}  // namespace

std::span<const Operation> operations() {
    return kOperations;
}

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
    static const Handlers handlers;
    const auto handler = handlers.byOp[static_cast<int>(step.op)];
    return handler ? handler(scene, step, press) : false;
}

}  // namespace steps

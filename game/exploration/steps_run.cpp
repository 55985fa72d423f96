// The step interpreter: what each operation of the step language does on the scene.
#include "game/exploration/steps_run.h"

#include <string>

#include "game/content/condition.h"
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

// The tag under which backgroundHome and the zoom step look the background node up among the
// scene's children.
constexpr int kTagBackground = exploration::kBackgroundTag;
// Every frame animation shares this interval; only the delay before the first run differs between
// animations.
constexpr float kFrameInterval = 1.0f;
// How long place and take keep the scene locked before the event they name is run.
constexpr float kPlacementSeconds = 1.0f;

// Reads and writes of saved values in this interpreter go through this one store, apart from
// onceMessage, which reads its flag with flags::get.
pf::Store& store() {
    return pf::Store::get();
}

// The reader is built on the first call and shared after that. It holds no values itself: each
// lookup asks the store again, so a choice made through it follows the flags as they stand at that
// moment.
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

// Names with and without the prefix both end up with it exactly once, so a row may write either.
// The result serves as the name of a timer; runEvent is given the name as the row wrote it.
std::string fullName(std::string_view name) {
    if (name.starts_with(events::kEventPrefix)) return std::string(name);
    return events::kEventPrefix + std::string(name);
}

// "item4_12b" → "ItemStatusLayerMakeItem4_12b".
std::string popupName(std::string_view key) {
    constexpr std::string_view kItem = "item";
    // A key that does not begin with "item" keeps its whole text after the prefix, so the forms of
    // the chalice or the wine can be passed here too.
    if (key.starts_with(kItem)) key.remove_prefix(kItem.size());
    return notes::kMakeItemPrefix + std::string(key);
}

// The overlay is opened without being told the item. The item travels only in the name of the
// notification posted afterwards, so the opening has to stay first.
void openPopup(exploration::Frame& scene, std::string_view key) {
    scene.openOverlay(exploration::Overlay::ItemPopup);
    pf::NotificationCenter::get().post(popupName(key));
}

// Chalice and wine are looked up when the step runs, so one row serves whichever form is current.
// Two calls may therefore give different names if the form changes between them.
std::string itemOf(const Step& step) {
    switch (step.item) {
        case ItemChoice::Chalice:
            return GameService::currentChaliceForm();
        case ItemChoice::Wine:
            return GameService::currentWineForm();
        case ItemChoice::Key:
            break;
    }
    // A missing text becomes an empty name, since a std::string must not be built from a null
    // pointer.
    return step.text ? step.text : "";
}

// Only the pointer `next` is captured, not its characters, so the text must outlive the delay; the
// names held by the step tables are meant for this. The scene is captured by reference and must
// still exist when the timer fires.
void after(exploration::Frame& scene, float seconds, const char* next) {
    scene.after(seconds, fullName(next), [&scene, next] { scene.runEvent(next); });
}

// go / show / to main view lead to a view, or to a named choice of the navigation table.
const char* target(const Step& step) {
    // A named choice is decided afresh from the flags on each call. Callers that need the view
    // more than once keep the result, so that the picture and the layout cannot come from
    // different answers.
    return step.choice ? namedChoice(step.choice, flagReader()) : step.view;
}

// The current layout out of play, the new picture in.
void switchTo(exploration::Frame& scene, const char* view) {
    // currentView() is read before the picture changes, so it is the outgoing view whose layout is
    // hidden. In the reverse order the call could name the new view instead.
    scene.hideLayout(scene.currentView());
    scene.changeBackGround1(view);
}

// openOverlay receives only the kind of overlay, so the message number is passed through the store
// and must be written before the overlay opens.
void message(exploration::Frame& scene, int n) {
    store().setInt(keys::kMessageProgress, n);
    scene.openOverlay(exploration::Overlay::Message);
}

// An examination message shown only the first time.
void onceMessage(exploration::Frame& scene, int n) {
    // For n = 12 the key is "message12Flag". True means the message is still to be shown; after
    // showing it the flag is set to false, and later calls return at the test below.
    const std::string flag = "message" + std::to_string(n) + "Flag";
    if (!flags::get(flag)) return;
    message(scene, n);
    store().setBool(flag, false);
}

// --- frame animations -----------------------------------------------------------------------

void frameRun(exploration::Frame& scene, const Frame& frame) {
    if (frame.hideFirst) scene.hideLayout(frame.hideFirst);
    // Only the sprite's texture is replaced here, without changeBackGround1, the call that view
    // changes use. When no sprite is returned the picture is skipped, but the sound and the step
    // count still go ahead.
    if (pf::Sprite* bg = scene.backgroundSprite(frame.picture)) bg->setTexture(frame.picture);
    if (frame.sound) pf::Audio::get().playEffect(frame.sound);
    // decide passes this counter to its conditions, so rules can tell how far the animation has
    // come.
    ++scene.animationStep();
}

// The closing steps run before the counter is cleared, so their conditions can still test it. An
// animation of three frames that began at 1 reaches 4 here, unless another step changed it;
// afterwards 0 stands for no animation again.
void lastRun(exploration::Frame& scene, const Animation& animation) {
    runAll(scene, animation.last);
    scene.animationStep() = 0;
    // With keepViewName the last picture is only a texture swap, as for a frame. Otherwise the
    // change goes through changeBackGround1, like a step that moves to another view.
    if (animation.keepViewName) {
        if (pf::Sprite* bg = scene.backgroundSprite(animation.finalView)) {
            bg->setTexture(animation.finalView);
        }
    } else {
        scene.backgroundSprite(animation.finalView);
        scene.changeBackGround1(animation.finalView);
    }
}

void startFrames(exploration::Frame& scene, const Animation& animation) {
    // A count that is already set is kept, so an "animation step := 5" placed before the frames
    // makes them count on from 5 rather than from 1.
    if (scene.animationStep() == 0) scene.animationStep() = 1;
    // Neither frameRun nor lastRun calls unlock itself. The release is left to the animation's
    // closing steps or to an event they lead to; a row without one can leave the scene locked.
    scene.lock();
    // Two frames give three runs: done = 0 and 1 show frames, and done = 2 calls lastRun. With no
    // frames the single run goes straight to lastRun.
    const auto frameCount = static_cast<unsigned>(animation.frames.size());
    // One run per frame and one for the end; each knows its place from the runs before it.
    scene.every(kFrameInterval, frameCount + 1, animation.firstDelay,
                "frames:" + std::string(animation.finalView),
                [&scene, &animation, frameCount, done = 0u]() mutable {
                    // `done` lives in the callback, apart from the scene's animation counter, so a
                    // counter started at another number does not change which frame is shown. The
                    // animation itself is captured by reference and has to outlive the timer.
                    if (done < frameCount) {
                        frameRun(scene, animation.frames[done]);
                    } else {
                        lastRun(scene, animation);
                    }
                    ++done;
                });
}

// --- the background ----------------------------------------------------------------------

void backgroundHome(exploration::Frame& scene) {
    // Undoes whatever scale, anchor and position the background was given. Anchor and position
    // belong together: with the anchor at (0.5, 0.5) the position names the middle of the picture,
    // so the screen's centre is the right place for it.
    pf::Node* bg = scene.child(kTagBackground);
    if (!bg) return;
    bg->setScale(1.0f);
    bg->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
    bg->setPosition(screenCentre());
}

// --- the operations --------------------------------------------------------------------------

bool opEnd([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
           const Press&) {
    // A handler's result says whether a touch pass may go on, and a plain operation answers false.
    // This one does nothing by itself: it is runAll that stops at an End step, before calling it.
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
    scene.setTouchEnabled(true);
    return false;
}

bool opTouchOff([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                const Press&) {
    scene.setTouchEnabled(false);
    return false;
}

bool opReturning([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                 const Press&) {
    scene.returning();
    return false;
}

bool opControlsOn([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                  const Press&) {
    scene.menuButtonAllOn();
    return false;
}

bool opControlsOff([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                   const Press&) {
    // The frame around the selected item goes as well as the buttons; the "controls on" step does
    // not put a selection back.
    scene.makeItemSelectedFrameOff();
    scene.menuButtonAllOff();
    return false;
}

bool opMainViewArrows([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                      const Press&) {
    scene.mainViewArrows();
    return false;
}

bool opCloseUpArrows([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                     const Press&) {
    scene.closeUpArrows();
    return false;
}

bool opClearSelection([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                      const Press&) {
    scene.makeItemSelectedFrameOff();
    return false;
}

bool opGo([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
          const Press&) {
    // The target is settled once, so the picture and the layout belong to the same view even if a
    // flag the choice depends on changes on the way.
    const char* view = target(step);
    switchTo(scene, view);
    scene.closeUpArrows();
    scene.showLayout(view);
    return false;
}

bool opToMainView([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                  const Press&) {
    // Here the arrows are set after the layout is shown, whereas go sets them before it.
    const char* view = target(step);
    switchTo(scene, view);
    scene.showLayout(view);
    scene.mainViewArrows();
    return false;
}

bool opShow([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    // The same move as go, but the arrows stay as they were.
    const char* view = target(step);
    switchTo(scene, view);
    scene.showLayout(view);
    return false;
}

bool opView([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    // Unlike show, this does not hide the layout of the view being left. A row that needs it gone
    // has to hide it first, while currentView() still names it.
    scene.changeBackGround1(step.view);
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
    // Without a view named in the row, the layout of the current view is hidden.
    scene.hideLayout(step.view ? step.view : scene.currentView());
    return false;
}

bool opHideTag([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    // The node is hidden, not removed, so its tag still finds it later. A tag with no node is
    // passed over.
    if (pf::Node* child = scene.child(step.number)) child->setVisible(false);
    return false;
}

bool opLightTag([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                const Press&) {
    // 255 is full opacity. Visibility is a separate property, so a node hidden by "hide tag" does
    // not reappear through this step.
    if (pf::Node* child = scene.child(step.number)) child->setOpacity(255);
    return false;
}

bool opZoom([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    if (pf::Node* bg = scene.child(kTagBackground)) {
        // For this operation `delay` holds the starting scale, not a time. With delay 2 and
        // seconds 3 the picture jumps to double size and shrinks to its normal size over three
        // seconds, while the steps after this one run at once.
        bg->setScale(step.delay);
        bg->runAction(pf::ScaleTo::create(step.seconds, 1.0f));
    }
    return false;
}

bool opBackgroundHome([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                      const Press&) {
    backgroundHome(scene);
    return false;
}

bool opPicture([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    // Only the picture changes: no layout is hidden or shown, and the arrows are not touched.
    scene.changeBackGround1(target(step));
    return false;
}

bool opFade([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    scene.makeFadeOutBackGround(step.view);
    return false;
}

bool opSetReturnView([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                     const Press&) {
    // The return view is also part of the state decide tests, so a later condition in the same row
    // already sees the new value.
    scene.setReturnView(step.view);
    return false;
}

bool opAfter([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    // Nothing waits here: the rest of the row runs first and the event comes later. It is started
    // by name alone, without the press that this step was answering.
    after(scene, step.seconds, step.next);
    return false;
}

bool opRepeat([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    // The pointer is copied so that the callback does not hold on to the step itself.
    const char* next = step.next;
    // `number` is the count of runs, `seconds` the time between them and `delay` the wait before
    // the first. The count is cast to unsigned, so it must not be negative: -1 would become a huge
    // number.
    scene.every(step.seconds, static_cast<unsigned>(step.number), step.delay, fullName(next),
                [&scene, next] { scene.runEvent(next); });
    return false;
}

bool opEvent([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    // The event is run inside this call, before the next step of the row, in contrast to after and
    // repeat, which put it on a timer.
    scene.runEvent(step.text);
    return false;
}

bool opGain([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    // The name is resolved once and kept. Adding a chalice or wine could alter what the current
    // form is, and the popup must show the same item that was put in the box.
    const std::string item = itemOf(step);
    items().addItemService(item);
    openPopup(scene, item);
    // Gain turns touch input on as its last act; add and popup, used separately, leave it as it
    // is.
    scene.setTouchEnabled(true);
    return false;
}

bool opAdd([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
           const Press&) {
    items().addItemService(itemOf(step));
    return false;
}

bool opRemove([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    items().lostItemService(itemOf(step));
    return false;
}

bool opTransform([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
                 const Press&) {
    items().changeItemService(itemOf(step));
    return false;
}

bool opPopup([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    openPopup(scene, itemOf(step));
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
    // The number is not set here, so the overlay finds whichever message number was stored last.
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
    // The text is passed as an argument and not as the format, so a percent sign in a row is
    // printed as it stands.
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
    // Moves the counter only from 0 to 1, so repeating the step during an animation does not send
    // it back to the start.
    if (scene.animationStep() == 0) scene.animationStep() = 1;
    return false;
}

bool opFrames([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    // Rows outside the event table name their frames; the event table's own are linked.
    const Animation* frames = step.frames ? step.frames : events::findFrames(step.text);
    // When no animation is found nothing is started, and the scene is not locked either, since the
    // lock is taken inside startFrames.
    if (frames) startFrames(scene, *frames);
    return false;
}

bool opPlace([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
             const Press&) {
    // The item leaves the box and the flag named by text2 becomes false at once; what follows
    // waits for the delayed event. That event, or one after it, has to unlock the scene, as this
    // step only locks it.
    items().lostItemService(itemOf(step));
    store().setBool(step.text2, false);
    scene.lock();
    after(scene, kPlacementSeconds, step.next);
    return false;
}

bool opTake([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
            const Press&) {
    // The reverse of place: the item comes back and the flag becomes true, so placing and then
    // taking with the same item and flag restores both.
    items().addItemService(itemOf(step));
    store().setBool(step.text2, true);
    scene.lock();
    after(scene, kPlacementSeconds, step.next);
    return false;
}

bool opSetFlag([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
               const Press&) {
    // Zero stores false and every other number true.
    store().setBool(step.text, step.number != 0);
    return false;
}

bool opSetInt([[maybe_unused]] exploration::Frame& scene, [[maybe_unused]] const Step& step,
              const Press&) {
    store().setInt(step.text, step.number);
    return false;
}

bool opDecide(exploration::Frame& scene, const Step& step, const Press& press) {
    // The one handler that can answer true: it passes on what the chosen branch decided, through
    // any depth of nested decisions.
    return decide(scene, step.nested, press);
}

bool opPuzzle(exploration::Frame& scene, const Step& step, const Press& press) {
    // The puzzle operations share this handler. The press is handed on because a key, counter or
    // socket step may need to know which hotspot was touched.
    puzzles::operate(scene, step, press);
    return false;
}

// The language: every operation with its words, what follows them and its handler. The reader
// tries the rows in order; the interpreter runs a step by its operation's handler.
const Operation kOperations[] = {
    {"lock", Op::Lock, Arg::None, &opLock},
    {"unlock", Op::Unlock, Arg::None, &opUnlock},
    {"touch on", Op::TouchOn, Arg::None, &opTouchOn},
    {"touch off", Op::TouchOff, Arg::None, &opTouchOff},
    {"returning", Op::Returning, Arg::None, &opReturning},
    {"controls on", Op::ControlsOn, Arg::None, &opControlsOn},
    {"controls off", Op::ControlsOff, Arg::None, &opControlsOff},
    {"main view arrows", Op::MainViewArrows, Arg::None, &opMainViewArrows},
    {"close-up arrows", Op::CloseUpArrows, Arg::None, &opCloseUpArrows},
    {"clear selection", Op::ClearSelection, Arg::None, &opClearSelection},
    {"go ", Op::Go, Arg::Target, &opGo},
    {"to main view ", Op::ToMainView, Arg::Target, &opToMainView},
    {"show ", Op::Show, Arg::Target, &opShow},
    {"view ", Op::View, Arg::View, &opView},
    {"layout ", Op::Layout, Arg::View, &opLayout},
    {"hide tag ", Op::HideTag, Arg::Number, &opHideTag},
    {"hide", Op::Hide, Arg::OptView, &opHide},
    {"light tag ", Op::LightTag, Arg::Number, &opLightTag},
    {"picture ", Op::Picture, Arg::Picture, &opPicture},
    {"fade ", Op::Fade, Arg::Picture, &opFade},
    {"zoom ", Op::Zoom, Arg::Zoom, &opZoom},
    {"background home", Op::BackgroundHome, Arg::None, &opBackgroundHome},
    {"return view := ", Op::SetReturnView, Arg::View, &opSetReturnView},
    {"after ", Op::After, Arg::After, &opAfter},
    {"repeat ", Op::Repeat, Arg::Repeat, &opRepeat},
    {"event ", Op::Event, Arg::Event, &opEvent},
    {"gain ", Op::Gain, Arg::Item, &opGain},
    {"add ", Op::Add, Arg::Item, &opAdd},
    {"remove ", Op::Remove, Arg::Item, &opRemove},
    {"transform ", Op::Transform, Arg::Item, &opTransform},
    {"popup ", Op::Popup, Arg::Item, &opPopup},
    {"once message ", Op::OnceMessage, Arg::Number, &opOnceMessage},
    {"message ", Op::Message, Arg::Number, &opMessage},
    {"open message", Op::OpenMessage, Arg::None, &opOpenMessage},
    {"story scene ", Op::StoryScene, Arg::Story, &opStoryScene},
    {"sound ", Op::Sound, Arg::Sound, &opSound},
    {"stop music", Op::StopMusic, Arg::None, &opStopMusic},
    {"log ", Op::Log, Arg::Text, &opLog},
    {"animation step := ", Op::AnimationStep, Arg::Number, &opAnimationStep},
    {"animation start", Op::AnimationStart, Arg::None, &opAnimationStart},
    {"frames ", Op::Frames, Arg::Frames, &opFrames},
    {"place ", Op::Place, Arg::Placement, &opPlace},
    {"take ", Op::Take, Arg::Placement, &opTake},
    {"key ", Op::Puzzle, Arg::Puzzle, &opPuzzle, Puzzle::Key},
    {"counter ", Op::Puzzle, Arg::Puzzle, &opPuzzle, Puzzle::Counter},
    {"socket ", Op::Puzzle, Arg::Puzzle, &opPuzzle, Puzzle::Socket},
    {"turn ", Op::Puzzle, Arg::Puzzle, &opPuzzle, Puzzle::Turn},
    {"judge ", Op::Puzzle, Arg::Puzzle, &opPuzzle, Puzzle::Judge},
    {":=", Op::SetFlag, Arg::Assign, &opSetFlag},
    {":=", Op::SetInt, Arg::Assign, &opSetInt},
    {"(", Op::Decide, Arg::Nested, &opDecide},
    {"", Op::End, Arg::None, &opEnd},
};

// The handler of each operation, found once from the table.
struct Handlers {
    // Indexed by the operation's numeric value, so Op::Puzzle has to stay the highest one in use;
    // an operation added after it would fall outside the array. The slots begin as null, which run
    // treats as nothing to do.
    bool (*byOp[static_cast<int>(Op::Puzzle) + 1])(exploration::Frame&, const Step&,
                                                   const Press&) = {};
    Handlers() {
        for (const Operation& o : kOperations) {
            auto& slot = byOp[static_cast<int>(o.op)];
            // The first row of an operation fills its slot. The five puzzle rows share Op::Puzzle
            // and the same handler, so the later ones change nothing.
            if (!slot) slot = o.run;
        }
    }
};

}  // namespace

// The row order matters to whoever reads the words: "hide tag " stands before "hide", which begins
// the same way, and the row with empty words comes last. Keep both when adding an operation.
std::span<const Operation> operations() {
    return kOperations;
}

bool decide(exploration::Frame& scene, const std::vector<Branch>& decision,
            const puzzles::Press& press) {
    for (const Branch& b : decision) {
        // Conditions are tested from the top against the present state, and only until one holds.
        // If the second of three branches holds, the third is never tested, even if the second
        // one's steps make its condition true.
        if (!rules::holds(b.when, flags::storeState(scene.returnView(), scene.animationStep()))) {
            continue;
        }
        bool goesOn = b.continues;
        // run stands on the left of || on purpose: with the operands swapped, a goesOn that is
        // already true would skip the remaining steps. An answer of true, from the leaf or from a
        // nested decision, is never taken back. An End step does not stop this loop, as it does in
        // runAll.
        for (const Step& s : b.steps) goesOn = run(scene, s, press) || goesOn;
        return goesOn;
    }
    return false;
}

void runAll(exploration::Frame& scene, const Steps& list, const puzzles::Press& press) {
    for (const Step& step : list) {
        // End closes the list, so steps after it are not run.
        if (step.op == Op::End) break;
        // The answer is dropped: a decision in such a list picks its steps, but its wish to let a
        // touch pass go on reaches nobody.
        run(scene, step, press);
    }
}

bool run(exploration::Frame& scene, const Step& step, const puzzles::Press& press) {
    // Built on the first call and finished before any handler runs, so the nested calls made
    // through decide find it complete.
    static const Handlers handlers;
    const auto handler = handlers.byOp[static_cast<int>(step.op)];
    // An operation without a row in the table does nothing and does not let the pass go on.
    return handler ? handler(scene, step, press) : false;
}

}  // namespace steps

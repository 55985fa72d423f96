// Each puzzle's press and check, beside its answer.
#include "game/exploration/puzzles.h"

#include <algorithm>
#include <string>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/exploration/events_table.h"
#include "game/exploration/frame.h"
#include "game/exploration/steps_run.h"
#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"
#include "game/state/flags.h"
#include "game/state/game_service.h"
#include "game/state/keys.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace puzzles {

namespace {

constexpr std::string_view kOrganSounds[] = {
    "se_riddle107_1.mp3",  "se_riddle107_2.mp3",  "se_riddle107_3.mp3",  "se_riddle107_4.mp3",
    "se_riddle107_5.mp3",  "se_riddle107_6.mp3",  "se_riddle107_7.mp3",  "se_riddle107_8.mp3",
    "se_riddle107_1a.mp3", "se_riddle107_2a.mp3", "se_riddle107_4a.mp3", "se_riddle107_5a.mp3"};

constexpr CounterLock kCounterLocks[] = {
    {"riddle1", "bg4-2-2a-2a-1.png", 103, 3, 2, "riddle1button", "405"},
    {"riddle5", "bg4-2-4a-3a-1.png", 116, 4, 3, "riddle5button", "433"},
    {"riddle6", "bg4-5f-1a-2a.png", 181, 6, 19, "riddle6button", "438"},
    {"riddle3", "bg4-6-2a.png", 192, 5, 9, "riddle3button", "416"},
};

constexpr Socket kSockets[] = {
    {"item4_1", "event411button1", "411"},   {"item4_8", "event411button2", "411"},
    {"item4_13", "event411button3", "411"},  {"item4_6", "event411button4", "411"},
    {"item4_16", "event411button5", "411b"},
};

// 6 clockwise, 9 counter-clockwise, 3 clockwise, each confirmed.
constexpr ClockStage kClockStages[] = {
    {6, false, "OK1"},
    {9, true, "OK2"},
    {3, true, "OK3"},
};
constexpr ClockPuzzle kClock{"bg4-3-3a-2a-1a.png", kClockStages, kClockHandTag, "se_riddle109.mp3",
                             "402a"};

constexpr int kMelody[] = {1, 3, 5, 3, 5, 6, 6};
constexpr OrganView kOrganViews[] = {
    {true, true, "bg4-1-2a-1a-1a.png"},
    {true, false, "bg4-1-2a-1a-1b.png"},
    {false, false, "bg4-1-2a-1a-2a.png"},
};
constexpr OrganPuzzle kOrgan{kMelody, kOrganViews, "event404c", "se_riddle109.mp3",
                             "404f",  0.3f,        "404"};

constexpr int kButtons[] = {1, 4, 2, 5};
constexpr const char* kHammers[] = {"item4_12", "item4_12b"};
constexpr SequencePuzzle kSequence{
    kButtons, kSequencePressedTagBase, "bg4-5a-1b.png", "424a", 0.3f, "424", kHammers};

constexpr ChalicePuzzle kChalice{"item4_20", "item4_3d", "447"};

// Timers of the two checks that judge a press a moment after it.
constexpr char kOrganTimer[] = "makeEscapeEvent404check";
constexpr char kSequenceTimer[] = "makeEscapeEvent424check";

pf::Store& store() {
    return pf::Store::get();
}

std::string selectedItem() {
    return store().getString(keys::kSelectItem, keys::kNoSelection);
}

GameService& items() {
    return *GameService::create();
}

pf::Sprite* sprite(exploration::Frame& scene, int tag) {
    return dynamic_cast<pf::Sprite*>(scene.child(tag));
}

// The current view's name without ".png", for the key pictures.
std::string_view stem(const char* view) {
    std::string_view s(view);
    if (s.ends_with(".png")) s.remove_suffix(4);
    return s;
}

// --- the organ ---------------------------------------------------------------------------

void organKey(exploration::Frame& scene, int k) {
    scene.puzzles().organ.key = k;
    const std::string picture =
        std::string(stem(scene.currentView())) + "button" + std::to_string(k) + ".png";
    scene.setBackground(internViewName(picture));
    pf::Audio::get().playEffect(organKeySound(k));
    scene.closeUpArrows();
    scene.runEvent(organPuzzle().check);
}

// Which organ view is in play, by the flags of the two things done at it.
const char* organView() {
    for (const OrganView& row : organPuzzle().views) {
        if (flags::get("event404b") != row.event404b) continue;
        if (row.event404b && flags::get("event404a") != row.event404a) continue;
        return row.view;
    }
    return organPuzzle().views.back().view;
}

void organJudge(exploration::Frame& scene) {
    const OrganPuzzle& answer = organPuzzle();
    Organ& organ = scene.puzzles().organ;
    const char* view = organView();
    scene.setBackground(view);

    const int notes = static_cast<int>(answer.melody.size());
    const int stage = organ.stage;
    if (stage >= 1 && stage <= notes && organ.key == answer.melody[stage - 1]) {
        if (stage < notes) {
            organ.key = 0;
            organ.stage = stage + 1;
            return;
        }
        if (flags::get(answer.openFlag)) {
            pf::Audio::get().playEffect(answer.sound);
            pf::log("正解だよ");
            // A later visit plays from the first note again.
            organ.key = 0;
            organ.stage = 0;
            scene.hideLayout(view);
            scene.runEvent(answer.solved);
            return;
        }
    }
    pf::log("失敗だよ");
    organ.key = 0;
    organ.stage = 0;
}

// --- the five-button lock ------------------------------------------------------------------

void sequenceButton(exploration::Frame& scene, int k, int tag) {
    const std::string selected = selectedItem();
    const std::span<const char* const> tools = sequencePuzzle().tools;
    if (std::find(tools.begin(), tools.end(), selected) == tools.end()) return;
    pf::Audio::get().playEffect("se_riddle305.mp3");
    if (pf::Sprite* button = sprite(scene, tag)) button->setOpacity(255);
    scene.puzzles().sequence.button = k;
    scene.runEvent(sequencePuzzle().check);
}

void sequenceJudge(exploration::Frame& scene) {
    const SequencePuzzle& answer = sequencePuzzle();
    Sequence& lock = scene.puzzles().sequence;
    if (pf::Node* pressed = scene.child(kSequencePressedTagBase + lock.button)) {
        pressed->setOpacity(0);
    }
    const int presses = static_cast<int>(answer.buttons.size());
    const int stage = lock.stage;
    if (stage >= 1 && stage <= presses && lock.button == answer.buttons[stage - 1]) {
        if (stage < presses) {
            lock.button = 0;
            lock.stage = stage + 1;
            return;
        }
        pf::log("正解だよ");
        lock.button = 0;
        lock.stage = 0;
        scene.hideLayout(answer.view);
        scene.runEvent(answer.solved);
        return;
    }
    pf::log("失敗だよ");
    lock.button = 0;
    lock.stage = 0;
}

// A press starts the progress and one judgement a moment later; a press while the judgement is
// pending only changes what it will judge.
void pressCheck(exploration::Frame& scene, int& stage, const char* timer, float delay,
                void (*judge)(exploration::Frame&)) {
    if (stage == 0) stage = 1;
    if (scene.pending(timer)) return;
    scene.after(delay, timer, [&scene, judge] { judge(scene); });
}

// --- the counter locks ---------------------------------------------------------------------

void counterButton(exploration::Frame& scene, int lock, int k, int tag) {
    const CounterLock& p = kCounterLocks[std::size_t(lock)];
    pf::Audio::get().playEffect("se_riddle110.mp3");
    int& c = scene.puzzles().counters(lock)[std::size_t(k - 1)];
    const int old = c;
    pf::Sprite* button = sprite(scene, tag);
    if (old == p.top) {
        c = 0;
        if (button) button->setOpacity(0);
    } else {
        c = old + 1;
        if (button) {
            button->setOpacity(255);
            button->setTexture(std::string(p.stem) + std::to_string(k) + "count" +
                               std::to_string(c) + ".png");
        }
    }
    scene.runEvent(p.event);
}

void counterCheck(exploration::Frame& scene, int event) {
    const events::CounterPuzzle* answer = events::findCounterPuzzle(event);
    if (!answer) return;
    const std::span<const int> values = scene.puzzles().counters(answer->lock);
    if (values.size() != answer->required.size()) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != answer->required[i]) return;
    }
    steps::runAll(scene, answer->solved);
}

// --- the sockets of spot 7 -----------------------------------------------------------------

void fillSocket(exploration::Frame& scene, const Socket& s, int tag) {
    pf::Audio::get().playEffect("se_riddle127.mp3");
    scene.clearSelection();
    items().lostItemService(s.item);
    store().setBool(s.flag, false);
    pf::Audio::get().playEffect("se_riddle118.mp3");
    if (pf::Sprite* picture = sprite(scene, tag)) picture->setOpacity(255);
    scene.runEvent(s.event);
}

void socket(exploration::Frame& scene, int k, int tag) {
    const Socket& s = kSockets[std::size_t(k - 1)];
    if (selectedItem() == s.item) fillSocket(scene, s, tag);
}

// The medal's socket only answers once the four fragments are in.
void socket5(exploration::Frame& scene, int tag) {
    for (std::size_t i = 0; i + 1 < std::size(kSockets); ++i) {
        if (flags::get(kSockets[i].flag)) return;
    }
    const Socket& medal = kSockets[std::size(kSockets) - 1];
    if (selectedItem() == medal.item) {
        fillSocket(scene, medal, tag);
    } else {
        steps::Step once;
        once.op = steps::Op::OnceMessage;
        once.number = kMedalRefusedMessage;
        steps::run(scene, once);
    }
}

// --- the clock -----------------------------------------------------------------------------

void clockTurn(exploration::Frame& scene) {
    if (!flags::get("event402a") || flags::number(keys::kStageProgress) != 3) return;
    Clock& clock = scene.puzzles().clock;
    if (clock.clockwise) {
        clock.angle += 30;
        clock.hour = clock.hour + 1 > 11 ? 0 : clock.hour + 1;
    } else {
        clock.angle -= 30;
        clock.hour = clock.hour - 1 < 0 ? 11 : clock.hour - 1;
    }
    if (pf::Node* hand = scene.child(kClockHandTag)) hand->setRotation(clock.angle);
    pf::Audio::get().playEffect("se_riddle101.mp3");
    pf::log("%d時", clock.hour);
    clock.moved = true;
    if (clock.stage == 0) clock.stage = 1;
}

void clockCheck(exploration::Frame& scene) {
    const ClockPuzzle& answer = clockPuzzle();
    Clock& clock = scene.puzzles().clock;
    const int stageCount = static_cast<int>(answer.stages.size());
    if (clock.stage < 1 || clock.stage > stageCount) return;
    const ClockStage& stage = answer.stages[clock.stage - 1];
    const bool right = clock.hour == stage.hour;

    if (clock.stage < stageCount) {
        // The first stage starts a new combination; later ones can only keep it right.
        clock.sequenceCorrect = (clock.stage == 1 || clock.sequenceCorrect) && right;
        if (clock.sequenceCorrect) pf::log("%s", stage.rightLog);
        clock.clockwise = stage.clockwiseAfter;
        ++clock.stage;
        clock.moved = false;
        pf::Audio::get().playEffect(answer.confirmSound);
        return;
    }

    if (right && clock.sequenceCorrect) {
        pf::log("%s", stage.rightLog);
        pf::log("正解だよ");
        scene.runEvent(answer.solved);
    } else {
        pf::log("失敗だよ");
        pf::Audio::get().playEffect(answer.confirmSound);
    }
    clock.sequenceCorrect = false;
    clock.clockwise = true;
    clock.stage = 0;
    clock.moved = false;
    if (pf::Node* hand = scene.child(answer.handTag)) hand->setRotation(0);
    clock.angle = 0;
    clock.hour = 0;
}

// --- the chalice ---------------------------------------------------------------------------

void chalice(exploration::Frame& scene) {
    const ChalicePuzzle& knife = chalicePuzzle();
    if (selectedItem() != knife.knife) return;
    const FlagReader held = [](std::string_view key, bool def) {
        return pf::Store::get().getBool(key, def);
    };
    const std::string form(touch::currentChaliceForm(held));
    if (form.empty() || form == knife.bloody) return;
    // The event itself bleeds the chalice, once its passage is told: a quit before leaves the
    // chalice as it was, to be cut again.
    scene.runEvent(knife.event);
}

}  // namespace

const ClockPuzzle& clockPuzzle() {
    return kClock;
}
const OrganPuzzle& organPuzzle() {
    return kOrgan;
}
const SequencePuzzle& sequencePuzzle() {
    return kSequence;
}
const ChalicePuzzle& chalicePuzzle() {
    return kChalice;
}

void crossCheck(content::Faults& faults) {
    auto has = [&](const char* view, int tag, ElementKind kind, const std::string& what) {
        for (const LayoutElement& e : layoutOf(view)) {
            if (e.tag == tag && e.kind == kind) return;
        }
        faults.add(0, what + " (tag " + std::to_string(tag) + ") is not in the layout of " + view);
    };
    const char* clockView = kClock.view;
    has(clockView, kClockHandTag, ElementKind::Picture, "the clock hand");
    has(clockView, kClockConfirmTag, ElementKind::Picture, "the clock's confirm button");
    has(clockView, kClockTurnTag, ElementKind::Picture, "the clock's turn button");
    for (int k = 1; k <= 5; ++k) {
        has(kSequence.view, kSequencePressedTagBase + k, ElementKind::Picture,
            "button " + std::to_string(k) + " of the five-button lock");
    }
    for (const CounterLock& lock : kCounterLocks) {
        for (int k = 0; k < lock.buttons; ++k) {
            has(lock.view, lock.firstTag + k, ElementKind::Picture,
                std::string(lock.name) + " counter " + std::to_string(k + 1));
        }
    }
    for (const OrganView& v : kOrganViews) {
        if (!findView(v.view)) faults.add(0, std::string("no organ view ") + v.view);
    }
    for (const Socket& s : kSockets) {
        if (!content::isItem(s.item)) faults.add(0, std::string("unknown item ") + s.item);
        if (!content::keyType(s.flag)) faults.add(0, std::string("unknown flag ") + s.flag);
    }
}

std::span<const CounterLock> counterLocks() {
    return kCounterLocks;
}

std::span<const Socket> sockets() {
    return kSockets;
}

std::string_view organKeySound(int k) {
    if (k < 1 || k > int(std::size(kOrganSounds))) return {};
    return kOrganSounds[k - 1];
}

std::span<int> State::counters(int lock) {
    switch (lock) {
        case 0:
            return riddle1;
        case 1:
            return riddle5;
        case 2:
            return riddle6;
        default:
            return riddle3;
    }
}

void operate(exploration::Frame& scene, const steps::Step& step, const Press& press) {
    using steps::Puzzle;
    switch (step.puzzle) {
        case Puzzle::OrganKey:
            organKey(scene, press.k);
            break;
        case Puzzle::CounterButton:
            counterButton(scene, step.number, press.k, press.tag);
            break;
        case Puzzle::SequenceButton:
            sequenceButton(scene, press.k, press.tag);
            break;
        case Puzzle::Socket:
            socket(scene, press.k, press.tag);
            break;
        case Puzzle::Socket5:
            socket5(scene, press.tag);
            break;
        case Puzzle::ClockTurn:
            clockTurn(scene);
            break;
        case Puzzle::Chalice:
            chalice(scene);
            break;
        case Puzzle::ClockCheck:
            clockCheck(scene);
            break;
        case Puzzle::OrganCheck:
            pressCheck(scene, scene.puzzles().organ.stage, kOrganTimer, organPuzzle().judgeDelay,
                       &organJudge);
            break;
        case Puzzle::SequenceCheck:
            pressCheck(scene, scene.puzzles().sequence.stage, kSequenceTimer,
                       sequencePuzzle().judgeDelay, &sequenceJudge);
            break;
        case Puzzle::CounterCheck:
            counterCheck(scene, step.number);
            break;
        case Puzzle::OpeningFrame:
        case Puzzle::BackgroundHome:
        case Puzzle::PourWine:
            break;  // the scene's own steps (steps_run.cpp)
    }
}

}  // namespace puzzles

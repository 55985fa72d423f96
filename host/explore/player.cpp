// The explorer's player: restoring a state, listing its actions, doing one and waiting for the
// game to settle, with the quit points and what ran along the way.
#include "host/explore/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "game/content/coverage.h"
#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/events_table.h"
#include "game/exploration/puzzles.h"
#include "game/exploration/touch_rules.h"
#include "game/flow/scene_flow.h"
#include "game/items/item_box_rules.h"
#include "game/items/item_status_layer.h"
#include "game/items/menu_game2_layer.h"
#include "game/menu/help_layer.h"
#include "game/menu/menu_game1_layer.h"
#include "game/narrative/escape1_novel_layer.h"
#include "game/narrative/novel_scene.h"
#include "game/scenes/title_scene.h"
#include "game/state/item_catalogue.h"
#include "game/state/keys.h"
#include "host/platform_setup.h"
#include "host/script.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/fatal.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/texture.h"

namespace explore {

namespace {

// Plays the real game without a display, for a search that needs to know what each thing a player
// does leads to. restore() puts a store and a screen back, actions() lists what can be done there,
// and perform() does one of them with touches and frames, then lets settle() read, close and wait
// until the game rests. While an action runs, Impl::outcome points at its result, and the coverage
// listener, the log listener and watchStore() add to it as the game goes. Frames and taps both
// look at the store afterwards, so a stop at a chosen quit point falls on the exact frame. The
// game's director, store and coverage listener are shared by the process, so one player works at a
// time.
constexpr float kFrame = float(host::kFrameSeconds);
// Longer than anything the game does by itself (the longest event is a few seconds of frames,
// the longest passage a few dozen pages): past it, the game is stuck.
constexpr long kSettleFrames = 60L * 60 * 10;
// A tap anywhere on an open passage or story.
constexpr float kCentreX = 427, kCentreY = 240;
// Waits between presses the game judges a moment later (0.3 s), and after a page turn of the
// item box (0.2 s).
constexpr long kJudgeFrames = 21;
// Counted at 60 frames a second, as the title's 90 frames for 1.5 s are, this is 0.25 s and the 21
// frames above are 0.35 s: each outlasts the game's own delay by 0.05 s.
constexpr long kPageFrames = 15;
// The title comes 1.5 s after a start (the runner's scripts wait so long too).
constexpr long kTitleFrames = 90;

// The log lines that tell of a fault in the content while it runs.
constexpr const char* kFaultLines[] = {"no such event", "no passage", "no popup for",
                                       "no scene below"};

// What the layer answers for "scene" wins over its class name, and no layer gives an empty name.
// settle() compares the result with fixed strings, so a scene that changes its name ends up as
// stuck there.
std::string sceneNameOf(pf::Node* layer) {
    if (!layer) return {};
    const std::string named = layer->inspect("scene");
    return named.empty() ? layer->className() : named;
}

// A bounding box is in the parent's space, so it is the parent's transform, not the node's own,
// that takes it to the coordinates touches use. A node without a parent is there already.
pf::Rect worldBox(const pf::Node& node) {
    pf::Rect box = node.getBoundingBox();
    if (const pf::Node* parent = node.getParent()) {
        return parent->nodeToWorldTransform().applyToRect(box);
    }
    return box;
}

// The node with `tag` somewhere under `root` (buttons sit in menus of their own).
pf::Node* findTag(pf::Node* root, int tag) {
    // The direct children are all looked at before any of them is entered, so a tag near the top
    // wins over the same tag deeper down. The root's own tag is not tested.
    if (!root) return nullptr;
    for (pf::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
    }
    for (pf::Node* child : root->getChildren()) {
        if (pf::Node* found = findTag(child, tag)) return found;
    }
    return nullptr;
}

// The item of a button: the menu item with the tag, under the menu that may share it.
pf::Node* button(pf::Node* root, int tag) {
    // When a menu and its item share a tag, findTag() stops at the menu, whose box is not the
    // button's, so one more step down is needed. Null passes through, and tapNode() ignores it.
    pf::Node* node = findTag(root, tag);
    if (auto* menu = dynamic_cast<pf::Menu*>(node)) {
        if (pf::Node* item = menu->getChildByTag(tag)) return item;
    }
    return node;
}

// Taps are made at two decimals, and "%g" prints six significant digits, so a coordinate such as
// 427.13 reaches the script exactly as it was tapped. An unrounded point could replay on the other
// side of a box's edge.
float round2(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

// Shortens a picture's name for script comments and coverage keys: "desk.png" gives "desk", and a
// name without the ending stays whole.
std::string stemOf(std::string_view view) {
    if (view.ends_with(".png")) view.remove_suffix(4);
    return std::string(view);
}

// Whether what a touch rule does can depend on the item selected: a "with" test, a puzzle that
// takes an item, or a leaf that lets the pass go on (another entry may look).
bool readsSelection(const std::vector<steps::Branch>& decision, int depth = 0);

// Looks through nested decisions and the events a step runs, since the test on the selection may
// sit several levels down.
bool stepReadsSelection(const steps::Step& s, int depth) {
    // A socket takes only its own item; the other puzzles' presses say what they take in
    // their rule's condition.
    if (s.op == steps::Op::Puzzle) return s.puzzle == steps::Puzzle::Socket;
    if (s.op == steps::Op::Decide) return readsSelection(s.nested, depth + 1);
    // The depth limit ends the walk when events run one another in a circle. An event not in the
    // table has no steps and so reads nothing.
    if (s.op == steps::Op::Event && s.text && depth < 8) {
        if (const events::EventRow* row =
                events::findEvent(events::kEventPrefix + std::string(s.text))) {
            for (const steps::Step& inner : row->steps) {
                if (stepReadsSelection(inner, depth + 1)) return true;
            }
        }
    }
    return false;
}

// The answer decides whether actions() offers the tap once or again with each item held. A
// needless yes costs only repeated work, while a wrong no would hide a way through the game, so
// doubtful cases answer yes.
bool readsSelection(const std::vector<steps::Branch>& decision, int depth) {
    for (const steps::Branch& b : decision) {
        if (b.continues) return true;
        for (const auto& group : b.when.anyOf) {
            for (const rules::Term& t : group) {
                // A negated test counts too: "not with this item" depends on the selection just as
                // much.
                if (t.kind == rules::Term::Kind::Selected) return true;
            }
        }
        for (const steps::Step& s : b.steps) {
            if (stepReadsSelection(s, depth)) return true;
        }
    }
    return false;
}

Action make(Action::Kind kind, int tag = 0) {
    Action a;
    a.kind = kind;
    a.tag = tag;
    return a;
}

// The first entry for the view wins; null means that the view has no touch rules, and the callers
// then find no tests, points or actions in it.
const touch::Entry* entryOf(std::string_view view) {
    for (const touch::Entry& e : touch::table()) {
        if (view == e.view) return &e;
    }
    return nullptr;
}

// Whether a step, or one of the events it runs, is the puzzle operation `kind` on `name`.
bool runsPuzzle(const steps::Steps& list, steps::Puzzle kind, std::string_view name, int depth);

// Going through branches leaves the depth alone; only entering an event adds to it, in the
// overload below.
bool runsPuzzle(const std::vector<steps::Branch>& decision, steps::Puzzle kind,
                std::string_view name, int depth) {
    for (const steps::Branch& b : decision) {
        if (runsPuzzle(b.steps, kind, name, depth)) return true;
    }
    return false;
}

bool runsPuzzle(const steps::Steps& list, steps::Puzzle kind, std::string_view name, int depth) {
    for (const steps::Step& s : list) {
        if (s.op == steps::Op::Puzzle && s.puzzle == kind && s.text && name == s.text) return true;
        if (s.op == steps::Op::Decide && runsPuzzle(s.nested, kind, name, depth)) return true;
        // Events are entered at depths 0 and 1, so the operation is found in the test's own steps
        // or up to two events down. The limit also ends a circle of events.
        if (s.op == steps::Op::Event && s.text && depth < 2) {
            const events::EventRow* row =
                events::findEvent(events::kEventPrefix + std::string(s.text));
            if (row && runsPuzzle(row->steps, kind, name, depth + 1)) return true;
        }
    }
    return false;
}

// The tests of the view's entry that run the puzzle operation, in their order.
std::vector<const touch::Test*> testsRunning(std::string_view view, steps::Puzzle kind,
                                             std::string_view name) {
    // The table's order has to be kept: solve() takes the number of tests as the number of keys,
    // and actions() reads the needed item from the first one.
    std::vector<const touch::Test*> out;
    if (const touch::Entry* entry = entryOf(view)) {
        for (const touch::Test& t : entry->tests) {
            if (runsPuzzle(t.decision, kind, name, 0)) out.push_back(&t);
        }
    }
    return out;
}

// The items a test's condition asks to have selected ("with K").
std::vector<std::string> itemsTaken(const touch::Test& test) {
    // Negated terms are left out, as they name an item that must not be selected. Only the test's
    // own branches are read, not the decisions or events inside their steps, and an item named
    // twice is listed twice.
    std::vector<std::string> out;
    for (const steps::Branch& b : test.decision) {
        for (const auto& group : b.when.anyOf) {
            for (const rules::Term& t : group) {
                if (t.kind == rules::Term::Kind::Selected && !t.negate) out.push_back(t.key);
            }
        }
    }
    return out;
}

// The items in the box, slot by slot.
std::vector<std::string> boxItems() {
    // Slots count from 1 in the store and from 0 here, so slot 8 is at index 7. An unreadable slot
    // stays as an empty string, which keeps the later items at their places for the page sum in
    // tapItem().
    pf::Store& store = pf::Store::get();
    const int count = store.getInt(keys::kItemBoxCount, 0);
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) items.push_back(store.getString(keys::itemBoxSlot(i), ""));
    return items;
}

// 0 stands for a key that the catalogue does not have.
int buttonTagOf(std::string_view key) {
    const ItemEntry* e = ItemCatalogue::byKey(key);
    return e ? e->buttonTag : 0;
}

}  // namespace

// --- the script ----------------------------------------------------------------------------------

void Script::flush() {
    // Frames are gathered and written as one wait in seconds, so 90 frames become "wait 1.5". Each
    // method that adds a line calls this first, which keeps the waits in their place between the
    // taps; with no frames pending it writes nothing.
    if (pendingFrames_ == 0) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "wait %.6g", double(pendingFrames_) * host::kFrameSeconds);
    lines_.emplace_back(buf);
    pendingFrames_ = 0;
}

void Script::tap(float x, float y, const std::string& comment) {
    flush();
    char buf[96];
    std::snprintf(buf, sizeof buf, "tap %g %g", double(x), double(y));
    lines_.push_back(comment.empty() ? std::string(buf) : std::string(buf) + "  # " + comment);
}

void Script::comment(const std::string& text) {
    flush();
    lines_.push_back("# " + text);
}

void Script::command(const std::string& text) {
    flush();
    lines_.push_back(text);
}

std::vector<std::string> Script::lines() const {
    // The trailing wait is flushed in a copy, so that reading the lines halfway neither changes
    // the script nor splits a wait that is still growing into two.
    Script copy = *this;
    copy.flush();
    return copy.lines_;
}

// --- the player
// ------------------------------------------------------------------------------------

struct Player::Impl {
    // Declared before the app so that it is destroyed after it: members go in reverse order, and
    // the app must not outlive the platform it runs on.
    std::unique_ptr<host::PlatformSession> session;
    std::unique_ptr<pf::Application> app;
    int logListener = 0;

    // The action being done.
    Outcome* outcome = nullptr;
    // The caller's script, or null when nothing is to be written down. Like `outcome`, it is set
    // for the length of one perform() and cleared before that returns.
    Script* script = nullptr;
    // Counts from 0 in the outcome's quits: 0 stops at the first change of the store, and -1 plays
    // the action to its end.
    int stopAtQuit = -1;
    // Set by watchStore() and cleared at the start of the next action. From then on frames() and
    // tap() do nothing, so the rest of a long action falls through without moving the game.
    bool stopped = false;
    // The store's write counter at the last look. Comparing it is cheap, and the full copy and
    // comparison are made only when it has moved.
    std::uint64_t lastWrites = 0;
    Entries lastStore;
    // Grows for the player's whole life, so that no two taps share an id.
    int touchId = 0;

    // What has run in this process.
    std::set<std::string> views, tests, events;
    // The sets here gather over everything the process has run, restores included. Outcome::played
    // instead belongs to one action and keeps order and repeats.
    std::set<int> passages, stories;

    // The coverage listener is a plain function with no object of its own, so it finds the player
    // through this pointer. A second player alive at the same time would take over the first one's
    // reports.
    static Impl* current;

    // Passages and stories share the one `played` list, a story being moved up by kStoryBase so
    // that passage 3 and story 3 stay apart. A passage counts from its beginning, hence nothing is
    // noted when it has been read.
    static void listen(coverage::Kind kind, std::string_view name, int number) {
        Impl* self = current;
        if (!self) return;
        switch (kind) {
            case coverage::Kind::View:
                self->views.emplace(name);
                break;
            case coverage::Kind::Test:
                self->tests.insert(stemOf(name) + ":" + std::to_string(number));
                break;
            case coverage::Kind::Event:
                self->events.emplace(name);
                break;
            case coverage::Kind::Passage:
                self->passages.insert(number);
                if (self->outcome) self->outcome->played.push_back(number);
                break;
            case coverage::Kind::PassageRead:
                break;
            case coverage::Kind::Story:
                self->stories.insert(number);
                if (self->outcome) self->outcome->played.push_back(kStoryBase + number);
                break;
        }
    }

    // --- time and touches

    void frame() {
        // The store is looked at after the tick, so a change is pinned to the frame that made it.
        // Several writes within one frame make one quit point at most.
        pf::Director::get().tick(kFrame);
        if (outcome) ++outcome->frames;
        if (script) script->frames(1);
        watchStore();
    }

    // The flag is tested before each frame and not once for the whole wait; otherwise the game
    // would run on past the quit point asked for.
    void frames(long n) {
        for (long i = 0; i < n && !stopped; ++i) frame();
    }

    void tap(float x, float y, const std::string& comment) {
        if (stopped) return;
        // Rounded before both uses, so that the touch made here and the one in the script are at
        // the same point.
        x = round2(x);
        y = round2(y);
        if (script) script->tap(x, y, comment);
        pf::Touch t;
        t.id = ++touchId;
        t.location = pf::Vec2(x, y);
        t.startLocation = t.location;
        auto& touches = pf::Director::get().getTouchDispatcher();
        // The touch begins and ends at one place with no frame between, so it is a tap and not a
        // drag or a long press.
        touches.touchBegan(t);
        touches.touchEnded(t);
        // The runner runs one frame after each tap.
        pf::Director::get().tick(kFrame);
        // Counted in the outcome but not added to the script: the runner makes this frame itself
        // after a tap, and a wait for it would put every later line of the replay one frame
        // behind.
        if (outcome) ++outcome->frames;
        watchStore();
    }

    // A missing node means no tap and no frame. In settle() the same state is then met again on
    // the next pass, until the guard there runs out and the game is reported as stuck.
    void tapNode(const pf::Node* node, const std::string& comment) {
        if (!node) return;
        const pf::Rect box = worldBox(*node);
        tap(box.midX(), box.midY(), comment);
    }

    // A quit now would leave the store as it is: a new quit point when it differs from the last.
    void watchStore() {
        // Three sieves: no write since the last look, a write that leaves the canonical store the
        // same, and then a real change. A value set and set back between two looks is therefore no
        // quit point.
        if (!outcome) return;
        const std::uint64_t writes = pf::Store::get().writes();
        if (writes == lastWrites) return;
        lastWrites = writes;
        Entries now = canonicalStore(pf::Store::get().entries());
        if (now == lastStore) return;
        lastStore = now;
        outcome->quits.push_back(now);
        // How much of `played` had begun by this quit: with 2 here, a player who quits now has
        // started the first two entries and none of the later ones.
        outcome->quitPlayed.push_back(int(outcome->played.size()));
        // quits has just grown, so stopping at point 0 happens when its size becomes 1. It also
        // means that quits is never empty once `stopped` is set, which perform() relies on.
        if (stopAtQuit >= 0 && int(outcome->quits.size()) == stopAtQuit + 1) stopped = true;
    }

    // --- what runs

    pf::Node* runningLayer() const {
        pf::Scene* scene = pf::Director::get().getRunningScene();
        return scene ? scene->mainLayer() : nullptr;
    }
    // Null while any other scene runs, or none; the helpers below test for it and then do nothing.
    Escape1GameScene* gameScene() const { return dynamic_cast<Escape1GameScene*>(runningLayer()); }

    // All three have to be clear at once. With a scene change, a scheduled call or an ending
    // action still left, the store or the screen could change by itself after the state was taken.
    static bool quiet() {
        pf::Director& d = pf::Director::get();
        return !d.isChangingScene() && d.getScheduler().pendingCount() == 0 &&
               d.getActionManager().endingCount() == 0;
    }

    // The old scenes are dropped and the pool emptied before the game starts again, so nothing of
    // the last run is left ticking beside the new one. The store is not loaded here: New game and
    // Continue use the one restore() put in.
    void launch() {
        pf::Director::get().reset();
        pf::AutoreleasePool::drain();
        app->applicationDidFinishLaunching();
    }

    // Reads, closes and waits until the player has the game again: the exploration scene with
    // nothing over it and nothing due, an ending, or nothing that ever comes.
    State settle() {
        // The guard counts passes, and a pass runs one frame at most, so the limit also bounds the
        // game's time. It still ends the loop when a pass finds nothing to tap and no frame goes
        // by.
        for (long guard = 0; guard < kSettleFrames && !stopped; ++guard) {
            // Asked first on each pass, so that a game that has stopped itself is reported with
            // its reason and not ticked further.
            if (const std::string* fatal = pf::fatalError()) {
                return stuck("the game stopped: " + *fatal);
            }
            pf::Director& director = pf::Director::get();
            pf::Node* layer = runningLayer();
            if (director.isChangingScene() || !layer) {
                frame();
                continue;
            }
            const std::string name = sceneNameOf(layer);
            if (name == "Escape1EndingScene") {
                // The ending counts once it has written its flag.
                if (!layer->isScheduled("makeEndingMessage2")) {
                    // An ending keeps its number but no store, since actions() offers nothing to
                    // do from it.
                    State s;
                    s.kind = State::Kind::Ending;
                    s.ending = pf::Store::get().getInt(keys::kStoryProgress, 0);
                    return s;
                }
                frame();
                continue;
            }
            if (name == "NovelScene") {
                // The cast is unchecked and rests on the name alone, so a layer that reports this
                // name has to be a NovelScene. The same holds for Escape1GameScene below.
                const auto* novel = static_cast<NovelScene*>(layer);
                if (novel->pages().typing() || novel->pages().ready()) {
                    // The empty text leaves the script line bare, "tap 427 240", so that page
                    // after page does not fill the script with remarks.
                    tap(kCentreX, kCentreY, "");
                } else {
                    frame();
                }
                continue;
            }
            if (name == "Escape1GameScene") {
                auto* scene = static_cast<Escape1GameScene*>(layer);
                // The message is dealt with before the test for quiet below: its pages are tapped
                // on even while something is still scheduled or moving.
                if (auto* message = dynamic_cast<Escape1NovelLayer*>(scene->getChildByTag(15));
                    message && message->isVisible()) {
                    if (message->typing() || message->ready()) {
                        tap(kCentreX, kCentreY, "");
                    } else {
                        frame();
                    }
                    continue;
                }
            }
            // From here on the scene has to be at rest before it is judged or closed; a tap in the
            // middle of a change could be lost or land on something else.
            if (!quiet()) {
                frame();
                continue;
            }
            if (name == "Escape1OutlineScene") {
                tap(kCentreX, kCentreY, "");
                continue;
            }
            if (name == "Escape1Riddle1LScene") {
                tapNode(button(layer, 3), "back from the close-up");
                continue;
            }
            // A scene without a branch above is a place the explorer has no way out of, so the
            // state is stuck and carries the scene's name in its reason. A new scene in the game
            // needs its own branch before this line.
            if (name != "Escape1GameScene") return stuck("on " + name);
            auto* scene = static_cast<Escape1GameScene*>(layer);
            // One layer is closed per pass, and the next pass waits for quiet again, so whatever
            // the closing sets off is over before the next layer is looked at.
            if (pf::Node* popup = scene->getChildByTag(23); popup && popup->isVisible()) {
                tapNode(popup->getChildByTag(ItemStatusLayer::kFrameTag), "close the popup");
                continue;
            }
            if (pf::Node* help = scene->getChildByTag(12); help && help->isVisible()) {
                tapNode(button(help, HelpLayer::kTagClose), "close the help");
                continue;
            }
            if (pf::Node* box = scene->getChildByTag(9); box && box->isVisible()) {
                closeBox(box);
                continue;
            }
            if (pf::Node* menu = scene->getChildByTag(8); menu && menu->isVisible()) {
                tapNode(button(menu, MenuGame1Layer::kTagClose), "close the menu");
                continue;
            }
            // Nothing is open and nothing is due. The store and the screen are all that is kept,
            // because they are all restore() needs to build this place again.
            State s;
            s.kind = State::Kind::Game;
            s.store = canonicalStore(pf::Store::get().entries());
            s.screen = scene->screen();
            return s;
        }
        // The empty state is only a filler: perform() replaces it with the title that the quit
        // leads to.
        if (stopped) return {};
        return stuck("the game never settles");
    }

    // The store is kept with the reason, so that quitting, the one action a stuck state has, leads
    // to a title from which the game can be continued.
    State stuck(std::string why) {
        State s;
        s.kind = State::Kind::Stuck;
        s.store = canonicalStore(pf::Store::get().entries());
        s.why = std::move(why);
        return s;
    }

    // --- the item box

    MenuGame2Layer* box() const {
        Escape1GameScene* scene = gameScene();
        return scene ? dynamic_cast<MenuGame2Layer*>(scene->getChildByTag(9)) : nullptr;
    }

    void openBox() {
        Escape1GameScene* scene = gameScene();
        // The control is a menu with its button inside, both under tag 4, so the tag is looked up
        // twice. The tap may fail to open the box; tapItem() finds that out by asking box() again.
        const pf::Node* menu = scene ? scene->getChildByTag(4) : nullptr;
        tapNode(menu ? menu->getChildByTag(4) : nullptr, "the item box");
    }

    void closeBox(pf::Node* layer) {
        const pf::Node* menu = layer ? layer->getChildByTag(MenuGame2Layer::kCloseTag) : nullptr;
        tapNode(menu ? menu->getChildByTag(MenuGame2Layer::kCloseTag) : nullptr, "close the box");
    }

    // Taps the item's button in the box, turning to its page first.
    void tapItem(const std::string& key, const std::string& comment) {
        MenuGame2Layer* layer = box();
        if (!layer) return;
        // Read from the store at each call, because an earlier step may have used up or moved
        // items. An item no longer there gets no tap.
        const std::vector<std::string> items = boxItems();
        const auto at = std::find(items.begin(), items.end(), key);
        if (at == items.end()) return;
        // Five items to a page, and pages count from 1: index 4 is on page 1 (4 / 5 + 1), index 7
        // on page 2 (7 / 5 + 1).
        const int page = int(at - items.begin()) / 5 + 1;
        // Only the next-page button is used, four turns at most. The wait after each turn is
        // needed because layer->page() and the buttons follow the press a moment later.
        for (int turns = 0; layer->page() != page && turns < 4 && !stopped; ++turns) {
            const pf::Node* menu = layer->getChildByTag(MenuGame2Layer::kPageTag);
            tapNode(menu ? menu->getChildByTag(MenuGame2Layer::kPageTag) : nullptr, "next page");
            frames(kPageFrames);
        }
        auto* scroll =
            dynamic_cast<pf::ScrollView*>(layer->getChildByTag(MenuGame2Layer::kScrollTag));
        const pf::Node* container = scroll ? scroll->getContainer() : nullptr;
        const ItemEntry* entry = ItemCatalogue::byKey(key);
        if (!container || !entry) return;
        const pf::Node* menu = container->getChildByTag(entry->entryTag);
        const pf::Node* target = menu ? menu->getChildByTag(entry->buttonTag) : nullptr;
        if (!target) return;
        // The buttons' pictures overlap their neighbours', and the menu made later takes a touch
        // first: a tap goes where none of those is.
        std::vector<pf::Rect> others;
        // Becomes true at the item's own menu, so that only menus after it among the children are
        // gathered. Those before it get the touch later and cannot take it away.
        bool later = false;
        for (const pf::Node* other : container->getChildren()) {
            if (other == menu) later = true;
            if (other == menu || !later || !other->isVisible()) continue;
            for (const pf::Node* item : other->getChildren()) others.push_back(worldBox(*item));
        }
        const pf::Rect box = worldBox(*target);
        // A point will do when it is on the button, not cut off by the scroll view, and on none of
        // the later buttons.
        auto free = [&](pf::Vec2 p) {
            if (!box.contains(p) || !target->isPointUnclipped(p)) return false;
            for (const pf::Rect& r : others) {
                if (r.contains(p)) return false;
            }
            return true;
        };
        pf::Vec2 point(round2(box.midX()), round2(box.midY()));
        // Only x moves, by sixteenths of the width. For a button 80 wide the offsets are 0, -5,
        // +5, -10, +10 and so on to -40 and +40; the division (i + 1) / 2 is whole, which gives
        // each distance to two values of i.
        for (int i = 0; i <= 16 && !free(point); ++i) {
            // Outward from the centre, left and right in turn.
            const float dx = box.size.width * float((i + 1) / 2) / 16 * (i % 2 ? -1.0f : 1.0f);
            point = pf::Vec2(round2(box.midX() + dx), round2(box.midY()));
        }
        tap(point.x, point.y, comment + " " + key);
    }

    // The selection outlives the box, so the tap that follows in the room is made with the item.
    // box() is asked anew for closing, as a box that did not open gives null and no tap.
    void selectInBox(const std::string& key) {
        openBox();
        tapItem(key, "select");
        closeBox(box());
    }

    // --- the puzzles' answers

    void pressTag(int tag, const std::string& comment) {
        Escape1GameScene* scene = gameScene();
        if (!scene) return;
        // The point is worked out for every press, since the press before may have changed the
        // layout or what covers the button. Without a reachable point nothing is tapped.
        pf::Vec2 point;
        if (pointFor(scene, tag, &point)) tap(point.x, point.y, comment);
    }

    // The tag of the view's test that runs the puzzle operation as key k (k = 0: the first).
    int tagOf(Escape1GameScene* scene, steps::Puzzle kind, std::string_view name, int k = 0) {
        // With k = 0 the first test found is the answer, which suits the single turn and confirm
        // buttons of a dial; keys are found by their own k. 0 means that the view has no such
        // test.
        for (const touch::Test* t : testsRunning(scene->currentView(), kind, name)) {
            if (k == 0 || t->k == k) return t->tag;
        }
        return 0;
    }

    void solve(const Action& a) {
        Escape1GameScene* scene = gameScene();
        if (!scene) return;
        const puzzles::Table& table = puzzles::table();
        // An action's tag is the base of its kind plus the place in that table, so kSolveSequence
        // + 2 is the third sequence. The upper bounds below keep the kinds apart, which needs
        // every table to fit between its base and the next.
        const int counter = a.tag - kSolveCounter;
        const int sequence = a.tag - kSolveSequence;
        const int dial = a.tag - kSolveDial;
        if (counter >= 0 && counter < int(table.counters.size()) && a.tag < kSolveSequence) {
            const puzzles::CounterLock& l = table.counters[std::size_t(counter)];
            for (int k = 0; k < l.buttons && k < int(l.required.size()); ++k) {
                // Reading the counter first means that a lock left half set gets only the taps it
                // lacks. Each tap adds one and goes from `top` to 0: with top 9, from 7 to 2 takes
                // (2 - 7) % 10 = -5, then + 10, so 5 taps. The added l.top + 1 is there because %
                // keeps the sign of a negative number.
                const int now = scene->puzzles().counter(l.name)[std::size_t(k)];
                const int taps =
                    ((l.required[std::size_t(k)] - now) % (l.top + 1) + l.top + 1) % (l.top + 1);
                for (int i = 0; i < taps && !stopped; ++i) {
                    pressTag(l.firstTag + k,
                             std::string(l.name) + " button " + std::to_string(k + 1));
                }
            }
        } else if (sequence >= 0 && sequence < int(table.sequences.size()) && a.tag < kSolveDial) {
            const puzzles::KeySequence& seq = table.sequences[std::size_t(sequence)];
            // The item is selected before the first key, as such keys react only to a press made
            // with it.
            if (!a.item.empty()) selectInBox(a.item);
            const int keyCount =
                int(testsRunning(scene->currentView(), steps::Puzzle::Key, seq.name).size());
            // A key that is no key of the answer sets it back to its start.
            int wrong = keyCount;
            // Keys are numbered from 1 to their count, and the highest one outside the answer is
            // taken. With 5 keys and the answer 5, 4, 1 it is 3, and the presses are 3, 5, 4, 1.
            // The leading press clears what an earlier visit may have left half entered.
            while (wrong > 1 &&
                   std::find(seq.answer.begin(), seq.answer.end(), wrong) != seq.answer.end()) {
                --wrong;
            }
            std::vector<int> keys{wrong};
            keys.insert(keys.end(), seq.answer.begin(), seq.answer.end());
            const std::string word =
                seq.keySounds.empty() ? "button " : std::string(seq.name) + " key ";
            for (int k : keys) {
                pressTag(tagOf(scene, steps::Puzzle::Key, seq.name, k), word + std::to_string(k));
                frames(kJudgeFrames);
            }
        } else if (dial >= 0 && dial < int(table.dials.size()) && a.tag < kSolveEnd) {
            const puzzles::Dial& answer = table.dials[std::size_t(dial)];
            const std::string name(answer.name);
            const int turn = tagOf(scene, steps::Puzzle::Turn, answer.name);
            const int confirm = tagOf(scene, steps::Puzzle::Judge, answer.name);
            // The answer starts at the first stage, but the dial may be part of the way through,
            // so confirm is pressed until the stage reads 0, four times at most.
            for (int guard = 0; scene->puzzles().dial(name).stage != 0 && guard < 4; ++guard) {
                pressTag(confirm, name + ": confirm");
            }
            for (const puzzles::DialStage& stage : answer.stages) {
                // Hour and direction are read anew for each stage, as the confirm before may have
                // changed them. From 10 to 2 is (2 - 10 + 12) % 12 = 4 turns clockwise, and (10 -
                // 2 + 12) % 12 = 8 the other way.
                const puzzles::DialState& c = scene->puzzles().dial(name);
                int turns =
                    c.clockwise ? (stage.hour - c.hour + 12) % 12 : (c.hour - stage.hour + 12) % 12;
                // At the first stage a hand already on its hour goes once all the way round and
                // ends where it was. At later stages no turn is needed and confirm alone is
                // pressed.
                if (turns == 0 && c.stage == 0) turns = 12;
                for (int i = 0; i < turns && !stopped; ++i) pressTag(turn, name + ": turn");
                pressTag(confirm, name + ": confirm");
            }
        }
    }

    // Where taps reach the test of `tag` in the current view: its box's centre when no earlier
    // test that ends the pass covers it; and when an earlier test covers it, also the first point
    // of a grid over its box that no earlier test covers (an earlier test that lets the pass go
    // on still acts there first, so both are taps of their own). `through` tells, per point,
    // whether an earlier test acts on it too.
    struct Point {
        pf::Vec2 at;
        bool through = false;
    };
    static std::vector<Point> pointsFor(Escape1GameScene* scene, int tag) {
        std::vector<Point> out;
        const touch::Entry* entry = entryOf(scene->currentView());
        if (!entry) return out;
        // The controls that show take a touch before the picture does.
        std::vector<pf::Rect> ending, going;
        // A control is a menu and an item under the same tag, and both have to be visible to take
        // a touch. Their boxes count as ending the pass, because the picture behind never gets
        // that touch.
        for (int control = 3; control <= 7; ++control) {
            pf::Node* menu = scene->getChildByTag(control);
            if (!menu || !menu->isVisible()) continue;
            if (const pf::Node* item = menu->getChildByTag(control); item && item->isVisible()) {
                ending.push_back(worldBox(*item));
            }
        }
        // The order of the table is the order in which the tests see a touch. Boxes are gathered
        // until the wanted test comes up, and the method returns there, so later tests never count
        // as covering it.
        for (const touch::Test& test : entry->tests) {
            const pf::Node* node = scene->getChildByTag(test.tag);
            if (test.tag != tag) {
                if (!node) continue;
                // One branch that goes on is enough to put the whole test among those that let the
                // touch through.
                const bool goesOn = std::any_of(test.decision.begin(), test.decision.end(),
                                                [](const steps::Branch& b) { return b.continues; });
                (goesOn ? going : ending).push_back(worldBox(*node));
                continue;
            }
            if (!node) return out;
            const pf::Rect box = worldBox(*node);
            auto in = [](const std::vector<pf::Rect>& rects, pf::Vec2 p) {
                return std::any_of(rects.begin(), rects.end(),
                                   [&](const pf::Rect& r) { return r.contains(p); });
            };
            const pf::Vec2 centre(round2(box.midX()), round2(box.midY()));
            // An open centre settles the matter at once. If a test that goes on lies over it, the
            // centre is kept as a `through` point and the grid is searched for a second point that
            // reaches this test alone.
            if (box.contains(centre) && !in(ending, centre)) {
                out.push_back({centre, in(going, centre)});
                if (!out.back().through) return out;
            }
            // The 49 inner points at eighths of the box, column by column, the edges left out: a
            // box from 100, 80 wide, is tried at x = 110, 120 up to 170. The first free one ends
            // the search, so the result has two points at most, and none when the box is covered
            // throughout.
            for (int i = 1; i < 8; ++i) {
                for (int j = 1; j < 8; ++j) {
                    const pf::Vec2 p(round2(box.minX() + box.size.width * float(i) / 8),
                                     round2(box.minY() + box.size.height * float(j) / 8));
                    if (box.contains(p) && !in(ending, p) && !in(going, p)) {
                        out.push_back({p, false});
                        return out;
                    }
                }
            }
            return out;
        }
        return out;
    }

    // The centre comes first when it can be used at all, even through another test; otherwise it
    // is the grid's point.
    static bool pointFor(Escape1GameScene* scene, int tag, pf::Vec2* out) {
        const std::vector<Point> points = pointsFor(scene, tag);
        if (points.empty()) return false;
        *out = points.front().at;
        return true;
    }

    std::string signature() const {
        // Gives one piece per test in the table's order, such as
        // "12:100.00,50.00;13:-;14:covered;", where "-" means no node. restore() compares the
        // texts as they are, so their form must not depend on how the game came here. Outside a
        // room, or in a view without rules, it is empty.
        Escape1GameScene* scene = gameScene();
        if (!scene) return {};
        const touch::Entry* entry = entryOf(scene->currentView());
        std::string s;
        if (!entry) return s;
        char buf[96];
        for (const touch::Test& test : entry->tests) {
            const pf::Node* node = scene->getChildByTag(test.tag);
            if (!node) {
                std::snprintf(buf, sizeof buf, "%d:-;", test.tag);
            } else {
                // Where a tap reaches it. A tag keeps the box of the layout that made it first (tag
                // 93's two boxes share their centre): the explorer taps there, so one state it is.
                pf::Vec2 p;
                if (Impl::pointFor(scene, test.tag, &p)) {
                    std::snprintf(buf, sizeof buf, "%d:%.2f,%.2f;", test.tag, double(p.x),
                                  double(p.y));
                } else {
                    std::snprintf(buf, sizeof buf, "%d:covered;", test.tag);
                }
            }
            s += buf;
        }
        return s;
    }
};

Player::Impl* Player::Impl::current = nullptr;

Player::Player(const host::Options& options, const host::AppFactory& makeApp)
    : impl_(std::make_unique<Impl>()) {
    // The session gets a copy with the trace off and the store in memory; the app is still made
    // from the options as they were given.
    host::Options quiet = options;
    quiet.trace = false;
    quiet.memoryStore = true;
    impl_->session =
        std::make_unique<host::PlatformSession>(quiet, host::PlatformSession::Kind::Headless);
    // Each early return leaves ok_ false and the coverage listener unset, so a caller has to ask
    // whether the player is ok before using it.
    if (!impl_->session->ok()) return;
    // The search draws nothing and checks no asset; it only needs the pictures' sizes.
    pf::TextureCache::get().setSizesOnly(true);
    pf::Assets::get().setPackFixed(true);
    pf::setLogSink([](std::string_view) {});
    // Faults are taken only while an action runs, so lines logged during a restore are not put
    // down to any action. The listener holds `this`, which is why the destructor has to remove it.
    impl_->logListener = pf::addLogListener([this](std::string_view line) {
        if (!impl_->outcome) return;
        for (const char* fault : kFaultLines) {
            if (line.find(fault) != std::string_view::npos)
                impl_->outcome->faults.emplace_back(line);
        }
    });
    impl_->app = makeApp(options);
    if (!impl_->app) return;
    Impl::current = impl_.get();
    coverage::setListener(&Impl::listen);
    ok_ = true;
}

Player::~Player() {
    // The listeners go first, so that scenes being torn down report nothing to a player on its way
    // out. Then the scenes end, then the app goes, and the session last of all, with impl_.
    coverage::setListener(nullptr);
    Impl::current = nullptr;
    pf::removeLogListener(impl_->logListener);
    if (impl_->session) impl_->session->endScenes();
    impl_->app.reset();
}

bool Player::restore(const State& state, const std::string& signature, std::string* mismatch) {
    // The order matters. The old scenes must be gone before the new store is loaded, and the store
    // must be in place before sceneAt() builds the room from it. A fatal error left over from the
    // last action would make the next settle() report stuck at once.
    pf::Director::get().reset();
    pf::AutoreleasePool::drain();
    pf::clearFatalError();
    pf::Store::get().load(state.store);
    // The other kinds need only their store: a title is launched by perform(), and a stuck state
    // can only be quit.
    if (state.kind != State::Kind::Game) return true;
    pf::Scene* scene = Escape1GameScene::sceneAt(state.screen);
    if (!scene) return false;
    pf::Director::get().runWithScene(scene);
    // An empty signature skips the comparison. Otherwise a difference fails the restore and is put
    // into words for the report; a scene that cannot be built fails without any.
    if (!signature.empty()) {
        const std::string now = impl_->signature();
        if (now != signature) {
            if (mismatch) *mismatch = "restored " + now + " where the game had " + signature;
            return false;
        }
    }
    return true;
}

// Reads the running scene as well as the state, so that state has to be on screen when this is
// called. An edge of the graph names its action by the place in this list, so the order must come
// out the same each time.
std::vector<Action> Player::actions(const State& state) {
    std::vector<Action> out;
    auto add = [&](Action a) { out.push_back(std::move(a)); };
    switch (state.kind) {
        case State::Kind::Title: {
            // A first start shows the title over a fresh store: that is where a new game begins.
            Action a;
            a.kind = state.store.empty() ? Action::Kind::NewGame : Action::Kind::Continue;
            add(a);
            return out;
        }
        case State::Kind::Ending:
            return out;
        case State::Kind::Stuck:
            add(make(Action::Kind::Quit));
            return out;
        case State::Kind::Game:
            break;
    }
    Escape1GameScene* scene = impl_->gameScene();
    if (!scene) return out;
    // In the catalogue's order, whatever slots they sit in: the list must be the same for every
    // game in this state, played or put back.
    std::vector<std::string> items = boxItems();
    // Items the catalogue lacks share a number above the others, so they come last, sorted among
    // themselves by name to keep the order fixed.
    std::sort(items.begin(), items.end(), [](const std::string& x, const std::string& y) {
        const ItemEntry* a = ItemCatalogue::byKey(x);
        const ItemEntry* b = ItemCatalogue::byKey(y);
        return (a ? a->entryTag : 1 << 20) < (b ? b->entryTag : 1 << 20) || (!a && !b && x < y);
    });
    // Without the box's button no item can be selected, so tapping with an item, combining and
    // puzzles that need a tool are all left out.
    const bool boxOpens = scene->getChildByTag(4) && scene->getChildByTag(4)->isVisible();

    // The hotspots of the view, each where a tap reaches it; with each item when it can matter.
    if (const touch::Entry* entry = entryOf(scene->currentView());
        entry && scene->isTouchEnabled()) {
        // Two tests can give the same point, and a tap there does the same thing whichever of them
        // it is listed for, so it is listed once, for the earlier one.
        std::vector<std::pair<float, float>> done;
        for (const touch::Test& test : entry->tests) {
            for (const Impl::Point& point : Impl::pointsFor(scene, test.tag)) {
                const pf::Vec2 p = point.at;
                if (std::find(done.begin(), done.end(), std::pair{p.x, p.y}) != done.end())
                    continue;
                done.emplace_back(p.x, p.y);
                Action tap;
                tap.kind = Action::Kind::Tap;
                tap.tag = test.tag;
                tap.x = p.x;
                tap.y = p.y;
                // The plain tap is made with whatever is selected already; the ones with items
                // below select theirs first.
                add(tap);
                // An earlier test that acts on the point first may look at the selection too.
                if (!boxOpens || (!point.through && !readsSelection(test.decision))) continue;
                for (const std::string& item : items) {
                    Action use = tap;
                    use.kind = Action::Kind::UseItem;
                    use.item = item;
                    add(use);
                }
            }
        }
    }
    // The arrows that show.
    for (int tag : {5, 6, 7}) {
        if (const pf::Node* arrow = scene->getChildByTag(tag); arrow && arrow->isVisible()) {
            Action a;
            a.kind = Action::Kind::Arrow;
            a.tag = tag;
            add(a);
        }
    }
    // The item box: every item enlarged, with every item (itself too) tapped on it; only what the
    // box's rules do something with, each outcome once.
    if (boxOpens) {
        for (const std::string& enlarged : items) {
            // Outcomes are compared by address, so two entries are equal when the same rules apply
            // in the same order and the same item ends up selected. The list starts afresh for
            // each enlarged item but is shared by its spots.
            std::vector<std::pair<std::vector<const itembox::Outcome*>, int>> seen;
            std::vector<std::string> selections{enlarged};
            for (const std::string& other : items) {
                if (other != enlarged) selections.push_back(other);
            }
            for (int spot : {0, itembox::kHandleSpotLeft, itembox::kHandleSpotRight}) {
                // Spot 0 is the enlarged item as a whole; the two others exist on the handle only.
                if (spot && buttonTagOf(enlarged) != itembox::kHandle) continue;
                for (const std::string& selected : selections) {
                    const itembox::Result o =
                        itembox::combine({buttonTagOf(selected), buttonTagOf(enlarged), spot});
                    if (o.outcomes.empty()) continue;
                    if (std::find(seen.begin(), seen.end(), std::pair{o.outcomes, o.selected}) !=
                        seen.end()) {
                        continue;
                    }
                    seen.emplace_back(o.outcomes, o.selected);
                    Action a;
                    a.kind = Action::Kind::Combine;
                    a.item = selected;
                    a.item2 = enlarged;
                    a.tag = spot;
                    add(a);
                }
            }
        }
    }
    // The puzzles of the view, answered.
    const std::string_view view = scene->currentView();
    if (scene->isTouchEnabled()) {
        const puzzles::Table& table = puzzles::table();
        for (std::size_t i = 0; i < table.counters.size(); ++i) {
            if (view == table.counters[i].view) {
                add(make(Action::Kind::Solve, kSolveCounter + int(i)));
            }
        }
        for (std::size_t i = 0; i < table.sequences.size(); ++i) {
            // A sequence is placed by the view's tests that press its keys, not by a view of its
            // own as counters and dials are.
            const auto keys = testsRunning(view, steps::Puzzle::Key, table.sequences[i].name);
            if (keys.empty()) continue;
            // Keys pressed with an item: the first of them the player holds, from the box.
            const std::vector<std::string> tools = itemsTaken(*keys.front());
            if (tools.empty()) {
                add(make(Action::Kind::Solve, kSolveSequence + int(i)));
                continue;
            }
            if (!boxOpens) continue;
            for (const std::string& tool : tools) {
                if (std::find(items.begin(), items.end(), tool) == items.end()) continue;
                Action a = make(Action::Kind::Solve, kSolveSequence + int(i));
                a.item = tool;
                add(a);
                break;
            }
        }
        for (std::size_t i = 0; i < table.dials.size(); ++i) {
            if (view == table.dials[i].view) add(make(Action::Kind::Solve, kSolveDial + int(i)));
        }
    }
    // Any game at rest can be quit, so this closes the list for every room reached.
    add(make(Action::Kind::Quit));
    return out;
}

// The game must already be in `from`, put there by restore() or by playing: this neither loads the
// store nor builds the room.
Outcome Player::perform(const State& from, const Action& a, Script* script, int stopAtQuit) {
    Impl& p = *impl_;
    Outcome outcome;
    p.outcome = &outcome;
    p.script = script;
    p.stopAtQuit = stopAtQuit;
    p.stopped = false;
    // Both are set to the state before the action, so the first quit point is a real change from
    // `from` and not just the first look at the store.
    p.lastWrites = pf::Store::get().writes();
    p.lastStore = from.store;

    // A quit at rest runs no frame: it gives a title over the same store, and the action's text
    // stays empty.
    if (a.kind == Action::Kind::Quit) {
        outcome.result.kind = State::Kind::Title;
        outcome.result.store = from.store;
        p.outcome = nullptr;
        p.script = nullptr;
        return outcome;
    }
    Escape1GameScene* scene = p.gameScene();
    // Copied before anything is tapped, because the tap may change the view, and the script should
    // name the one it was made in.
    const std::string view = scene && scene->currentView() ? scene->currentView() : "";
    outcome.action = a.describe(view);
    switch (a.kind) {
        case Action::Kind::NewGame:
        case Action::Kind::Continue: {
            // The store is watched from the launch on, so whatever the start or the title writes
            // gives quit points as well.
            p.launch();
            p.frames(kTitleFrames);
            const int tag = a.kind == Action::Kind::NewGame ? EscapeTitleScene::kTagNewGame
                                                            : EscapeTitleScene::kTagContinue;
            pf::Node* title = p.runningLayer();
            const pf::Node* menu = title ? title->getChildByTag(tag) : nullptr;
            p.tapNode(menu ? menu->getChildByTag(tag) : nullptr,
                      a.kind == Action::Kind::NewGame ? "New game" : "Continue");
            break;
        }
        case Action::Kind::Tap:
            p.tap(a.x, a.y, "tag " + std::to_string(a.tag) + " of " + stemOf(view));
            break;
        case Action::Kind::UseItem:
            p.selectInBox(a.item);
            p.tap(a.x, a.y, "tag " + std::to_string(a.tag) + " of " + stemOf(view));
            break;
        case Action::Kind::Arrow: {
            const pf::Node* menu = scene ? scene->getChildByTag(a.tag) : nullptr;
            p.tapNode(menu ? menu->getChildByTag(a.tag) : nullptr, a.describe());
            break;
        }
        case Action::Kind::Combine: {
            p.openBox();
            // The first tap on an item selects it and the second enlarges it. The other item is
            // selected only after that, so that it is the one held when the enlarged picture is
            // tapped; an item used on itself is still selected.
            p.tapItem(a.item2, "select");
            p.tapItem(a.item2, "enlarge");
            if (a.item != a.item2) p.tapItem(a.item, "select");
            if (MenuGame2Layer* layer = p.box()) {
                const pf::Node* target = a.tag ? layer->getChildByTag(a.tag)
                                               : layer->getChildByTag(MenuGame2Layer::kEnlargedTag);
                p.tapNode(target, "tap the enlarged " + a.item2);
            }
            break;
        }
        case Action::Kind::Solve:
            p.solve(a);
            break;
        case Action::Kind::Quit:
            break;
    }
    outcome.result = p.settle();
    // settle() gave back nothing useful here. What a player finds after such a quit is a title
    // over the store as it was at that point, the last of quits.
    if (p.stopped) {
        outcome.result = {};
        outcome.result.kind = State::Kind::Title;
        outcome.result.store = outcome.quits.back();
    } else if (outcome.result.kind == State::Kind::Game) {
        // Only a room has one. Handed to restore() later, it shows whether the rebuilt screen
        // takes taps where the played one did.
        outcome.signature = p.signature();
    }
    // `outcome` is a local about to be returned, so the pointer must not stay behind for listeners
    // that hear from the next restore.
    p.outcome = nullptr;
    p.script = nullptr;
    return outcome;
}

Coverage Player::coverage() const {
    // Everything since the player was made, not the last action alone; coming from sets, each list
    // is sorted and free of repeats.
    Coverage c;
    c.views.assign(impl_->views.begin(), impl_->views.end());
    c.tests.assign(impl_->tests.begin(), impl_->tests.end());
    c.events.assign(impl_->events.begin(), impl_->events.end());
    c.passages.assign(impl_->passages.begin(), impl_->passages.end());
    c.stories.assign(impl_->stories.begin(), impl_->stories.end());
    return c;
}

}  // namespace explore

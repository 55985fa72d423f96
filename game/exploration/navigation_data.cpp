// Arrow navigation, read from content/navigation.txt (the notation is described there).
#include "game/exploration/navigation_data.h"

#include <map>
#include <string>

#include "game/content/content.h"

namespace {

// The rows as read. Order matters in the vectors: lookups by room or view take the first row that
// matches, and a decision takes its first branch that holds.
struct Navigation {
    std::vector<MainViewRow> mains;
    std::vector<RingRow> rings;
    std::vector<BackRule> backs;
    std::map<std::string, std::vector<NavChoice>, std::less<>> choices;
    std::map<int, std::vector<NavChoice>> starts;
    // Named choices the rows lead to, checked once the whole file is read.
    std::vector<std::pair<int, std::string>> choicesUsed;
};

bool readTarget(std::string_view text, NavTarget* t, Navigation& nav, content::Faults& faults,
                int line) {
    // Four forms are told apart here: "parent", "[main view N]", "[NAME]" for a named choice, and
    // a bare view name without its extension. False means a fault was added and the target must
    // not be used.
    text = content::trim(text);
    if (text == "parent") {
        t->kind = NavTarget::Kind::Parent;
        return true;
    }
    if (text.starts_with('[') && text.ends_with(']')) {
        std::string_view inner = text.substr(1, text.size() - 2);
        // Tested before the general bracket form, which would otherwise take "main view 2" as the
        // name of a choice.
        if (content::eat(inner, "main view ")) {
            t->kind = NavTarget::Kind::RoomMainView;
            // Rooms run from 1 to kRooms. Room 0 is refused, since roomOfMainView returns 0 to say
            // that a view is no main view.
            if (!content::integer(inner, &t->room) || t->room < 1 || t->room > kRooms) {
                faults.add(line, "no room " + std::string(inner));
                return false;
            }
            return true;
        }
        t->kind = NavTarget::Kind::Choice;
        t->view = content::keep(inner);
        // The choice's own row may come later in the file, so the name is noted with its line and
        // checked at the end of readNavigation.
        nav.choicesUsed.emplace_back(line, std::string(inner));
        return true;
    }
    const ViewRow* v = findView(std::string(text) + ".png");
    if (!v) {
        faults.add(line, "unknown view " + std::string(text));
        return false;
    }
    t->kind = NavTarget::Kind::View;
    // The pointer comes from the views table, so equal views have equal pointers; the test for a
    // second back rule relies on this.
    t->view = v->name;
    return true;
}

// "if C: T | if C: T | else: T", or a bare T.
bool readDecision(std::string_view text, std::vector<NavChoice>* out, Navigation& nav,
                  content::Faults& faults, int line) {
    // A bad branch clears this but the loop goes on, so that one reading reports the faults of all
    // the branches.
    bool ok = true;
    for (std::string_view part : content::split(text, '|')) {
        NavChoice c;
        // Taken before the prefix is eaten, which leaves the whole part as the target when it is a
        // bare T.
        std::string_view target = part;
        if (content::eat(part, "if ")) {
            // The last colon parts the condition from its target, so the condition may hold colons
            // of its own.
            const std::size_t colon = part.rfind(':');
            if (colon == std::string_view::npos) {
                faults.add(line, "a condition without ':' in " + std::string(part));
                ok = false;
                continue;
            }
            c.when = rules::parse(part.substr(0, colon), faults, line);
            rules::check(c.when, faults, line);
            target = part.substr(colon + 1);
        } else if (content::eat(part, "else:")) {
            target = part;
        }
        if (!readTarget(target, &c.target, nav, faults, line)) {
            ok = false;
            continue;
        }
        out->push_back(std::move(c));
    }
    // pick returns the first branch that holds, so a closing branch without a condition guarantees
    // an answer. "if C: x | else: y" passes, "if C: x" alone does not. It is not tested after
    // another fault, where the last branch may simply have been dropped.
    if (ok && (out->empty() || !out->back().when.always())) {
        faults.add(line, "the last branch must hold always (\"else:\")");
        ok = false;
    }
    return ok;
}

void readNavigation(std::string_view text, Navigation& nav, content::Faults& faults) {
    for (const content::Line& line : content::lines(text)) {
        std::string_view rest = line.text;
        // Only the first colon ends the head; the colons of "if C: T" stay in the body for
        // readDecision.
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) {
            faults.add(line.number, "expected KIND NAME: …");
            continue;
        }
        std::string_view head = content::trim(rest.substr(0, colon));
        const std::string_view body = content::trim(rest.substr(colon + 1));
        const int n = line.number;
        int number = 0;
        if (content::eat(head, "main ")) {
            MainViewRow row{0, {}};
            if (!content::integer(head, &row.room)) {
                faults.add(n, "bad room " + std::string(head));
                continue;
            }
            // The row is stored only when its whole decision was read, so a faulty one leaves the
            // room without this row instead of with half its branches.
            if (readDecision(body, &row.views, nav, faults, n)) nav.mains.push_back(std::move(row));
        } else if (content::eat(head, "ring ")) {
            RingRow ring{};
            std::string_view l = body, r;
            if (!content::integer(head, &ring.room) || !content::eat(l, "left ") ||
                l.find(", right ") == std::string_view::npos) {
                faults.add(n, "expected ring ROOM: left L, right R");
                continue;
            }
            // The 8 is the length of ", right ". In "2, right 4" the mark is found at 1, so the
            // right room starts at 9, "4". The left part must be cut second, because both cuts
            // search l.
            r = l.substr(l.find(", right ") + 8);
            l = l.substr(0, l.find(", right "));
            if (!content::integer(l, &ring.left) || !content::integer(r, &ring.right)) {
                faults.add(n, "expected ring ROOM: left L, right R");
                continue;
            }
            nav.rings.push_back(ring);
        } else if (content::eat(head, "back ")) {
            BackRule rule{nullptr, {}, 0, false, n};
            constexpr std::string_view kClears = " clearing return view";
            // The suffix has to come off before the view is looked up, or "bg4-1 clearing return
            // view" would be sought as a view name.
            if (head.ends_with(kClears)) {
                rule.clearsReturnView = true;
                head.remove_suffix(kClears.size());
            }
            const ViewRow* v = findView(std::string(content::trim(head)) + ".png");
            if (!v) {
                faults.add(n, "unknown view " + std::string(head));
                continue;
            }
            rule.view = v->name;
            for (const BackRule& other : nav.backs) {
                // Compares pointers, which works because both names are constants of the views
                // table.
                if (other.view == rule.view)
                    faults.add(n, "a second back rule for " + std::string(head));
            }
            if (!readDecision(body, &rule.choices, nav, faults, n)) continue;
            // Taken after readDecision has filled the choices.
            rule.count = static_cast<std::uint8_t>(rule.choices.size());
            nav.backs.push_back(std::move(rule));
        } else if (content::eat(head, "choice ")) {
            std::vector<NavChoice> choice;
            if (readDecision(body, &choice, nav, faults, n)) {
                nav.choices.emplace(std::string(content::trim(head)), std::move(choice));
            }
        } else if (content::eat(head, "start ") && content::integer(head, &number)) {
            // A start row whose stage is not a number does not get here; it falls through to the
            // unknown-row fault.
            std::vector<NavChoice> start;
            if (readDecision(body, &start, nav, faults, n))
                nav.starts.emplace(number, std::move(start));
        } else {
            faults.add(n, "unknown row " + std::string(head));
        }
    }
    // Done after the loop so that a row may lead to a choice written further down.
    for (const auto& [line, name] : nav.choicesUsed) {
        if (!nav.choices.count(name)) faults.add(line, "unknown choice [" + name + "]");
    }
}

content::Loaded<Navigation>& navigation() {
    static content::Loaded<Navigation> table(kNavigationFile, &readNavigation);
    return table;
}

const Navigation& nav() {
    return navigation().data();
}

// What navigation conditions can see: the flags and the return view. Numbers answer with their
// default and no item is selected, so a condition on either does not follow the real game state.
rules::State stateOf(const FlagReader& flag, std::string_view returnView) {
    rules::State s;
    s.flag = flag;
    s.number = [](std::string_view, int def) { return def; };
    s.selected = "";
    s.returnView = std::string(returnView);
    return s;
}

// The first branch whose condition holds, so the order of branches in the file is their priority.
// Null when none holds or the list is empty.
const NavChoice* pick(const std::vector<NavChoice>& choices, std::string_view returnView,
                      const FlagReader& flag) {
    const rules::State state = stateOf(flag, returnView);
    for (const NavChoice& c : choices) {
        if (rules::holds(c.when, state)) return &c;
    }
    return nullptr;
}

// The views table's constant for a name, so the scene can keep the pointer.
const char* interned(std::string_view name) {
    const ViewRow* v = findView(name);
    return v ? v->name : nullptr;
}

// Drops the last "-part" of the name: "bg4-1-2.png" becomes "bg4-1.png". Null when the name has no
// ".png" or no dash, or when the shortened name is not in the views table.
const char* parentOf(std::string_view view) {
    constexpr std::string_view kExt = ".png";
    if (!view.ends_with(kExt)) return nullptr;
    std::string_view stem = view.substr(0, view.size() - kExt.size());
    const auto dash = stem.rfind('-');
    if (dash == std::string_view::npos) return nullptr;
    return interned(std::string(stem.substr(0, dash)) + ".png");
}

// Turns a target into a view name. Rooms and named choices pick again by the flags and come back
// here with their own target; `current` matters for Parent alone.
const char* resolve(const NavTarget& t, std::string_view current, const FlagReader& flag) {
    switch (t.kind) {
        case NavTarget::Kind::View:
            return interned(t.view);
        case NavTarget::Kind::Parent:
            return parentOf(current);
        case NavTarget::Kind::RoomMainView:
            return mainViewOfRoom(t.room, flag);
        case NavTarget::Kind::Choice:
            return namedChoice(t.view, flag);
    }
    return nullptr;
}

const RingRow* ringOf(int room) {
    for (const RingRow& r : nav().rings) {
        if (r.room == room) return &r;
    }
    return nullptr;
}

std::optional<NavStep> turn(std::string_view view, bool left, const FlagReader& flag) {
    // A close-up gives room 0, which has no ring row in the range crossCheckNavigation covers, so
    // the side arrows yield no step there.
    const RingRow* ring = ringOf(roomOfMainView(view));
    if (!ring) return std::nullopt;
    // The view to hide is the one the flags choose for the room now, worked out afresh rather than
    // taken from `view`.
    const char* hide = mainViewOfRoom(ring->room, flag);
    // With "ring 1: left 4, right 2", turning left from room 1 leads to the main view of room 4.
    const char* target = mainViewOfRoom(left ? ring->left : ring->right, flag);
    if (!hide || !target) return std::nullopt;
    return NavStep{.hide = hide, .target = target};
}

}  // namespace

std::span<const MainViewRow> mainViewTable() {
    return nav().mains;
}
std::span<const RingRow> ringTable() {
    return nav().rings;
}
std::span<const BackRule> backRuleTable() {
    return nav().backs;
}
const std::vector<content::Fault>& navigationFaults() {
    return navigation().faults();
}

// Checks the finished table through nav(), so it must run after the read and not from within it.
// It looks for what no single row can show: rooms without rows and views without a way back.
void crossCheckNavigation(content::Faults& faults) {
    auto hasMain = [](int room) {
        for (const MainViewRow& row : nav().mains) {
            if (row.room == room) return true;
        }
        return false;
    };
    for (int room = 1; room <= kRooms; ++room) {
        if (!hasMain(room)) faults.add(0, "no main view for room " + std::to_string(room));
        const RingRow* ring = ringOf(room);
        if (!ring) {
            faults.add(0, "no ring row for room " + std::to_string(room));
            continue;
        }
        for (int to : {ring->left, ring->right}) {
            if (to < 1 || to > kRooms || !hasMain(to)) {
                faults.add(0, "ring " + std::to_string(room) + " turns to room " +
                                  std::to_string(to) + ", which has no main view");
            }
        }
    }
    // A close-up without its rule would leave the back arrow doing nothing: a dead end.
    for (const ViewRow& view : allViews()) {
        // Main views leave by the side arrows, so a back rule is asked of the other views only.
        if (isMainView(view.name) || findBackRule(view.name)) continue;
        std::string_view name(view.name);
        name.remove_suffix(name.ends_with(".png") ? 4 : 0);
        faults.add(0, "no back rule for the close-up " + std::string(name));
    }
}

const BackRule* findBackRule(std::string_view view) {
    for (const BackRule& r : nav().backs) {
        if (view == r.view) return &r;
    }
    return nullptr;
}

// Searches the branches of each main row whatever their conditions, so a view still counts as its
// room's main view when the flags would now choose another. Returns 0 when no row names it.
int roomOfMainView(std::string_view view) {
    for (const MainViewRow& row : nav().mains) {
        for (const NavChoice& c : row.views) {
            // readTarget sets no view for a parent or room target, hence the null test before the
            // comparison.
            if (c.target.view && view == c.target.view) return row.room;
        }
    }
    return 0;
}

bool isMainView(std::string_view view) {
    return roomOfMainView(view) != 0;
}

const char* mainViewOfRoom(int room, const FlagReader& flag) {
    for (const MainViewRow& row : nav().mains) {
        if (row.room != room) continue;
        // No return view is passed, so a condition on it sees empty text; a room's main view
        // depends on the flags alone.
        const NavChoice* c = pick(row.views, {}, flag);
        return c ? resolve(c->target, {}, flag) : nullptr;
    }
    return nullptr;
}

const char* namedChoice(std::string_view name, const FlagReader& flag) {
    const auto it = nav().choices.find(name);
    if (it == nav().choices.end()) return nullptr;
    // As there is no current view here, a parent target could not be worked out and gives null.
    const NavChoice* c = pick(it->second, {}, flag);
    // A choice leads to a view (or another choice), never to a parent.
    return c && c->target.kind != NavTarget::Kind::Parent ? resolve(c->target, {}, flag) : nullptr;
}

bool isChoice(std::string_view name) {
    return nav().choices.count(name) > 0;
}

const char* spot1_3Choice(const FlagReader& flag) {
    return namedChoice("spot 1-3", flag);
}

// The view for a stage by its start row; null when the stage has none, which the caller must
// handle.
const char* startingView(int stage, const FlagReader& flag) {
    const auto it = nav().starts.find(stage);
    if (it == nav().starts.end()) return nullptr;
    const NavChoice* c = pick(it->second, {}, flag);
    return c && c->target.kind != NavTarget::Kind::Parent ? resolve(c->target, {}, flag) : nullptr;
}

std::optional<NavStep> backGroundLeftChangeImgCalc(std::string_view view, const FlagReader& flag) {
    return turn(view, true, flag);
}

std::optional<NavStep> backGroundRightChangeImgCalc(std::string_view view, const FlagReader& flag) {
    return turn(view, false, flag);
}

// Unlike the side arrows, the back arrow can depend on where the player came from: the return view
// takes part in picking the branch, and `view` is what a parent target is worked out from. Nothing
// is returned when the rule, the branch or the target is missing.
std::optional<NavStep> backGroundBottomChangeImgCalc(std::string_view view,
                                                     std::string_view returnView,
                                                     const FlagReader& flag) {
    const BackRule* r = findBackRule(view);
    if (!r) return std::nullopt;
    const NavChoice* c = pick(r->choices, returnView, flag);
    if (!c) return std::nullopt;
    const char* target = resolve(c->target, view, flag);
    if (!target) return std::nullopt;
    return NavStep{.hide = interned(view),
                   .target = target,
                   .toMainView = isMainView(target),
                   .clearReturnView = r->clearsReturnView};
}

// The move written in the tables' step language. With both flags set it gives Hide, Layout,
// MainViewArrows, SetReturnView, Picture; with neither, the arrows and return view steps fall away
// and three remain.
steps::Steps NavStep::steps() const {
    steps::Steps out;
    auto add = [&](steps::Op op, const char* view) {
        steps::Step s;
        s.op = op;
        s.view = view;
        out.push_back(std::move(s));
    };
    // Null when the view being left is not in the views table; the move then goes on without
    // hiding a layout.
    if (hide) add(steps::Op::Hide, hide);
    add(steps::Op::Layout, target);
    if (toMainView) add(steps::Op::MainViewArrows, nullptr);
    // A null view here stands for clearing the return view.
    if (clearReturnView) add(steps::Op::SetReturnView, nullptr);
    add(steps::Op::Picture, target);
    return out;
}

// The arrow rules read by one small interpreter. Flag defaults: event flags read true, except the
// three that choose a main view (event428b, event437a, event448a), which read false; item flags
// read false.
#include "game/exploration/navigation_data.h"

#include <initializer_list>
#include <string>

namespace {

using Kind = NavCondition::Kind;

constexpr NavCondition flag(const char* key, bool def = true) {
    return {Kind::Flag, key, def};
}
constexpr NavCondition notFlag(const char* key, bool def = true) {
    return {Kind::NotFlag, key, def};
}
constexpr NavCondition obtained(const char* item) {
    return {Kind::Flag, item, false};
}
constexpr NavCondition returnIs(const char* view) {
    return {Kind::ReturnViewIs, view, false};
}

constexpr NavTarget parent() {
    return {NavTarget::Kind::Parent};
}
constexpr NavTarget mainOf(int room) {
    return {NavTarget::Kind::RoomMainView, nullptr, room};
}
constexpr NavTarget spot13() {
    return {NavTarget::Kind::Spot1_3Choice};
}
constexpr NavTarget view(const char* name) {
    return {NavTarget::Kind::View, name};
}

constexpr NavChoice to(NavTarget target, NavCondition when = {}, NavCondition andWhen = {}) {
    return {when, andWhen, target};
}
constexpr NavChoice to(const char* name, NavCondition when = {}, NavCondition andWhen = {}) {
    return {when, andWhen, view(name)};
}

constexpr BackRule rule(const char* closeUp, std::initializer_list<NavChoice> choices,
                        bool clearsReturnView = false) {
    BackRule r{.view = closeUp, .clearsReturnView = clearsReturnView};
    for (const NavChoice& c : choices) r.choices[r.count++] = c;
    return r;
}
constexpr BackRule rule(const char* closeUp, NavTarget target) {
    return rule(closeUp, {to(target)});
}
constexpr BackRule rule(const char* closeUp, const char* target) {
    return rule(closeUp, {to(target)});
}

constexpr MainViewRow kMainViews[] = {
    {1, "bg4-1.png", flag("event428b", false), flag("event448a", false)},
    {1, "bg4-1z.png", notFlag("event428b", false), flag("event448a", false)},
    {1, "bg4-1g.png", notFlag("event448a", false)},
    {5, "bg4-5a.png", flag("event437a", false), obtained("item4_3")},
    {5, "bg4-5z.png", flag("event437a", false), notFlag("item4_3", false)},
    {5, "bg4-5f.png", notFlag("event437a", false)},
    {2, "bg4-2.png"},
    {3, "bg4-3.png"},
    {4, "bg4-4.png"},
    {6, "bg4-6.png"},
    {7, "bg4-7.png"},
    {8, "bg4-8.png"},
};

// In ring A (rooms 1-4) the left arrow counts up, in ring B (rooms 5-8) it counts down.
constexpr RingRow kRings[] = {
    {1, 2, 4}, {2, 3, 1}, {3, 4, 2}, {4, 1, 3}, {5, 8, 6}, {6, 5, 7}, {7, 6, 8}, {8, 7, 5},
};

// The spot 1-3 choice: opened (event411opened) picks the "2" states, W (event431item4_17b or
// event432a) picks "3a" over "3b".
constexpr NavChoice kSpot1_3Choice[] = {
    to("bg4-1-3a2.png", flag("event411opened"), flag("event431item4_17b")),
    to("bg4-1-3a2.png", flag("event411opened"), flag("event432a")),
    to("bg4-1-3b2.png", flag("event411opened")),
    to("bg4-1-3a.png", flag("event431item4_17b")),
    to("bg4-1-3a.png", flag("event432a")),
    to("bg4-1-3b.png"),
};

// First-level close-ups of room 1 go back by event428b alone, never to bg4-1g.
constexpr std::initializer_list<NavChoice> kRoom1Main = {to("bg4-1.png", flag("event428b", false)),
                                                         to("bg4-1z.png")};
constexpr std::initializer_list<NavChoice> kRoom1_4a = {
    to("bg4-1-4a.png", flag("event428b", false)), to("bg4-1-4a2.png")};
constexpr std::initializer_list<NavChoice> kRoom1_4a_3a = {
    to("bg4-1-4a-3a2.png", obtained("item4_1")), to("bg4-1-4a-3a.png")};
constexpr std::initializer_list<NavChoice> kRoom5Spot1 = {to("bg4-5a.png", obtained("item4_3")),
                                                          to("bg4-5z.png")};
// Spots 1 and 5 of the wall reached sideways from spot 3 go back there.
constexpr std::initializer_list<NavChoice> kBackToSpot3 = {
    to("bg4-1-3a-3a.png", returnIs("bg4-1-3a-3a.png")),
    to("bg4-1-3a-3b.png", returnIs("bg4-1-3a-3b.png")),
    to("bg4-1-3a-3c.png", returnIs("bg4-1-3a-3c.png")), to(spot13())};
// Spot 6 reached sideways from spot 4 goes back there.
constexpr std::initializer_list<NavChoice> kBackToSpot4 = {
    to("bg4-1-3a-4a.png", returnIs("bg4-1-3a-4a.png")),
    to("bg4-1-3a-4b.png", returnIs("bg4-1-3a-4b.png")), to(spot13())};

constexpr bool kClears = true;

constexpr BackRule kBackRules[] = {
    // Room 1
    rule("bg4-1-1a.png", kRoom1Main),
    rule("bg4-1-2a.png", kRoom1Main),
    rule("bg4-1-2a-1a.png", parent()),
    rule("bg4-1-2a-1a-1a.png", parent()),
    rule("bg4-1-2a-1a-1b.png", parent()),
    rule("bg4-1-2a-1a-2a.png", parent()),
    rule("bg4-1-2a-2a.png", parent()),
    rule("bg4-1-2a-2e.png", parent()),
    rule("bg4-1-3a.png", kRoom1Main),
    rule("bg4-1-3a2.png", kRoom1Main),
    rule("bg4-1-3b.png", kRoom1Main),
    rule("bg4-1-3b2.png", kRoom1Main),
    rule("bg4-1-3a-1a.png", kBackToSpot3, kClears),
    rule("bg4-1-3a-2a.png", spot13()),
    rule("bg4-1-3a-2b.png", spot13()),
    rule("bg4-1-3a-3a.png", spot13()),
    rule("bg4-1-3a-3b.png", spot13()),
    rule("bg4-1-3a-3c.png", spot13()),
    rule("bg4-1-3a-3c-1.png", parent()),
    rule("bg4-1-3a-3c-2.png", parent()),
    rule("bg4-1-3a-3c-3.png", parent()),
    rule("bg4-1-3a-4a.png", spot13()),
    rule("bg4-1-3a-4b.png", spot13()),
    rule("bg4-1-3a-4b-1.png", parent()),
    rule("bg4-1-3a-4b-2.png", parent()),
    rule("bg4-1-3a-4b-3.png", parent()),
    rule("bg4-1-3a-5a.png", kBackToSpot3, kClears),
    rule("bg4-1-3a-5b.png", spot13()),
    rule("bg4-1-3a-6a.png", kBackToSpot4, kClears),
    rule("bg4-1-3a-6b.png", kBackToSpot4, kClears),
    rule("bg4-1-3a-6c.png", kBackToSpot4, kClears),
    rule("bg4-1-3a-7a.png", spot13()),
    rule("bg4-1-3a-7b.png", spot13()),
    rule("bg4-1-3a-7c.png", spot13()),
    rule("bg4-1-3a-7d.png", spot13()),
    rule("bg4-1-3a-7e.png", spot13()),
    rule("bg4-1-3a-7i.png", spot13()),
    rule("bg4-1-3a-7p.png", spot13()),
    rule("bg4-1-3a-7q.png", spot13()),
    rule("bg4-1-4a.png", kRoom1Main),
    rule("bg4-1-4a2.png", kRoom1Main),
    rule("bg4-1-4a-1a.png", parent()),
    rule("bg4-1-4a-1b.png", "bg4-1-4a2.png"),
    rule("bg4-1-4a-1b-1a.png", parent()),
    rule("bg4-1-4a-1b-1b.png", parent()),
    rule("bg4-1-4a-1b-1c.png", parent()),
    rule("bg4-1-4a-1b-2a.png", parent()),
    rule("bg4-1-4a-1b-2a-1.png", parent()),
    rule("bg4-1-4a-1b-2b.png", parent()),
    rule("bg4-1-4a-1b-2b-1.png", parent()),
    rule("bg4-1-4a-1b-2c.png", parent()),
    rule("bg4-1-4a-1b-2c-1.png", parent()),
    rule("bg4-1-4a-2a.png", kRoom1_4a),
    rule("bg4-1-4a-3a.png", kRoom1_4a),
    rule("bg4-1-4a-3a2.png", kRoom1_4a),
    rule("bg4-1-4a-3a-a.png", kRoom1_4a_3a),
    rule("bg4-1-4a-3a-b.png", kRoom1_4a_3a),
    rule("bg4-1-4a-3a-c.png", kRoom1_4a_3a),
    rule("bg4-1-4a-3a-d.png", kRoom1_4a_3a),
    // Room 2
    rule("bg4-2-1b.png", "bg4-2.png"),
    rule("bg4-2-2a.png", "bg4-2.png"),
    rule("bg4-2-2a-1a.png", parent()),
    rule("bg4-2-2a-2a.png", parent()),
    rule("bg4-2-2a-2a-1.png", parent()),
    rule("bg4-2-2a-2b.png", parent()),
    rule("bg4-2-2a-2c.png", parent()),
    rule("bg4-2-3a.png", "bg4-2.png"),
    rule("bg4-2-3a-1a.png", parent()),
    rule("bg4-2-3a-2a.png", parent()),
    rule("bg4-2-4a.png", "bg4-2.png"),
    rule("bg4-2-4a-1a.png", parent()),
    rule("bg4-2-4a-2a.png", parent()),
    rule("bg4-2-4a-3a.png", parent()),
    rule("bg4-2-4a-3a-1.png", parent()),
    rule("bg4-2-4a-3b.png", parent()),
    rule("bg4-2-4a-3c.png", parent()),
    rule("bg4-2-5a.png", {to("bg4-1-2a.png", returnIs("bg4-1-2a.png")), to("bg4-2.png")}, kClears),
    // Room 3
    rule("bg4-3-1a.png", "bg4-3.png"),
    rule("bg4-3-1a-1a.png", parent()),
    rule("bg4-3-1a-1b.png", parent()),
    rule("bg4-3-1a-1c.png", parent()),
    rule("bg4-3-1a-1d.png", parent()),
    rule("bg4-3-1a-2a.png", parent()),
    rule("bg4-3-2a.png", "bg4-3.png"),
    rule("bg4-3-2a-1a.png", parent()),
    rule("bg4-3-2b.png", "bg4-3.png"),
    rule("bg4-3-3a.png", "bg4-3.png"),
    rule("bg4-3-3a-1a.png", parent()),
    rule("bg4-3-3a-2a.png", parent()),
    rule("bg4-3-3a-2a-1a.png", {to("bg4-3-3a-2c.png", obtained("item4_17")),
                                to("bg4-3-3a-2a.png", flag("event402b")), to("bg4-3-3a-2b.png")}),
    rule("bg4-3-3a-2b.png", parent()),
    rule("bg4-3-3a-2c.png", parent()),
    // Room 4
    rule("bg4-4-1a.png", "bg4-4.png"),
    rule("bg4-4-1a-1a.png", {to("bg4-4.png", returnIs("bg4-4.png")), to("bg4-4-1a.png")}, kClears),
    rule("bg4-4-1a-1b.png", parent()),
    rule("bg4-4-2a.png", "bg4-4.png"),
    rule("bg4-4-2a-1a.png", parent()),
    rule("bg4-4-2a-2a.png", parent()),
    rule("bg4-4-2a-2b.png", parent()),
    rule("bg4-4-2a-2c.png", parent()),
    rule("bg4-4-2a-3a.png", parent()),
    rule("bg4-4-2a-3d.png", parent()),
    rule("bg4-4-3a.png", "bg4-4.png"),
    rule("bg4-4-3a-1a.png", parent()),
    rule("bg4-4-3a-2a.png", parent()),
    rule("bg4-4-4a.png", "bg4-4.png"),
    rule("bg4-4-4a-1a.png", parent()),
    rule("bg4-4-4a-2a.png", parent()),
    // Room 5
    rule("bg4-5a-1a.png", kRoom5Spot1),
    rule("bg4-5a-1b.png", kRoom5Spot1),
    rule("bg4-5a-1c.png", kRoom5Spot1),
    rule("bg4-5a-1d.png", kRoom5Spot1),
    rule("bg4-5a-1d-1.png", parent()),
    rule("bg4-5a-2a.png", mainOf(5)),
    rule("bg4-5a-2a-1a.png", parent()),
    rule("bg4-5a-2a-1b.png", "bg4-5a-2b.png"),
    rule("bg4-5a-2a-1c.png", "bg4-5a-2b.png"),
    rule("bg4-5a-2a-2a.png", parent()),
    rule("bg4-5a-2a-2b.png", parent()),
    rule("bg4-5a-2b.png", mainOf(5)),
    rule("bg4-5f-1a.png", "bg4-5f.png"),
    rule("bg4-5f-1a-1a.png", parent()),
    rule("bg4-5f-1a-2a.png", parent()),
    rule("bg4-5f-1a-2a1.png", parent()),
    rule("bg4-5f-1a-2b.png", parent()),
    rule("bg4-5f-1a-2c.png", parent()),
    rule("bg4-5f-2a.png", "bg4-5a.png"),
    // Room 6
    rule("bg4-6-1a.png", "bg4-6.png"),
    rule("bg4-6-1b.png", "bg4-6.png"),
    rule("bg4-6-2a.png", "bg4-6.png"),
    rule("bg4-6-2d.png", "bg4-6.png"),
    rule("bg4-6-2f-1.png", "bg4-6-2d.png"),
    rule("bg4-6-2f-2.png", "bg4-6-2d.png"),
    rule("bg4-6-2f-3.png", "bg4-6-2d.png"),
    // Room 7
    rule("bg4-7-1a.png", "bg4-7.png"),
    rule("bg4-7-1a-1.png", parent()),
    rule("bg4-7-1b.png", "bg4-7.png"),
    rule("bg4-7-1c.png", "bg4-7.png"),
    rule("bg4-7-2a.png", {to("bg4-7.png", returnIs("bg4-7.png")), to("bg4-8.png")}, kClears),
    rule("bg4-7-2b.png", "bg4-7.png"),
    rule("bg4-7-2c.png", "bg4-7.png"),
    rule("bg4-7-2d.png", "bg4-7.png"),
    rule("bg4-7-2e.png", "bg4-7.png"),
    rule("bg4-7-2e-1.png", "bg4-7-2c.png"),
    rule("bg4-7-3a.png", "bg4-7.png"),
    rule("bg4-7-3b.png", "bg4-7.png"),
    // Room 8
    rule("bg4-8-1a.png",
         {to("bg4-5a.png", returnIs("bg4-5a.png")), to("bg4-5f.png", returnIs("bg4-5f.png")),
          to("bg4-5z.png", returnIs("bg4-5z.png")), to("bg4-8.png")},
         kClears),
    rule("bg4-8-1a-1a.png", parent()),
    rule("bg4-8-1a-1b.png", parent()),
    rule("bg4-8-1a-1c.png", parent()),
    rule("bg4-8-1a-1d.png", parent()),
    rule("bg4-8-1a-2a.png", parent()),
    rule("bg4-8-1a-2a-1.png", parent()),
    rule("bg4-8-1a-2b.png", parent()),
    rule("bg4-8-1a-2b-1.png", parent()),
    rule("bg4-8-1a-2b-2.png", "bg4-8-1a-2c.png"),
    rule("bg4-8-1a-2c.png", parent()),
    rule("bg4-8-2a.png", "bg4-8.png"),
    rule("bg4-8-2b.png", "bg4-8.png"),
};

bool holds(const NavCondition& c, std::string_view returnView, const FlagReader& flag) {
    switch (c.kind) {
        case Kind::Always:
            return true;
        case Kind::Flag:
            return flag(c.key, c.def);
        case Kind::NotFlag:
            return !flag(c.key, c.def);
        case Kind::ReturnViewIs:
            return returnView == c.key;
    }
    return false;
}

const NavChoice* pick(std::span<const NavChoice> choices, std::string_view returnView,
                      const FlagReader& flag) {
    for (const NavChoice& c : choices) {
        if (holds(c.when, returnView, flag) && holds(c.andWhen, returnView, flag)) return &c;
    }
    return nullptr;
}

// The views table's constant for a name, so the scene can keep the pointer.
const char* interned(std::string_view name) {
    const ViewRow* v = findView(name);
    return v ? v->name : nullptr;
}

const char* parentOf(std::string_view view) {
    constexpr std::string_view kExt = ".png";
    if (!view.ends_with(kExt)) return nullptr;
    std::string_view stem = view.substr(0, view.size() - kExt.size());
    const auto dash = stem.rfind('-');
    if (dash == std::string_view::npos) return nullptr;
    return interned(std::string(stem.substr(0, dash)) + ".png");
}

const char* resolve(const NavTarget& t, std::string_view current, const FlagReader& flag) {
    switch (t.kind) {
        case NavTarget::Kind::View:
            return interned(t.view);
        case NavTarget::Kind::Parent:
            return parentOf(current);
        case NavTarget::Kind::RoomMainView:
            return mainViewOfRoom(t.room, flag);
        case NavTarget::Kind::Spot1_3Choice:
            return spot1_3Choice(flag);
    }
    return nullptr;
}

const RingRow* ringOf(int room) {
    for (const RingRow& r : kRings) {
        if (r.room == room) return &r;
    }
    return nullptr;
}

std::optional<NavStep> turn(std::string_view view, bool left, const FlagReader& flag) {
    const RingRow* ring = ringOf(roomOfMainView(view));
    if (!ring) return std::nullopt;
    const char* hide = mainViewOfRoom(ring->room, flag);
    const char* target = mainViewOfRoom(left ? ring->left : ring->right, flag);
    if (!hide || !target) return std::nullopt;
    return NavStep{.hide = hide, .target = target};
}

}  // namespace

std::span<const MainViewRow> mainViewTable() {
    return kMainViews;
}
std::span<const RingRow> ringTable() {
    return kRings;
}
std::span<const BackRule> backRuleTable() {
    return kBackRules;
}

const BackRule* findBackRule(std::string_view view) {
    for (const BackRule& r : kBackRules) {
        if (view == r.view) return &r;
    }
    return nullptr;
}

int roomOfMainView(std::string_view view) {
    for (const MainViewRow& row : kMainViews) {
        if (view == row.view) return row.room;
    }
    return 0;
}

bool isMainView(std::string_view view) {
    return roomOfMainView(view) != 0;
}

const char* mainViewOfRoom(int room, const FlagReader& flag) {
    for (const MainViewRow& row : kMainViews) {
        if (row.room == room && holds(row.when, {}, flag) && holds(row.andWhen, {}, flag)) {
            return interned(row.view);
        }
    }
    return nullptr;
}

const char* spot1_3Choice(const FlagReader& flag) {
    const NavChoice* c = pick(kSpot1_3Choice, {}, flag);
    return c ? interned(c->target.view) : nullptr;
}

std::optional<NavStep> backGroundLeftChangeImgCalc(std::string_view view, const FlagReader& flag) {
    return turn(view, true, flag);
}

std::optional<NavStep> backGroundRightChangeImgCalc(std::string_view view, const FlagReader& flag) {
    return turn(view, false, flag);
}

std::optional<NavStep> backGroundBottomChangeImgCalc(std::string_view view,
                                                     std::string_view returnView,
                                                     const FlagReader& flag) {
    const BackRule* r = findBackRule(view);
    if (!r) return std::nullopt;
    const NavChoice* c = pick({r->choices.data(), r->count}, returnView, flag);
    if (!c) return std::nullopt;
    const char* target = resolve(c->target, view, flag);
    if (!target) return std::nullopt;
    return NavStep{.hide = interned(view),
                   .target = target,
                   .toMainView = isMainView(target),
                   .clearReturnView = r->clearsReturnView};
}

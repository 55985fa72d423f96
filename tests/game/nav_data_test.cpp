// Arrow navigation: the rings, the main views and the back rule of every close-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/exploration/navigation_data.h"
#include "game/exploration/views_data.h"

namespace {

// The save state as a map; absent keys read as the caller's default.
struct Flags {
    // The map owns its keys as strings. A key left out is not the same as one set to false: the
    // rule under test then supplies the default, and some story flags default to true.
    std::map<std::string, bool> values;
    // The returned reader keeps a pointer to this object rather than a copy of the map. It
    // therefore sees later changes to values, and it must not be used once the Flags object has
    // gone.
    FlagReader reader() const {
        return [this](std::string_view key, bool def) {
            // The map is ordered by plain std::string comparison, so a string_view has to be
            // turned into a string before it can be looked up.
            auto it = values.find(std::string(key));
            return it == values.end() ? def : it->second;
        };
    }
};

// Every flag the rules read, so a state can be spelled in full.
const char* const kNavFlags[] = {"event428b",         "event448a", "event437a", "item4_3",
                                 "item4_1",           "item4_17",  "event402b", "event411opened",
                                 "event431item4_17b", "event432a"};

// Writes each key of kNavFlags explicitly, so no default of the rules can show through for them.
// all(false) thus differs from an empty Flags, where event428b, for example, reads as true.
Flags all(bool value) {
    Flags f;
    for (const char* k : kNavFlags) f.values[k] = value;
    return f;
}

// Building a std::string from a null pointer is undefined, so a null name becomes a readable text
// that a failed comparison can print.
std::string str(const char* s) {
    return s ? s : "(none)";
}

// The three navigation fields of the scene, driven only by the arrows' results.
struct Explorer {
    // The flags are copied in, so an Explorer can outlive the state it was built from and be
    // copied itself. Pass false for main when the walk starts in a close-up, because the name is
    // not examined here.
    Explorer(std::string at, Flags f, bool main = true)
        : view(std::move(at)), mainView(main), flags(std::move(f)) {}

    std::string view;
    // Empty means that no return view is set. enter() fills it and a step with clearReturnView
    // empties it; other steps leave it standing.
    std::string returnView;
    bool mainView;
    Flags flags;

    // An absent step means the arrow does nothing: the state stays as it was and the caller gets
    // false. Otherwise the step is applied and the result is true.
    bool apply(const std::optional<NavStep>& step) {
        if (!step) return false;
        // This check must come before view is overwritten, since hide names the layout being left.
        // If the current view has no row, hide is compared with itself and the check passes.
        EXPECT_STREQ(step->hide, findView(view) ? findView(view)->name : step->hide);
        view = step->target;
        // A step can only raise mainView. Lowering it is the work of enter(), so going back from
        // one close-up to another leaves it false.
        if (step->toMainView) mainView = true;
        if (step->clearReturnView) returnView.clear();
        return true;
    }
    bool back() { return apply(backGroundBottomChangeImgCalc(view, returnView, flags.reader())); }
    bool left() { return apply(backGroundLeftChangeImgCalc(view, flags.reader())); }
    bool right() { return apply(backGroundRightChangeImgCalc(view, flags.reader())); }
    // What a touch rule does: set the return view and go into a close-up.
    void enter(const std::string& closeUp, const std::string& from = "") {
        // An empty from leaves the old return view in place instead of clearing it. A test can
        // thus find out whether an earlier back step really consumed it.
        if (!from.empty()) returnView = from;
        view = closeUp;
        mainView = false;
    }
};

// Splits the views into main views, which must have no back rule, and close-ups, which must have
// one. Comparing the two name sets at the end catches both a close-up without a rule and a rule
// for a view that is not a close-up.
TEST(NavData, EveryCloseUpHasOneBackRule) {
    std::set<std::string> closeUps;
    int mains = 0;
    for (const ViewRow& v : allViews()) {
        if (isMainView(v.name)) {
            ++mains;
            EXPECT_EQ(findBackRule(v.name), nullptr) << v.name;
        } else {
            closeUps.insert(v.name);
        }
    }
    // Rooms 1 and 5 have three main views apiece and the other six rooms have one: 3 + 3 + 6 = 12.
    EXPECT_EQ(mains, 12);
    EXPECT_EQ(backRuleTable().size(), 159u);
    std::set<std::string> ruled;
    int parentRules = 0;
    for (const BackRule& r : backRuleTable()) {
        // A set would silently swallow a second rule for the same view, so the result of the
        // insertion is checked as well as the final set.
        EXPECT_TRUE(ruled.insert(r.view).second) << "twice: " << r.view;
        // This has to stop the test, because a count of 0 would make the next index -1.
        ASSERT_GE(r.count, 1) << r.view;
        // The last branch is unconditional, so every rule decides.
        EXPECT_TRUE(r.choices[r.count - 1].when.always()) << r.view;
        for (int i = 0; i < r.count; ++i) {
            const NavTarget& t = r.choices[i].target;
            // Only a target of this kind carries a fixed view name that can be looked up here.
            // Other kinds get their view when the rule is evaluated, which the next test covers.
            if (t.kind == NavTarget::Kind::View) {
                EXPECT_NE(findView(t.view), nullptr) << t.view;
            }
        }
        // Picks the rules whose sole branch cuts the last segment off the name, as bg4-2-4a-3a-1
        // gives bg4-2-4a-3a. A name with one segment after the room, such as bg4-1-2a, has only
        // two hyphens and must not use it: cutting would give bg4-1 whatever the flags say.
        if (r.count == 1 && r.choices[0].target.kind == NavTarget::Kind::Parent) {
            ++parentRules;
            const std::string name = r.view;
            // Two or more segments after the room.
            EXPECT_GE(std::count(name.begin(), name.end(), '-'), 3) << name;
            EXPECT_FALSE(r.clearsReturnView);
        }
    }
    EXPECT_EQ(ruled, closeUps);
    EXPECT_EQ(parentRules, 75);
}

// Runs the rules against 12 flag states (all true, all false and each of the ten flags alone) and
// 8 return views, so 96 calls per rule. It checks what holds for any outcome; the exact targets
// are pinned in BackRules.
TEST(NavData, EveryRuleLandsOnAKnownViewInEveryState) {
    std::vector<Flags> states = {all(true), all(false)};
    for (const char* k : kNavFlags) {
        Flags one = all(false);
        one.values[k] = true;
        states.push_back(one);
    }
    const std::vector<std::string> returns = {
        "",          "bg4-1-3a-3a.png", "bg4-1-3a-4b.png", "bg4-1-2a.png",
        "bg4-4.png", "bg4-7.png",       "bg4-8.png",       "bg4-5z.png"};
    for (const BackRule& r : backRuleTable()) {
        for (const Flags& f : states) {
            for (const std::string& ret : returns) {
                const auto step = backGroundBottomChangeImgCalc(r.view, ret, f.reader());
                ASSERT_TRUE(step) << r.view;
                const ViewRow* target = findView(step->target);
                ASSERT_NE(target, nullptr) << r.view;
                // Both sides are C strings, so this compares addresses and not text. A name
                // assembled during the call would read the same but fail here; the step has to
                // point at the name held by the view table, which stays valid after the call.
                EXPECT_EQ(target->name, step->target) << "not the table's constant";
                EXPECT_EQ(findView(step->hide)->name, step->hide);
                EXPECT_STREQ(step->hide, r.view);
                // The flag must agree with the view actually reached. One rule can give either
                // value: bg4-2-5a leads to the close-up bg4-1-2a or to the main view bg4-2,
                // depending on the return view.
                EXPECT_EQ(step->toMainView, isMainView(step->target)) << r.view;
                // Clearing belongs to the rule and not to the branch taken, so it is expected even
                // when the return view was empty or did not match.
                EXPECT_EQ(step->clearReturnView, r.clearsReturnView);
            }
        }
    }
}

TEST(NavData, MainViewsFollowTheStoryFlags) {
    const struct {
        // Flags to set for the row; those left out test the defaults. In the second row event428b
        // false gives bg4-1z and item4_3 false gives bg4-5z, although event437a is true.
        std::map<std::string, bool> set;
        const char* room1;
        const char* room5;
    } cases[] = {
        {{{"event428b", true}, {"event448a", true}, {"event437a", true}, {"item4_3", true}},
         "bg4-1.png",
         "bg4-5a.png"},
        {{{"event428b", false}, {"event448a", true}, {"event437a", true}, {"item4_3", false}},
         "bg4-1z.png",
         "bg4-5z.png"},
        {{{"event428b", true}, {"event448a", false}, {"event437a", false}, {"item4_3", true}},
         "bg4-1g.png",
         "bg4-5f.png"},
        // Absent keys read their first-run values: the story flags true, the chalice not held.
        {{}, "bg4-1.png", "bg4-5z.png"},
        {{{"event428b", false}, {"event437a", true}}, "bg4-1z.png", "bg4-5z.png"},
    };
    for (const auto& c : cases) {
        Flags f{c.set};
        EXPECT_STREQ(mainViewOfRoom(1, f.reader()), c.room1);
        EXPECT_STREQ(mainViewOfRoom(5, f.reader()), c.room5);
    }
    Flags none;
    for (int room : {2, 3, 4, 6, 7, 8}) {
        EXPECT_EQ(mainViewOfRoom(room, none.reader()), "bg4-" + std::to_string(room) + ".png");
    }
    // A room number outside 1 to 8 yields null, so callers have to check before using the name as
    // a string.
    EXPECT_EQ(mainViewOfRoom(9, none.reader()), nullptr);
    // The variants of a main view map back to the same room number, which lets the ring test
    // compare rooms without knowing the flags. A close-up gives 0.
    EXPECT_EQ(roomOfMainView("bg4-1z.png"), 1);
    EXPECT_EQ(roomOfMainView("bg4-5f.png"), 5);
    EXPECT_EQ(roomOfMainView("bg4-5a-2b.png"), 0);
}

TEST(NavData, RingsWalkThroughEveryRoomAndBack) {
    // The rooms are listed in the order the left arrow visits them, beginning with the room where
    // the walk starts.
    const std::vector<int> ringA = {1, 2, 3, 4}, ringB = {5, 8, 7, 6};
    // The third state sets one flag and leaves the others absent, so the walk also runs on the
    // rules' own defaults.
    for (const Flags& flags : {all(true), all(false), Flags{{{"event448a", true}}}}) {
        for (const auto& [ring, start] : {std::pair{ringA, 1}, std::pair{ringB, 5}}) {
            for (bool leftward : {true, false}) {
                // The walk must start on the variant the flags select. Leaving room 1 hides that
                // variant, and apply() compares it with the current view.
                Explorer e(mainViewOfRoom(start, flags.reader()), flags);
                const std::string first = e.view;
                std::vector<int> rooms;
                for (int i = 0; i < 4; ++i) {
                    const std::string before = e.view;
                    ASSERT_TRUE(leftward ? e.left() : e.right()) << before;
                    EXPECT_TRUE(e.mainView);
                    rooms.push_back(roomOfMainView(e.view));
                    // Left then right (or the reverse) comes straight back.
                    Explorer undo = e;
                    ASSERT_TRUE(leftward ? undo.right() : undo.left());
                    EXPECT_EQ(undo.view, before);
                }
                // Four steps close the ring. Comparing the name and not just the room shows that
                // the same variant comes back.
                EXPECT_EQ(e.view, first);
                // Ring A counts up to the left, ring B down.
                std::vector<int> expected(ring.begin() + 1, ring.end());
                // For ring A the left arrow gives 2, 3, 4, 1 and the right arrow 4, 3, 2, 1. For
                // ring B they give 8, 7, 6, 5 and 6, 7, 8, 5.
                expected.push_back(ring[0]);
                if (!leftward) expected = {ring[3], ring[2], ring[1], ring[0]};
                EXPECT_EQ(rooms, expected);
            }
        }
    }
}

TEST(NavData, SideArrowsChooseRoomOneByTheFlags) {
    Flags f{{{"event428b", false}, {"event448a", true}}};
    auto step = backGroundLeftChangeImgCalc("bg4-4.png", f.reader());
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->target, "bg4-1z.png");
    EXPECT_STREQ(step->hide, "bg4-4.png");
    // A side turn goes from one main view to another, so it has neither the main-view state nor
    // the return view to change.
    EXPECT_FALSE(step->toMainView || step->clearReturnView);
    step = backGroundRightChangeImgCalc("bg4-2.png", f.reader());
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->target, "bg4-1z.png");
    // Leaving room 1 hides the layout of the main view the flags select.
    step = backGroundLeftChangeImgCalc("bg4-1.png", f.reader());
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->hide, "bg4-1z.png");
    EXPECT_STREQ(step->target, "bg4-2.png");

    // No side turn from a close-up, no back from a main view or from a picture without a layout.
    for (const char* v : {"bg4-1-2a.png", "bg4-5a-2b.png", "bg4-1-2a-1a-1abutton3.png"}) {
        EXPECT_FALSE(backGroundLeftChangeImgCalc(v, f.reader())) << v;
        EXPECT_FALSE(backGroundRightChangeImgCalc(v, f.reader())) << v;
    }
    for (const char* v : {"bg4-1g.png", "bg4-8.png", "bg4-1-2a-1a-1abutton3.png", "bg4-1a.png"}) {
        EXPECT_FALSE(backGroundBottomChangeImgCalc(v, "", f.reader())) << v;
    }
}

TEST(NavData, BackRules) {
    const struct {
        const char* view;
        // Only some rules read this. A value the rule does not accept falls through to its
        // ordinary target: bg4-8-1a returns to bg4-5z when told so, but with bg4-7 it goes to
        // bg4-8.
        const char* returnView;
        std::map<std::string, bool> set;
        const char* target;
        bool toMain;
        bool clears;
    } cases[] = {
        // Default: the parent view.
        {"bg4-2-4a-3a-1.png", "", {}, "bg4-2-4a-3a.png", false, false},
        {"bg4-1-3a-3c-2.png", "", {}, "bg4-1-3a-3c.png", false, false},
        {"bg4-1-4a-1b-2c-1.png", "", {}, "bg4-1-4a-1b-2c.png", false, false},
        // Room 1 first level: bg4-1 or bg4-1z by event428b alone, never bg4-1g.
        {"bg4-1-3b2.png",
         "",
         {{"event428b", true}, {"event448a", false}},
         "bg4-1.png",
         true,
         false},
        {"bg4-1-1a.png",
         "",
         {{"event428b", false}, {"event448a", false}},
         "bg4-1z.png",
         true,
         false},
        {"bg4-1-4a2.png", "", {{"event428b", false}}, "bg4-1z.png", true, false},
        // Room 5.
        {"bg4-5a-1c.png", "", {{"item4_3", true}, {"event437a", false}}, "bg4-5a.png", true, false},
        {"bg4-5a-1a.png", "", {{"item4_3", false}}, "bg4-5z.png", true, false},
        {"bg4-5a-2b.png", "", {{"event437a", false}, {"item4_3", true}}, "bg4-5f.png", true, false},
        {"bg4-5a-2a.png", "", {{"event437a", true}, {"item4_3", true}}, "bg4-5a.png", true, false},
        {"bg4-5f-1a.png", "", {}, "bg4-5f.png", true, false},
        {"bg4-5f-2a.png", "", {}, "bg4-5a.png", true, false},
        {"bg4-5a-2a-1c.png", "", {}, "bg4-5a-2b.png", false, false},
        // Parents that depend on the story.
        {"bg4-1-4a-1b.png", "", {{"event428b", true}}, "bg4-1-4a2.png", false, false},
        {"bg4-1-4a-3a2.png", "", {{"event428b", true}}, "bg4-1-4a.png", false, false},
        {"bg4-1-4a-2a.png", "", {{"event428b", false}}, "bg4-1-4a2.png", false, false},
        {"bg4-1-4a-3a-b.png", "", {{"item4_1", true}}, "bg4-1-4a-3a2.png", false, false},
        {"bg4-1-4a-3a-d.png", "", {}, "bg4-1-4a-3a.png", false, false},
        {"bg4-3-3a-2a-1a.png",
         "",
         {{"item4_17", true}, {"event402b", true}},
         "bg4-3-3a-2c.png",
         false,
         false},
        {"bg4-3-3a-2a-1a.png", "", {{"event402b", true}}, "bg4-3-3a-2a.png", false, false},
        {"bg4-3-3a-2a-1a.png", "", {{"event402b", false}}, "bg4-3-3a-2b.png", false, false},
        {"bg4-6-2f-3.png", "", {}, "bg4-6-2d.png", false, false},
        {"bg4-7-2e-1.png", "", {}, "bg4-7-2c.png", false, false},
        {"bg4-8-1a-2b-2.png", "", {}, "bg4-8-1a-2c.png", false, false},
        // The spot 1-3 choice.
        {"bg4-1-3a-7q.png",
         "",
         {{"event411opened", true}, {"event432a", true}},
         "bg4-1-3a2.png",
         false,
         false},
        {"bg4-1-3a-2b.png",
         "",
         {{"event411opened", false}, {"event431item4_17b", false}, {"event432a", false}},
         "bg4-1-3b.png",
         false,
         false},
        // Back where the player came from, consuming the return view.
        {"bg4-1-3a-5a.png", "bg4-1-3a-3c.png", {}, "bg4-1-3a-3c.png", false, true},
        {"bg4-1-3a-1a.png",
         "bg4-1-3a-4a.png",
         {{"event411opened", false}},
         "bg4-1-3a.png",
         false,
         true},
        {"bg4-1-3a-6b.png", "bg4-1-3a-4b.png", {}, "bg4-1-3a-4b.png", false, true},
        {"bg4-1-3a-6c.png",
         "bg4-1-3a-3a.png",
         {{"event411opened", true}},
         "bg4-1-3a2.png",
         false,
         true},
        {"bg4-2-5a.png", "bg4-1-2a.png", {}, "bg4-1-2a.png", false, true},
        {"bg4-2-5a.png", "", {}, "bg4-2.png", true, true},
        {"bg4-4-1a-1a.png", "bg4-4.png", {}, "bg4-4.png", true, true},
        {"bg4-4-1a-1a.png", "", {}, "bg4-4-1a.png", false, true},
        {"bg4-7-2a.png", "bg4-7.png", {}, "bg4-7.png", true, true},
        {"bg4-7-2a.png", "bg4-8.png", {}, "bg4-8.png", true, true},
        {"bg4-8-1a.png", "bg4-5z.png", {}, "bg4-5z.png", true, true},
        {"bg4-8-1a.png", "bg4-7.png", {}, "bg4-8.png", true, true},
        // bg4-7-2b and -2c go back to bg4-7 without reading the return view.
        {"bg4-7-2c.png", "bg4-8.png", {}, "bg4-7.png", true, false},
        {"bg4-7-2b.png", "bg4-8.png", {}, "bg4-7.png", true, false},
    };
    for (const auto& c : cases) {
        Flags f{c.set};
        const auto step = backGroundBottomChangeImgCalc(c.view, c.returnView, f.reader());
        // Stops before the step is dereferenced, since a view without a rule gives an empty
        // result.
        ASSERT_TRUE(step) << c.view;
        EXPECT_STREQ(step->target, c.target) << c.view << " from " << c.returnView;
        EXPECT_EQ(step->toMainView, c.toMain) << c.view;
        EXPECT_EQ(step->clearReturnView, c.clears) << c.view;
    }
}

TEST(NavData, SpotOneThreeChoice) {
    // opened, W from event431item4_17b, W from event432a -> view
    const struct {
        // The last two are alternatives: either one being true makes W true. W chooses between the
        // 3a and 3b pictures, and opened chooses the variant ending in 2. So true, false, true
        // gives bg4-1-3a2, while true, false, false gives bg4-1-3b2.
        bool opened, candle, fixture;
        const char* view;
    } cases[] = {
        {true, true, true, "bg4-1-3a2.png"},  {true, true, false, "bg4-1-3a2.png"},
        {true, false, true, "bg4-1-3a2.png"}, {true, false, false, "bg4-1-3b2.png"},
        {false, true, true, "bg4-1-3a.png"},  {false, true, false, "bg4-1-3a.png"},
        {false, false, true, "bg4-1-3a.png"}, {false, false, false, "bg4-1-3b.png"},
    };
    for (const auto& c : cases) {
        // The three flags are written even when false, so the eight rows do not depend on
        // defaults.
        Flags f{{{"event411opened", c.opened},
                 {"event431item4_17b", c.candle},
                 {"event432a", c.fixture}}};
        EXPECT_STREQ(spot1_3Choice(f.reader()), c.view) << c.opened << c.candle << c.fixture;
    }
}

// Plays sequences of moves, where the other tests check single steps, to show what one step leaves
// behind for the next.
TEST(NavData, ReturnViewIsUsedOnce) {
    Flags f = all(false);
    f.values["event448a"] = true;
    f.values["event428b"] = true;

    // Into spot 1 sideways from spot 3b and back; later into spot 1 from the wall and back.
    Explorer e("bg4-1-3a-3b.png", f, false);
    e.enter("bg4-1-3a-1a.png", "bg4-1-3a-3b.png");
    ASSERT_TRUE(e.back());
    EXPECT_EQ(e.view, "bg4-1-3a-3b.png");
    EXPECT_EQ(e.returnView, "");
    // Moves the view directly and leaves returnView alone. The following enter() names no origin
    // either, so the next back finds only what the first one left: an empty return view.
    e.view = "bg4-1-3a.png";
    e.enter("bg4-1-3a-1a.png");
    ASSERT_TRUE(e.back());
    EXPECT_EQ(e.view, str(spot1_3Choice(f.reader())));
    // With event411opened and both W flags false the choice is bg4-1-3b, even though the close-up
    // was entered from bg4-1-3a. The literal guards against the rule and spot1_3Choice being wrong
    // together.
    EXPECT_EQ(e.view, "bg4-1-3b.png");

    // From room 1's spot 2 into room 2's spot 5: back keeps the close-up arrows, then room 1.
    Explorer organ("bg4-1-2a.png", f, false);
    organ.enter("bg4-2-5a.png", "bg4-1-2a.png");
    ASSERT_TRUE(organ.back());
    EXPECT_EQ(organ.view, "bg4-1-2a.png");
    EXPECT_FALSE(organ.mainView);
    // The return view is used up, so this step follows the rule of bg4-1-2a itself, and event428b
    // being true selects bg4-1.
    ASSERT_TRUE(organ.back());
    EXPECT_EQ(organ.view, "bg4-1.png");
    EXPECT_TRUE(organ.mainView);

    // Into room 8's spot 1 from room 5 (fixture f: bg4-5f) returns to bg4-5f; from room 8, to it.
    for (const char* from : {"bg4-5f.png", "bg4-8.png"}) {
        Explorer door(from, f);
        // enter() sets mainView to false, so finding it true after back() proves that the step
        // restored it.
        door.enter("bg4-8-1a.png", from);
        ASSERT_TRUE(door.back());
        EXPECT_EQ(door.view, from);
        EXPECT_TRUE(door.mainView);
        EXPECT_TRUE(door.left()) << "side arrows work again";
    }

    // From room 8 into room 7's spot 2c: back arrives on bg4-7, the return view left standing.
    Explorer across("bg4-8.png", f);
    across.enter("bg4-7-2c.png", "bg4-8.png");
    ASSERT_TRUE(across.back());
    EXPECT_EQ(across.view, "bg4-7.png");
    // The rule for bg4-7-2c neither reads nor clears the return view, so the value given on entry
    // is still there after the step.
    EXPECT_EQ(across.returnView, "bg4-8.png");
}

}  // namespace

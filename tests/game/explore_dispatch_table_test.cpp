// The touch rule table as data: it reads cleanly, covers exactly the views that have hotspots,
// tests only tags of its view's layout, and the notation reads what it says.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"

namespace {

using touch::Action;

// Checks the touch rules without running a scene. The helpers scan touch::table() for an entry,
// one of its tests or its position, and the table tests compare what they find with the view data
// and with fixed expectations. The notation tests hand small texts to touch::parseRules and
// inspect either the parsed decisions or the first reported error. The choice tests call the
// picking functions with a FlagReader built over a map, so each case states its flags beside the
// expected picture.
const touch::Entry* entryOf(std::string_view view) {
    for (const touch::Entry& e : touch::table()) {
        if (std::string_view(e.view) == view) return &e;
    }
    return nullptr;
}

// Null means either that the view has no entry or that its entry lacks the tag, so callers assert
// on the pointer before using it.
const touch::Test* testOf(std::string_view view, int tag) {
    const touch::Entry* e = entryOf(view);
    if (!e) return nullptr;
    for (const touch::Test& t : e->tests) {
        if (t.tag == tag) return &t;
    }
    return nullptr;
}

// An absent view gives the table's size, one past the last valid index, so the result is fit for
// comparing positions but not for indexing unchecked.
std::size_t indexOf(std::string_view view) {
    auto all = touch::table();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::string_view(all[i].view) == view) return i;
    }
    return all.size();
}

TEST(TouchRuleTable, ReadsWithoutErrors) {
    // Each error becomes its own non-fatal failure, so one run lists them all.
    for (const std::string& e : touch::tableErrors()) ADD_FAILURE() << e;
}

TEST(TouchRuleTable, OneEntryForEveryViewWithHotspotsAndTagsFromItsLayout) {
    std::set<std::string_view> seen;
    for (const touch::Entry& e : touch::table()) {
        // insert() reports false in .second when the view is already in the set, which is how a
        // duplicate entry shows up.
        EXPECT_TRUE(seen.insert(e.view).second) << "two entries for " << e.view;
        std::set<int> layout;
        for (const LayoutElement& el : layoutOf(e.view)) layout.insert(el.tag);
        EXPECT_FALSE(e.tests.empty()) << e.view;
        for (const touch::Test& t : e.tests) {
            EXPECT_TRUE(layout.count(t.tag)) << e.view << " tests tag " << t.tag;
        }
    }
    for (const ViewRow& v : allViews()) {
        // The equality works both ways: a view with hotspots but no entry fails, and so does an
        // entry for a view whose layout is empty.
        EXPECT_EQ(seen.count(v.name) == 1, !v.layout.empty()) << v.name;
    }
    // The loop above starts from the known views and would not visit an entry under any other
    // name. The fixed total covers that side, and has to be changed whenever an entry is added or
    // removed.
    EXPECT_EQ(touch::table().size(), 133u);
}

TEST(TouchRuleTable, ContinuingLeavesReachTheEntryOfTheNewViewLater) {
    // Position in the table is what counts here, so reordering these entries breaks the test even
    // if their rules stay the same.
    EXPECT_LT(indexOf("bg4-1-3a-3a.png"), indexOf("bg4-1-3a-5a.png"));
    EXPECT_LT(indexOf("bg4-5a-2b.png"), indexOf("bg4-5a-2a-1c.png"));
    // Only the middle branch of bg4-5a-2b's 171 continues.
    const touch::Test* t = testOf("bg4-5a-2b.png", 171);
    ASSERT_NE(t, nullptr);
    // A fatal check, because the next lines index branches 0 to 2.
    ASSERT_EQ(t->decision.size(), 3u);
    EXPECT_FALSE(t->decision[0].continues);
    EXPECT_TRUE(t->decision[1].continues);
    EXPECT_FALSE(t->decision[2].continues);
}

TEST(TouchRuleTable, SameAsCopiesTheTestsAndTagListsNumberTheirTemplates) {
    const touch::Entry* a = entryOf("bg4-1.png");
    const touch::Entry* z = entryOf("bg4-1z.png");
    ASSERT_TRUE(a && z);
    ASSERT_EQ(a->tests.size(), z->tests.size());
    // Tags are compared pairwise, so their order must match too. The equal sizes asserted above
    // keep index i valid in both lists.
    for (std::size_t i = 0; i < a->tests.size(); ++i) EXPECT_EQ(a->tests[i].tag, z->tests[i].tag);

    const touch::Entry* organ = entryOf("bg4-1-2a-1a-1b.png");
    ASSERT_NE(organ, nullptr);
    ASSERT_EQ(organ->tests.size(), 13u);
    EXPECT_EQ(organ->tests[0].tag, 42);
    // The tag list fills positions 1 to 12 after the single test for 42, and k counts from 1
    // within the list: tests[5] has tag 33 and k 5.
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(organ->tests[k].tag, 28 + k);
        EXPECT_EQ(organ->tests[k].k, k);
    }
    // "64: as 63" on the open fixture.
    const touch::Test* t63 = testOf("bg4-1-3a-7e.png", 63);
    const touch::Test* t64 = testOf("bg4-1-3a-7e.png", 64);
    ASSERT_TRUE(t63 && t64);
    EXPECT_EQ(t64->decision[0].steps.size(), t63->decision[0].steps.size());
}

TEST(TouchRuleNotation, ReadsGuardsNestingAndActions) {
    std::vector<std::string> errors;
    auto rules = touch::parseRules(R"(
bg4-7
    204: return view := bg4-7; (if not event422b: go bg4-7-2c | if event422a and x or y: go bg4-7-2a | else: go bg4-7-2b)
    200: with item4_10, item4_12: hide; event 431d; continue | sound se_riddle127; story scene 2 keeping icon ads
)",
                                   &errors);
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty vector.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(rules.size(), 1u);
    const auto& tests = rules[0].tests;
    ASSERT_EQ(tests.size(), 2u);

    const auto& first = tests[0].decision;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].when.always());
    ASSERT_EQ(first[0].steps.size(), 2u);
    EXPECT_EQ(first[0].steps[0].op, steps::Op::SetReturnView);
    // The notation leaves out the extension; the parser adds it.
    EXPECT_STREQ(first[0].steps[0].view, "bg4-7.png");
    const auto& nested = first[0].steps[1].nested;
    ASSERT_EQ(nested.size(), 3u);
    // A guard is a list of alternatives, each a list of terms that must hold together. Here there
    // is one alternative with one negated term.
    ASSERT_EQ(nested[0].when.anyOf.size(), 1u);
    EXPECT_TRUE(nested[0].when.anyOf[0][0].negate);
    // "and" binds tighter than "or": (event422a and x) or y.
    ASSERT_EQ(nested[1].when.anyOf.size(), 2u);
    EXPECT_EQ(nested[1].when.anyOf[0].size(), 2u);
    // An else branch is stored like a branch without a guard: its condition always holds.
    EXPECT_TRUE(nested[2].when.always());

    const auto& second = tests[1].decision;
    ASSERT_EQ(second.size(), 2u);
    // The comma list after "with" becomes one alternative per item, so selecting either item is
    // enough.
    ASSERT_EQ(second[0].when.anyOf.size(), 2u);
    EXPECT_EQ(second[0].when.anyOf[1][0].kind, touch::Term::Kind::Selected);
    EXPECT_EQ(second[0].when.anyOf[1][0].key, "item4_12");
    // "continue" ends up as a mark on the branch, while "hide" and "event 431d" are steps 0 and 1.
    EXPECT_TRUE(second[0].continues);
    EXPECT_STREQ(second[0].steps[1].text, "431d");
    EXPECT_STREQ(second[1].steps[0].text, "se_riddle127.mp3");
    EXPECT_EQ(second[1].steps[1].op, steps::Op::StoryScene);
    EXPECT_EQ(second[1].steps[1].number, 2);
    EXPECT_TRUE(second[1].steps[1].keepIconAds);
}

TEST(TouchRuleNotation, MistakesAreReportedWithTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"bg4-9\n", "line 1: unknown view bg4-9"},
        {"bg4-1\n    26: go bg4-1-9x\n", "line 2: unknown view bg4-1-9x"},
        {"bg4-1\n    2x: go bg4-1-1a\n", "line 2: bad tag 2x"},
        {"bg4-1\n    26: fly away\n", "line 2: unknown action fly away"},
        {"bg4-1\n    26: if event404a go bg4-1-1a\n", "line 2: a guard without ':'"},
        {"bg4-1\n    26: picture [spot 9]\n", "line 2: unknown choice [spot 9]"},
        {"bg4-1\n    26: counter riddle9\n", "line 2: unknown counter lock riddle9"},
        {"bg4-1\n    26: key riddle1\n", "line 2: unknown key sequence riddle1"},
        {"bg4-1\n    26: event404a := maybe\n", "line 2: a flag takes true or false"},
        {"    26: go bg4-1-1a\n", "line 1: a test outside an entry"},
        {"bg4-1z: same as bg4-1\n", "line 1: no earlier entry"},
        {"bg4-1\nbg4-1\n", "line 2: a second entry for bg4-1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        // Each text is parsed on its own. That is why "same as bg4-1" finds no earlier entry here,
        // although the game's table has one.
        touch::parseRules(c.text, &errors);
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the start of the first error is compared, so a message may say more and further
        // errors may follow it.
        EXPECT_TRUE(errors.front().starts_with(c.error)) << errors.front();
    }
}

// A flag reader over a map; absent keys read their default.
FlagReader reader(const std::map<std::string, bool>& values) {
    // The lambda copies the map, so the reader stays valid after the caller's temporary is gone.
    return [values](std::string_view key, bool def) {
        auto it = values.find(std::string(key));
        return it == values.end() ? def : it->second;
    };
}

TEST(TouchRuleChoices, Spot7ClosedAndOpen) {
    const struct {
        bool candle, plate;
        const char* view;
    } closed[] = {{true, true, "bg4-1-3a-7a.png"},
                  {true, false, "bg4-1-3a-7b.png"},
                  {false, true, "bg4-1-3a-7c.png"},
                  {false, false, "bg4-1-3a-7d.png"}};
    for (const auto& c : closed) {
        EXPECT_STREQ(touch::spot7ClosedChoice(
                         reader({{"event431item4_17b", c.candle}, {"event432a", c.plate}})),
                     c.view);
    }
    // With event411a false, the other two flags decide: both give 7e, only event445a 7i, only
    // item4_25 7q and neither 7p. In the rows with event411a true the answer is 7e.
    const struct {
        bool a411, a445, ring;
        const char* view;
    } open[] = {{true, true, false, "bg4-1-3a-7e.png"},  {true, false, true, "bg4-1-3a-7e.png"},
                {false, true, true, "bg4-1-3a-7e.png"},  {false, true, false, "bg4-1-3a-7i.png"},
                {false, false, true, "bg4-1-3a-7q.png"}, {false, false, false, "bg4-1-3a-7p.png"}};
    for (const auto& c : open) {
        EXPECT_STREQ(touch::spot7OpenChoice(reader(
                         {{"event411a", c.a411}, {"event445a", c.a445}, {"item4_25", c.ring}})),
                     c.view)
            << c.a411 << c.a445 << c.ring;
    }
}

TEST(TouchRuleChoices, FlagDefaultsAreFirstRunValues) {
    // The default belongs to the whole key, not to its prefix: event404a starts true while
    // event411opened starts false.
    EXPECT_TRUE(touch::flagDefault("event404a"));
    EXPECT_FALSE(touch::flagDefault("event411opened"));
    EXPECT_FALSE(touch::flagDefault("event427item4_19opened"));
    EXPECT_TRUE(touch::flagDefault("message416Flag"));
    EXPECT_FALSE(touch::flagDefault("item4_22"));
}

}  // namespace

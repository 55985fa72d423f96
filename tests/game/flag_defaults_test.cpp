// One default per key: every table reads an absent key as its first-run value, so the picture a
// view shows and the rules of that view agree even on a store that lacks the key.
#include <gtest/gtest.h>

#include "game/content/condition.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/touch_rules.h"
#include "game/state/flags.h"
#include "game/state/init_user_service.h"

namespace {

// Nothing stored: every read gets the default it names.
const FlagReader kEmpty = [](std::string_view, bool def) { return def; };

TEST(FlagDefaults, AreTheFirstRunValues) {
    for (const FirstRunValue& v : InitUserService::firstRunValues()) {
        if (const bool* b = std::get_if<bool>(&v.value)) {
            // The table may say a missing key reads otherwise (a socket as filled).
            const bool expected = InitUserService::absentValue(v.key).value_or(*b);
            EXPECT_EQ(flags::defaultOf(v.key), expected) << v.key;
        }
    }
    EXPECT_FALSE(flags::defaultOf("event411opened"));
    EXPECT_FALSE(flags::defaultOf("event411button1"));  // a missing socket flag reads as filled
    EXPECT_FALSE(flags::defaultOf("item4_3"));
    EXPECT_EQ(flags::numberDefaultOf("stageProgress"), 1);
}

TEST(FlagDefaults, TheSpot1_3PictureAndItsRulesAgreeWithoutTheKey) {
    // The wall shows its closed states...
    const std::string wall = spot1_3Choice(kEmpty);
    EXPECT_TRUE(wall == "bg4-1-3a.png" || wall == "bg4-1-3b.png") << wall;
    // ...and its rule for spot 7 takes the closed branch.
    const touch::Test* spot7 = nullptr;
    for (const touch::Entry& e : touch::table()) {
        if (std::string_view(e.view) != wall) continue;
        for (const touch::Test& t : e.tests) {
            if (t.tag == 62) spot7 = &t;
        }
    }
    ASSERT_NE(spot7, nullptr);
    rules::State state;
    state.flag = kEmpty;
    state.number = [](std::string_view, int def) { return def; };
    EXPECT_FALSE(rules::holds(spot7->decision[0].when, state));
}

}  // namespace

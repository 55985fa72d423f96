/*
 * Checks what the two initialisers leave in the save, entry by entry. The expected new-game values
 * are written out by hand as key, type and text, and both the production table and the store's
 * contents are brought to that same form for comparison. The table is compared in write order,
 * while the store's contents are compared in key order. Later tests run the initialisers over a
 * game in progress to pin down which values are reset and which survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "game/state/init_user_service.h"
#include "state_fixture.h"

namespace {

using Entry = pf::Store::Entry;

// The value is spelled as the store's entries() reports it, since results are compared as text.
Entry b(const char* key, bool v) {
    return {key, "bool", v ? "true" : "false"};
}
Entry i(const char* key, int v) {
    return {key, "int", std::to_string(v)};
}
Entry s(const char* key, const char* v) {
    return {key, "string", v};
}

// The type counts as well as the text, so an int 1 and a string "1" under the same key differ.
bool same(const Entry& x, const Entry& y) {
    return std::tie(x.key, x.type, x.value) == std::tie(y.key, y.type, y.value);
}

std::string show(const Entry& e) {
    return e.key + " " + e.type + " " + e.value;
}

// The new-game values, written out from the key tables in the order the game writes them.
std::vector<Entry> expectedFirstRun() {
    // Kept separate from firstRunValues() on purpose of comparison: building it from that table
    // would make the test agree with itself. The order matters too, because the table test
    // compares position by position. The list comes to 108 entries.
    std::vector<Entry> out = {b("member", false), i("storyProgress", 1), i("stageProgress", 1),
                              i("messageProgress", 1)};
    for (const char* key :
         {"item4_1",   "item4_2",  "item4_3",   "item4_3b", "item4_3c",  "item4_3d",  "item4_4",
          "item4_5",   "item4_5b", "item4_6",   "item4_7",  "item4_7b",  "item4_8",   "item4_9",
          "item4_9b",  "item4_10", "item4_11",  "item4_12", "item4_12b", "item4_13",  "item4_14",
          "item4_14b", "item4_15", "item4_15b", "item4_16", "item4_17",  "item4_17b", "item4_18",
          "item4_18b", "item4_19", "item4_20",  "item4_21", "item4_22",  "item4_23",  "item4_24",
          "item4_24b", "item4_25"}) {
        out.push_back(b(key, false));
    }
    out.push_back(i("itemBoxCount", 0));
    out.push_back(s("selectItem", "NULL"));
    for (const char* key :
         {"event402a", "event402b", "event404a", "event404b", "event404c", "event405a", "event405b",
          "event408a", "event408b", "event409a", "event409b", "event411button1", "event411button2",
          "event411button3", "event411button4", "event411button5"}) {
        out.push_back(b(key, true));
    }
    // This false flag stands between two runs of true ones to keep its place in the write order.
    out.push_back(b("event411opened", false));
    for (const char* key :
         {"event411a", "event412a", "event416a", "event419a", "event421a", "event422a", "event422b",
          "event424a", "event426a", "event427a", "event428a", "event428b", "event431a", "event432a",
          "event433a", "event437a", "event437b", "event438a", "event440a", "event440b", "event441a",
          "event441b", "event444a", "event445a", "event446a", "event447a", "event448a"}) {
        out.push_back(b(key, true));
    }
    // These start with mixed values, so they are listed as whole entries: both event427 "opened"
    // flags and event431item4_18b begin false, the others true.
    for (Entry e :
         {b("event414item4_3", true), b("event414item4_24", true),
          b("event427item4_16opened", false), b("event427item4_19opened", false),
          b("event429item4_3", true), b("event429item4_24", true), b("event431item4_17", true),
          b("event431item4_17b", true), b("event431item4_18b", false), b("event435item4_15", true),
          b("event435item4_18", true), b("event436item4_15", true), b("event436item4_18", true)}) {
        out.push_back(e);
    }
    for (const char* key :
         {"message402Flag", "message408Flag", "message410Flag", "message416Flag", "message418Flag",
          "message427Flag", "message434Flag", "message440Flag"}) {
        out.push_back(b(key, true));
    }
    return out;
}

// Asks the variant for each type in turn, so a bool false stays "false" and is not confused with
// an int 0. For example, storyProgress with 1 becomes type "int" and value "1".
Entry asEntry(const FirstRunValue& row) {
    Entry e{std::string(row.key), "", ""};
    if (auto* v = std::get_if<bool>(&row.value)) {
        e.type = "bool";
        e.value = *v ? "true" : "false";
    } else if (auto* n = std::get_if<std::int32_t>(&row.value)) {
        e.type = "int";
        e.value = std::to_string(*n);
    } else {
        e.type = "string";
        e.value = std::string(std::get<std::string_view>(row.value));
    }
    return e;
}

void expectSameEntries(const std::vector<Entry>& actual, const std::vector<Entry>& expected) {
    // The sizes must match before the loop, which indexes both lists by the length of the first. A
    // failure here leaves this helper but not the test that called it.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_TRUE(same(actual[k], expected[k]))
            << "#" << k << ": " << show(actual[k]) << " vs " << show(expected[k]);
    }
}

// Puts the expected list, which is in write order, into the key order the store reports. The
// comparison is by character code, so ItemBoxNo10 comes before ItemBoxNo2, and both come before
// the lower-case keys.
std::vector<Entry> sortedByKey(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& x, const Entry& y) { return x.key < y.key; });
    return entries;
}

// Adds nothing, but gives these tests their own suite name, which also becomes part of the
// database file name.
class InitUserServiceTest : public StateTest {};

TEST_F(InitUserServiceTest, TableIsTheFirstRunValuesInWriteOrder) {
    std::vector<Entry> rows;
    for (const FirstRunValue& row : InitUserService::firstRunValues()) rows.push_back(asEntry(row));
    expectSameEntries(rows, expectedFirstRun());
}

TEST_F(InitUserServiceTest, FirstInitWritesExactlyTheFirstRunValues) {
    InitUserService* service = InitUserService::create();
    ASSERT_NE(service, nullptr);
    service->UserFirstInit();
    // The comparison covers the whole store, so an extra key, such as a box slot or an ending
    // flag, would fail it too.
    expectSameEntries(store().entries(), sortedByKey(expectedFirstRun()));
}

TEST_F(InitUserServiceTest, FirstInitOverwritesAGameButKeepsSlotsAndEndings) {
    InitUserService::create()->UserFirstInit();
    // A game in progress, after both endings.
    setBox({"item4_5", "item4_3c"});
    // Fills the remaining slots up to 18 while the count stays 2, so the reset is also tried on
    // slots that lie beyond the count.
    for (int n = 3; n <= 18; ++n) store().setString(keys::itemBoxSlot(n), "item4_1");
    store().setBool("member", true);
    store().setInt("storyProgress", 0);
    store().setInt("stageProgress", 3);
    store().setString("selectItem", "item4_5");
    store().setBool("item4_5", true);
    store().setBool("event444a", false);
    store().setBool("event411opened", true);
    store().setBool("message402Flag", false);
    store().setBool("normalEndingFlag", true);
    store().setBool("trueEndingFlag", true);
    store().setBool("adCheckFlag", false);

    InitUserService::create()->UserFirstInit();

    // The 108 first-run values return, and 18 slots and 3 flags outside that table keep what they
    // held, which makes 129 entries.
    std::vector<Entry> expected = expectedFirstRun();
    expected.push_back(s("ItemBoxNo1", "item4_5"));
    expected.push_back(s("ItemBoxNo2", "item4_3c"));
    for (int n = 3; n <= 18; ++n) {
        expected.push_back({keys::itemBoxSlot(n), "string", "item4_1"});
    }
    expected.push_back(b("normalEndingFlag", true));
    expected.push_back(b("trueEndingFlag", true));
    expected.push_back(b("adCheckFlag", false));
    expectSameEntries(store().entries(), sortedByKey(expected));
    // The slots still hold keys; the box is empty because the count went back to 0.
    EXPECT_TRUE(box().empty());
}

TEST_F(InitUserServiceTest, UserInitWritesOnlyTheSelection) {
    InitUserService::create()->UserInit();
    // Even on an empty save this adds a single entry and does not bring in the first-run values.
    expectSameEntries(store().entries(), {s("selectItem", "NULL")});

    InitUserService::create()->UserFirstInit();
    setBox({"item4_2"});
    store().setString("selectItem", "item4_2");
    store().setBool("member", true);
    std::vector<Entry> before = store().entries();

    InitUserService::create()->UserInit();

    // The snapshot is altered in the one place that may change, so member, the box and all other
    // entries must come through untouched. Both lists come from entries() and need no sorting.
    for (Entry& e : before) {
        if (e.key == "selectItem") e.value = "NULL";
    }
    expectSameEntries(store().entries(), before);
}

}  // namespace

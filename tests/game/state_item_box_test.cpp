/*
 * Exercises adding, removing and changing items in the box, and the queries for the current
 * chalice and wine forms. The box is a count plus numbered slots, and each item also has an
 * obtained flag, so the tests check the slots and the flags separately. Most tests lay out a box
 * with setBox, call the service and read back through box(), which stops at the count. The form
 * queries look at the flags and not at the slots, which is why a change has to keep the two in
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/game_service.h"
#include "state_fixture.h"

namespace {

using Items = std::vector<std::string>;

class ItemBoxTest : public StateTest {
  protected:
    void SetUp() override {
        // The base opens the store and must run before the service is created and used.
        StateTest::SetUp();
        service_ = GameService::create();
        ASSERT_NE(service_, nullptr);
    }

    GameService& service() { return *service_; }

    // "T", "F" or "-" (absent) for one bool key.
    static std::string flag(const char* key) {
        // Absence is tested first, because getBool would return its default and make a missing key
        // look like a stored false.
        if (!store().has(key)) return "-";
        return store().getBool(key, false) ? "T" : "F";
    }

    // Lines the log receives while `body` runs.
    template <class F>
    static std::vector<std::string> logged(F body) {
        std::vector<std::string> lines;
        // The listener writes into the local list by reference, so it has to be removed before
        // this function returns.
        const int id = pf::addLogListener([&](std::string_view line) { lines.emplace_back(line); });
        body();
        pf::removeLogListener(id);
        return lines;
    }

  private:
    GameService* service_ = nullptr;
};

TEST_F(ItemBoxTest, AddToEmptyBoxFillsSlotOneAndSetsFlag) {
    service().addItemService("item4_1");
    EXPECT_EQ(store().getString("ItemBoxNo1", ""), "item4_1");
    EXPECT_EQ(store().getInt("itemBoxCount", -1), 1);
    EXPECT_EQ(flag("item4_1"), "T");
    // Slot, count and flag are the three entries; adding an item writes nothing else, not even the
    // selection.
    EXPECT_EQ(store().entries().size(), 3u);
}

TEST_F(ItemBoxTest, AddAppendsAndAllowsDuplicates) {
    service().addItemService("item4_2");
    service().addItemService("item4_5");
    service().addItemService("item4_2");
    EXPECT_EQ(box(), (Items{"item4_2", "item4_5", "item4_2"}));
}

// The box holds 18 items. The nineteenth gets no slot and leaves the count alone, yet it is still
// recorded as obtained.
TEST_F(ItemBoxTest, AddToFullBoxOnlySetsTheFlag) {
    Items full;
    for (int n = 1; n <= 18; ++n) full.push_back("item4_" + std::to_string(n));
    setBox(full);
    service().addItemService("item4_25");
    EXPECT_EQ(box(), full);
    EXPECT_FALSE(store().has("ItemBoxNo19"));
    EXPECT_EQ(flag("item4_25"), "T");
}

TEST_F(ItemBoxTest, DamagedCountStaysInsideTheBox) {
    // A negative count is taken as 0, so the item goes to slot 1 and the count becomes 1.
    store().setInt("itemBoxCount", -3);
    service().addItemService("item4_1");
    EXPECT_EQ(box(), Items{"item4_1"});

    // A count above 18 is treated as a full box: adding writes no slot and leaves the 40 in place.
    // The removal then works on 18 slots, finds item4_9 in none of them and writes the count back
    // as 18.
    store().setInt("itemBoxCount", 40);
    service().addItemService("item4_2");
    EXPECT_FALSE(store().has("ItemBoxNo19"));
    EXPECT_FALSE(store().has("ItemBoxNo41"));
    EXPECT_EQ(store().getInt("itemBoxCount", 0), 40);
    service().lostItemService("item4_9");
    EXPECT_EQ(store().getInt("itemBoxCount", 0), 18);
}

TEST_F(ItemBoxTest, RemoveClosesTheGapAndKeepsFlag) {
    service().addItemService("item4_1");
    service().addItemService("item4_2");
    service().addItemService("item4_3");
    service().lostItemService("item4_2");
    EXPECT_EQ(box(), (Items{"item4_1", "item4_3"}));
    // The remaining items are rewritten from slot 1, so item4_3 moves to slot 2. Its old copy
    // stays in slot 3, past the new count of 2, and must not be read as part of the box.
    EXPECT_EQ(store().getString("ItemBoxNo3", ""), "item4_3");
    EXPECT_EQ(flag("item4_2"), "T");
}

// Three of the five slots match and go in a single call; the other two keep their order.
TEST_F(ItemBoxTest, RemoveTakesEverySlotHoldingTheKey) {
    setBox({"item4_10", "item4_12", "item4_10", "item4_11", "item4_10"});
    service().lostItemService("item4_10");
    EXPECT_EQ(box(), (Items{"item4_12", "item4_11"}));
}

// The comparison covers the whole store, so a call that matches nothing must not add a flag or a
// slot either.
TEST_F(ItemBoxTest, RemovingOrChangingAKeyNotHeldChangesNothing) {
    setBox({"item4_1", "item4_3"});
    store().setBool("item4_3", true);
    const auto before = store().entries();
    service().lostItemService("item4_2");
    service().changeItemService("item4_7");
    service().changeItemService("item4_1");  // held, but has no transformation
    const auto after = store().entries();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].value, before[i].value);
    }
}

// The expected lines fix the order of work: the key asked for, then every slot as it is read with
// a line after a match, then the items that are written back.
TEST_F(ItemBoxTest, RemovalLogsEachSlotMatchAndRewrite) {
    setBox({"item4_1", "item4_2", "item4_3"});
    const auto lines = logged([&] { service().lostItemService("item4_2"); });
    EXPECT_EQ(lines, (std::vector<std::string>{"ItemFileName:item4_2", "itemBoxName:item4_1",
                                               "itemBoxName:item4_2", "一致しました。:item4_2",
                                               "itemBoxName:item4_3", "itemBoxNameArray:item4_1",
                                               "itemBoxNameArray:item4_3"}));
}

TEST_F(ItemBoxTest, ChangeLogsEverySlotItReads) {
    setBox({"item4_1", "item4_7"});
    const auto lines = logged([&] { service().changeItemService("item4_7"); });
    EXPECT_EQ(lines, (std::vector<std::string>{"itemBoxName:item4_1", "itemBoxName:item4_7"}));
}

// From item4_3 or item4_3b the two event flags decide: only event444a false gives item4_3c, only
// event447a false gives item4_3d, and equal flags give item4_3b. From item4_3c and item4_3d the
// events do not matter; the two swap, and the flag of the form left behind is cleared.
TEST_F(ItemBoxTest, ChaliceRules) {
    struct Case {
        const char* held;
        bool wineToCome;   // "event444a"
        bool bloodToCome;  // "event447a"
        const char* result;
        const char* flags;  // obtained flags of item4_3b, item4_3c, item4_3d afterwards
    };
    const Case cases[] = {
        {"item4_3", true, true, "item4_3b", "T - -"},
        {"item4_3", false, true, "item4_3c", "- T -"},
        {"item4_3", true, false, "item4_3d", "- - T"},
        {"item4_3", false, false, "item4_3b", "T - -"},
        {"item4_3b", true, true, "item4_3b", "T - -"},
        {"item4_3b", false, true, "item4_3c", "T T -"},
        {"item4_3b", true, false, "item4_3d", "T - T"},
        {"item4_3b", false, false, "item4_3b", "T - -"},
        {"item4_3c", true, true, "item4_3d", "- F T"},
        {"item4_3c", false, true, "item4_3d", "- F T"},
        {"item4_3c", true, false, "item4_3d", "- F T"},
        {"item4_3c", false, false, "item4_3d", "- F T"},
        {"item4_3d", true, true, "item4_3c", "- T F"},
        {"item4_3d", false, true, "item4_3c", "- T F"},
        {"item4_3d", true, false, "item4_3c", "- T F"},
        {"item4_3d", false, false, "item4_3c", "- T F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.held << " event444a=" << c.wineToCome << " event447a=" << c.bloodToCome);
        // Flags left by the previous case would otherwise show as T or F where the table expects
        // an absent key.
        for (const auto& e : store().entries()) store().remove(e.key);
        setBox({"item4_1", c.held});
        // Sets the flag of the held form, so that the F in the swap rows proves that a true flag
        // was cleared.
        store().setBool(c.held, true);
        store().setBool("event444a", c.wineToCome);
        store().setBool("event447a", c.bloodToCome);

        service().changeItemService(c.held);

        EXPECT_EQ(box(), (Items{"item4_1", c.result}));
        EXPECT_EQ(flag("item4_3b") + " " + flag("item4_3c") + " " + flag("item4_3d"), c.flags);
        // The change reads the event flags but must not alter them.
        EXPECT_EQ(flag("event444a"), c.wineToCome ? "T" : "F");
        EXPECT_EQ(flag("event447a"), c.bloodToCome ? "T" : "F");
    }
}

// With event444a missing and event447a true the result is item4_3c, as if event444a were stored
// false. With both missing it is item4_3b, the result for two false flags.
TEST_F(ItemBoxTest, AbsentChaliceFlagsCountAsFalse) {
    setBox({"item4_3", "item4_3"});
    store().setBool("event447a", true);
    service().changeItemService("item4_3");
    EXPECT_EQ(box(), (Items{"item4_3c", "item4_3c"}));
    store().remove("event447a");
    setBox({"item4_3"});
    service().changeItemService("item4_3");
    EXPECT_EQ(box(), Items{"item4_3b"});
}

// Swapping back to item4_3c has to clear the item4_3d flag. That flag outranks the one for
// item4_3c, so if it stayed set, currentChaliceForm() would go on reporting item4_3d.
TEST_F(ItemBoxTest, WineAndBloodToggleBackWithFlagsInStep) {
    // Chalice filled with water, then wine.
    for (const char* key : {"item4_3", "item4_3b", "item4_3c"}) store().setBool(key, true);
    store().setBool("event444a", false);
    store().setBool("event447a", true);
    setBox({"item4_5", "item4_3c"});

    service().changeItemService("item4_3c");
    EXPECT_EQ(box(), (Items{"item4_5", "item4_3d"}));
    EXPECT_EQ(GameService::currentChaliceForm(), "item4_3d");
    service().changeItemService("item4_3d");
    EXPECT_EQ(box(), (Items{"item4_5", "item4_3c"}));
    EXPECT_EQ(flag("item4_3c"), "T");
    EXPECT_EQ(flag("item4_3d"), "F");
    EXPECT_EQ(GameService::currentChaliceForm(), "item4_3c");
}

// Slots 1 and 3 turn into item4_3d, and slot 2, which already held it, stays as it is. Judging
// slots by values written during the call could swap some of them back.
TEST_F(ItemBoxTest, EachSlotIsJudgedByItsValueBeforeTheCall) {
    setBox({"item4_3c", "item4_3d", "item4_3c"});
    service().changeItemService("item4_3c");
    EXPECT_EQ(box(), (Items{"item4_3d", "item4_3d", "item4_3d"}));
}

// Unlike the swap between item4_3c and item4_3d, these changes leave the old item's flag set. The
// item sits between two others to show that its position is kept. Note that item4_14 turns into
// item4_15, not item4_14b.
TEST_F(ItemBoxTest, OtherTransformationsKeepTheSlot) {
    const std::pair<const char*, const char*> cases[] = {
        {"item4_7", "item4_7b"},   {"item4_9", "item4_9b"},   {"item4_14", "item4_15"},
        {"item4_17", "item4_17b"}, {"item4_18", "item4_18b"}, {"item4_24", "item4_24b"},
    };
    for (const auto& [held, result] : cases) {
        SCOPED_TRACE(held);
        setBox({"item4_1", held, "item4_2"});
        store().setBool(held, true);
        service().changeItemService(held);
        EXPECT_EQ(box(), (Items{"item4_1", result, "item4_2"}));
        EXPECT_EQ(flag(result), "T");
        EXPECT_EQ(flag(held), "T");
    }
}

TEST_F(ItemBoxTest, CurrentChaliceForm) {
    // The first flag set in the order item4_3d, item4_3c, item4_3b decides, whatever else is set.
    // With none of them set the answer is item4_3, even if its own flag is false.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{}, "item4_3"},
        {{"item4_3"}, "item4_3"},
        {{"item4_3", "item4_3b"}, "item4_3b"},
        {{"item4_3", "item4_3b", "item4_3c"}, "item4_3c"},
        {{"item4_3b", "item4_3d"}, "item4_3d"},
        {{"item4_3c", "item4_3d"}, "item4_3d"},
    };
    for (const auto& [held, form] : cases) {
        // The store lasts through the loop, so flags from the case before have to be cleared.
        for (const char* key : {"item4_3", "item4_3b", "item4_3c", "item4_3d"}) {
            store().setBool(key, false);
        }
        for (const char* key : held) store().setBool(key, true);
        EXPECT_EQ(GameService::currentChaliceForm(), form);
    }
}

// The answer is item4_24 even when nothing has been obtained, so it tells which form applies and
// not whether the item is held. Clearing the item4_24b flag brings the answer back to item4_24.
TEST_F(ItemBoxTest, CurrentWineForm) {
    EXPECT_EQ(GameService::currentWineForm(), "item4_24");
    store().setBool("item4_24", true);
    EXPECT_EQ(GameService::currentWineForm(), "item4_24");
    store().setBool("item4_24b", true);
    EXPECT_EQ(GameService::currentWineForm(), "item4_24b");
    store().setBool("item4_24b", false);
    EXPECT_EQ(GameService::currentWineForm(), "item4_24");
}

}  // namespace

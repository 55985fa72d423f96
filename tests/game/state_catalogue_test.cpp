#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "game/state/game_service.h"
#include "game/state/init_user_service.h"
#include "game/state/item_catalogue.h"

namespace {

// "item4_" + a number + an optional state letter b, c or d.
bool isItemKey(std::string_view key) {
    if (!key.starts_with("item4_")) return false;
    key.remove_prefix(6);
    if (!key.empty() && (key.back() == 'b' || key.back() == 'c' || key.back() == 'd')) {
        key.remove_suffix(1);
    }
    return !key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos;
}

TEST(ItemCatalogueTest, ThirtySevenRowsWithTagsInCatalogueOrder) {
    const auto items = ItemCatalogue::all();
    ASSERT_EQ(items.size(), 37u);
    EXPECT_EQ(items.front().key, "item4_1");
    EXPECT_EQ(items.back().key, "item4_12b");
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemEntry& item = items[i];
        SCOPED_TRACE(std::string(item.key));
        EXPECT_TRUE(isItemKey(item.key));
        EXPECT_TRUE(seen.insert(item.key).second) << "duplicate key";
        EXPECT_EQ(item.entryTag, 100 + static_cast<int>(i));
        EXPECT_EQ(item.buttonTag, 300 + static_cast<int>(i));
    }
}

TEST(ItemCatalogueTest, EveryRowAnswersAllFourLookups) {
    for (const ItemEntry& item : ItemCatalogue::all()) {
        SCOPED_TRACE(std::string(item.key));
        EXPECT_EQ(GameService::itemTagChangeService(item.key), item.entryTag);
        EXPECT_EQ(GameService::itemTag2ChangeService(item.key), item.buttonTag);
        EXPECT_EQ(GameService::itemTagChangeImageFileService(item.buttonTag),
                  std::string(item.key) + ".png");
        EXPECT_EQ(GameService::itemTagChangeKeyService(item.buttonTag), item.key);
        EXPECT_EQ(ItemCatalogue::byKey(item.key), &item);
        EXPECT_EQ(ItemCatalogue::byButtonTag(item.buttonTag), &item);
    }
    EXPECT_EQ(GameService::itemTagChangeService("item4_12b"), 136);
    EXPECT_EQ(GameService::itemTag2ChangeService("item4_12b"), 336);
    EXPECT_EQ(GameService::itemTagChangeKeyService(336), "item4_12b");
    EXPECT_EQ(GameService::itemTagChangeImageFileService(336), "item4_12b.png");
}

TEST(ItemCatalogueTest, UnknownKeysAndTagsGiveNothing) {
    for (const char* key : {"", "item4_0", "item4_26", "item4_3e", "ITEM4_1", "item4_1 ", "NULL"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GameService::itemTagChangeService(key), 0);
        EXPECT_EQ(GameService::itemTag2ChangeService(key), 0);
        EXPECT_EQ(ItemCatalogue::byKey(key), nullptr);
    }
    // Entry tags are not button tags.
    for (int tag : {0, -300, 100, 136, 299, 337}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(GameService::itemTagChangeImageFileService(tag), "");
        EXPECT_EQ(GameService::itemTagChangeKeyService(tag), "");
    }
}

TEST(ItemCatalogueTest, TextsKeepTheirExactCharacters) {
    struct Case {
        const char* key;
        const char* acquisition;
        const char* description;
    };
    // Old forms spelled out in bytes: 黑 E9 BB 91 (not 黒), 靑 E9 9D 91 (not 青), the large
    // つ E3 81 A4 in 嵌まつた (not っ).
    const Case cases[] = {
        {"item4_2", "白き匙（さじ）を手に入れた。",
         "白い硝子（ガラス）玉の嵌ま\xE3\x81\xA4た匙（さじ）。"},
        {"item4_17", "\xE9\xBB\x91い蠟燭（ろうそく）を手に入れた。",
         "\xE9\xBB\x91の蠟燭（ろうそく）。"},
        {"item4_18", "\xE9\x9D\x91い林檎（りんご）の置物を手に入れた。",
         "\xE9\x9D\x91い林檎（りんご）の置物。"},
        {"item4_4", "白い硝子玉（がらすだま）を手に入れた。",
         "白いびいどろの玉。\n金属の棒がついて居る。"},
        {"item4_22", "紙片を手に入れた。", "祭壇から手に入れた紙片。\n書かれている文字は一体……。"},
        {"item4_12b", "金槌と五寸釘を組み合わせた。",
         "金槌（かなづち）と五寸釘。\n脆いものなら壊せそうだが…。"},
        // No popup or no description: empty.
        {"item4_5b", "", "霧吹きの底。\n見覚えのある模様が描かれて居る。"},
        {"item4_14b", "", ""},
        {"item4_18b", "割れた\xE9\x9D\x91い林檎（りんご）の置物を手に入れた。", ""},
        {"item4_21", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ItemEntry* item = ItemCatalogue::byKey(c.key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->acquisition, c.acquisition);
        EXPECT_EQ(item->description, c.description);
    }
}

TEST(ItemCatalogueTest, CatalogueAndTablesAgreeOnKeys) {
    std::set<std::string_view> catalogue;
    for (const ItemEntry& item : ItemCatalogue::all()) catalogue.insert(item.key);

    // Every item has an obtained flag at first run, and nothing else named like an item.
    std::set<std::string_view> firstRunItems;
    for (const FirstRunValue& row : InitUserService::firstRunValues()) {
        if (row.key.starts_with("item4_")) firstRunItems.insert(row.key);
    }
    EXPECT_EQ(firstRunItems, catalogue);

    for (const ItemChange& change : GameService::changeTable()) {
        EXPECT_TRUE(catalogue.contains(change.held)) << change.held;
        if (!change.newKey.empty()) {
            EXPECT_TRUE(catalogue.contains(change.newKey)) << change.newKey;
        }
        for (const ItemChange::Flag& flag : change.flags) {
            if (!flag.key.empty()) {
                EXPECT_TRUE(catalogue.contains(flag.key)) << flag.key;
            }
        }
    }
}

}  // namespace

// The item catalogue's lookups at their edges, and its keys against the other tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "game/state/game_service.h"
#include "game/state/init_user_service.h"
#include "game/state/item_catalogue.h"

namespace {

// One item carries two tags: for item4_12b, 136 is the entry tag and 336 the button tag. The
// reverse lookups for key and image take the button tag.
TEST(ItemCatalogueTest, TheLastRowAnswersEveryLookup) {
    EXPECT_EQ(GameService::itemTagChangeService("item4_12b"), 136);
    EXPECT_EQ(GameService::itemTag2ChangeService("item4_12b"), 336);
    EXPECT_EQ(GameService::itemTagChangeKeyService(336), "item4_12b");
    EXPECT_EQ(GameService::itemTagChangeImageFileService(336), "item4_12b.png");
}

TEST(ItemCatalogueTest, UnknownKeysAndTagsGiveNothing) {
    // Keys must match exactly. These near misses have a number or suffix that no item uses,
    // another case or a trailing space. Zero is the answer for "no such item", so it cannot serve
    // as a real tag.
    for (const char* key : {"", "item4_0", "item4_26", "item4_3e", "ITEM4_1", "item4_1 ", "NULL"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GameService::itemTagChangeService(key), 0);
        EXPECT_EQ(GameService::itemTag2ChangeService(key), 0);
        EXPECT_EQ(ItemCatalogue::byKey(key), nullptr);
    }
    // Entry tags are not button tags.
    for (int tag : {0, -300, 100, 136, 299, 337}) {
        SCOPED_TRACE(tag);
        // 136 is the entry tag of item4_12b, yet it finds nothing here; 337 is one past that
        // item's button tag.
        EXPECT_EQ(GameService::itemTagChangeImageFileService(tag), "");
        EXPECT_EQ(GameService::itemTagChangeKeyService(tag), "");
    }
}

TEST(ItemCatalogueTest, CatalogueAndTablesAgreeOnKeys) {
    std::set<std::string_view> catalogue;
    for (const ItemEntry& item : ItemCatalogue::all()) catalogue.insert(item.key);

    // Every item has an obtained flag at first run, and nothing else named like an item.
    std::set<std::string_view> firstRunItems;
    for (const FirstRunValue& row : InitUserService::firstRunValues()) {
        // The prefix test leaves out keys such as event414item4_3, which contain an item key but
        // do not begin with one.
        if (row.key.starts_with("item4_")) firstRunItems.insert(row.key);
    }
    EXPECT_EQ(firstRunItems, catalogue);

    // A key used by a change but absent from the catalogue would put an item in the box that has
    // no tags or image.
    for (const ItemChange& change : ItemCatalogue::changes()) {
        EXPECT_TRUE(catalogue.contains(change.held)) << change.held;
        for (const ItemChange::Result& result : change.results) {
            EXPECT_TRUE(catalogue.contains(result.newKey)) << result.newKey;
            for (const auto& [flag, value] : result.writes) {
                EXPECT_TRUE(catalogue.contains(flag)) << flag;
            }
        }
    }
}

}  // namespace

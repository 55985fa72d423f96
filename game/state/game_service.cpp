#include "game/state/game_service.h"

#include <algorithm>
#include <vector>

#include "game/state/item_catalogue.h"
#include "game/state/keys.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

using Cond = ItemChange::Cond;
constexpr Cond Any = Cond::Any;
constexpr Cond T = Cond::True;
constexpr Cond F = Cond::False;

// Held key, "event444a", "event447a", new key, flags written. First match wins, so the
// "otherwise" rows come last in their group.
constexpr auto kChanges = std::to_array<ItemChange>({
    {"item4_3", T, F, "item4_3d", {{{"item4_3d", true}, {}}}},
    {"item4_3", F, T, "item4_3c", {{{"item4_3c", true}, {}}}},
    {"item4_3", Any, Any, "item4_3b", {{{"item4_3b", true}, {}}}},
    {"item4_3b", T, F, "item4_3d", {{{"item4_3d", true}, {}}}},
    {"item4_3b", F, T, "item4_3c", {{{"item4_3c", true}, {}}}},
    {"item4_3b", Any, Any, "", {}},
    {"item4_3c", Any, Any, "item4_3d", {{{"item4_3d", true}, {"item4_3c", false}}}},
    {"item4_3d", Any, Any, "item4_3c", {{{"item4_3c", true}, {"item4_3d", false}}}},
    {"item4_7", Any, Any, "item4_7b", {{{"item4_7b", true}, {}}}},
    {"item4_9", Any, Any, "item4_9b", {{{"item4_9b", true}, {}}}},
    {"item4_14", Any, Any, "item4_15", {{{"item4_15", true}, {}}}},
    {"item4_17", Any, Any, "item4_17b", {{{"item4_17b", true}, {}}}},
    {"item4_18", Any, Any, "item4_18b", {{{"item4_18b", true}, {}}}},
    {"item4_24", Any, Any, "item4_24b", {{{"item4_24b", true}, {}}}},
});

// The chalice flags are written at first run; an absent one counts as false.
constexpr bool kChaliceFlagDefault = false;

bool matches(Cond cond, bool value) {
    return cond == Any || (cond == T) == value;
}

// The count as stored, kept to the box's size so a damaged value cannot reach slots that
// do not exist.
int itemCount(const pf::Store& store) {
    return std::clamp(store.getInt(keys::kItemBoxCount, 0), 0, keys::kItemBoxSlots);
}

std::string readSlot(const pf::Store& store, int n) {
    std::string item = store.getString(keys::itemBoxSlot(n), keys::kEmptySlot);
    pf::log("itemBoxName:%s", item.c_str());
    return item;
}

}  // namespace

GameService* GameService::create() {
    return pf::create<GameService>();
}

std::span<const ItemChange> GameService::changeTable() {
    return kChanges;
}

void GameService::addItemService(std::string_view key) {
    pf::Store& store = pf::Store::get();
    // Slot, count and obtained flag are saved together or not at all.
    pf::Store::Transaction step(store);
    const int n = itemCount(store);
    if (n < keys::kItemBoxSlots) {
        store.setString(keys::itemBoxSlot(n + 1), key);
        store.setInt(keys::kItemBoxCount, n + 1);
    }
    store.setBool(key, true);
}

void GameService::lostItemService(std::string_view key) {
    pf::Store& store = pf::Store::get();
    pf::Store::Transaction step(store);
    const std::string wanted(key);
    pf::log("ItemFileName:%s", wanted.c_str());
    const int n = itemCount(store);
    std::vector<std::string> kept;
    for (int i = 1; i <= n; ++i) {
        std::string item = readSlot(store, i);
        if (item == key) {
            pf::log("一致しました。:%s", item.c_str());
        } else {
            kept.push_back(std::move(item));
        }
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        store.setString(keys::itemBoxSlot(static_cast<int>(i) + 1), kept[i]);
        pf::log("itemBoxNameArray:%s", kept[i].c_str());
    }
    store.setInt(keys::kItemBoxCount, static_cast<int>(kept.size()));
}

void GameService::changeItemService(std::string_view key) {
    pf::Store& store = pf::Store::get();
    pf::Store::Transaction step(store);
    const int n = itemCount(store);
    for (int i = 1; i <= n; ++i) {
        if (readSlot(store, i) != key) continue;
        const bool wineToCome = store.getBool(keys::kEvent444a, kChaliceFlagDefault);
        const bool bloodToCome = store.getBool(keys::kEvent447a, kChaliceFlagDefault);
        const auto row = std::find_if(kChanges.begin(), kChanges.end(), [&](const ItemChange& c) {
            return c.held == key && matches(c.event444a, wineToCome) &&
                   matches(c.event447a, bloodToCome);
        });
        if (row == kChanges.end() || row->newKey.empty()) continue;
        store.setString(keys::itemBoxSlot(i), row->newKey);
        for (const ItemChange::Flag& flag : row->flags) {
            if (!flag.key.empty()) store.setBool(flag.key, flag.value);
        }
    }
}

int GameService::itemTagChangeService(std::string_view key) {
    const ItemEntry* item = ItemCatalogue::byKey(key);
    return item ? item->entryTag : 0;
}

int GameService::itemTag2ChangeService(std::string_view key) {
    const ItemEntry* item = ItemCatalogue::byKey(key);
    return item ? item->buttonTag : 0;
}

std::string GameService::itemTagChangeImageFileService(int buttonTag) {
    const ItemEntry* item = ItemCatalogue::byButtonTag(buttonTag);
    return item ? ItemCatalogue::picture(item->key) : std::string();
}

std::string GameService::itemTagChangeKeyService(int buttonTag) {
    const ItemEntry* item = ItemCatalogue::byButtonTag(buttonTag);
    return item ? std::string(item->key) : std::string();
}

namespace {

bool obtained(std::string_view key) {
    return pf::Store::get().getBool(key, false);
}

}  // namespace

std::string GameService::currentChaliceForm() {
    return std::string(ItemCatalogue::heldForm("chalice", &obtained));
}

std::string GameService::currentWineForm() {
    return std::string(ItemCatalogue::heldForm("wine", &obtained));
}

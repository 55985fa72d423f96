/*
 * Keeps the item box in the store as slots numbered from 1 and a count, beside an obtained flag
 * under each item's own key. Every change opens a transaction, reads the count and rewrites slots;
 * those past the count are ignored, not erased. Tags, pictures and transformations come from
 * ItemCatalogue.
 */
#include "game/state/game_service.h"

#include <algorithm>
#include <vector>

#include "game/state/flags.h"
#include "game/state/item_catalogue.h"
#include "game/state/keys.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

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

// With a full box only the obtained flag is set. A key already in the box gets a second slot.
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

// The obtained flag stays set, so the item still counts as once found.
void GameService::lostItemService(std::string_view key) {
    pf::Store& store = pf::Store::get();
    pf::Store::Transaction step(store);
    const std::string wanted(key);
    pf::log("ItemFileName:%s", wanted.c_str());
    const int n = itemCount(store);
    // Survivors are collected before any slot is written. Losing A from A, B, A, C writes B and C
    // to slots 1 and 2 and sets the count to 2; slots 3 and 4 keep their old text, out of reach.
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

// Replaces in place, so the count and the order of the box do not change. The old key's obtained
// flag is cleared only if the result's own writes do so.
void GameService::changeItemService(std::string_view key) {
    pf::Store& store = pf::Store::get();
    pf::Store::Transaction step(store);
    const int n = itemCount(store);
    for (int i = 1; i <= n; ++i) {
        if (readSlot(store, i) != key) continue;
        const ItemChange* change = ItemCatalogue::changeOf(key);
        if (!change) continue;
        // Built anew for each matching slot, with no return view and animation step 0, so
        // conditions here can depend only on the store.
        const rules::State state = flags::storeState();
        for (const ItemChange::Result& result : change->results) {
            // The first result whose condition holds wins, so their order matters; if none holds,
            // the slot keeps its item.
            if (!rules::holds(result.when, state)) continue;
            store.setString(keys::itemBoxSlot(i), result.newKey);
            store.setBool(result.newKey, true);
            for (const auto& [flag, value] : result.writes) store.setBool(flag, value);
            break;
        }
    }
}

int GameService::itemTagChangeService(std::string_view key) {
    const ItemEntry* item = ItemCatalogue::byKey(key);
    return item ? item->entryTag : 0;
}

// Gives the button tag, the number the two lookups below take to get back to the item;
// itemTagChangeService gives the entry tag instead.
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

// A plain function, so that its address can be handed to heldForm; a missing flag reads false
// without asking the first-run table.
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

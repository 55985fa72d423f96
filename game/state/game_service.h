// The item box in the save-state store: add, remove and transform items, and the catalogue
// lookups the item screens use. Every call works on the store directly; nothing is cached, and
// each change of the box is saved whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "platform/ref.h"

class GameService : public pf::Ref {
  public:
    static GameService* create();
    bool init() { return true; }

    // Appends the key to the box (when it has room) and sets its obtained flag.
    void addItemService(std::string_view key);
    // Removes every slot holding the key and closes the gap.
    void lostItemService(std::string_view key);
    // Transforms every slot holding the key, by its transformation in items.txt.
    void changeItemService(std::string_view key);

    // Catalogue lookups: 0 for an unknown key, empty for an unknown button tag.
    static int itemTagChangeService(std::string_view key);
    static int itemTag2ChangeService(std::string_view key);
    static std::string itemTagChangeImageFileService(int buttonTag);
    static std::string itemTagChangeKeyService(int buttonTag);

    // Which chalice / wine bottle the player has, from the obtained flags.
    static std::string currentChaliceForm();
    static std::string currentWineForm();
};

// The answers to the notation's name lookups, from the tables that own the names: the first-run
// table, the item catalogue, the views, the navigation, the puzzles and the asset manifest.
#include "game/content/names.h"

#include <set>
#include <string>

#include "game/content/content.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/puzzles.h"
#include "game/exploration/views_data.h"
#include "game/state/flags.h"
#include "game/state/init_user_service.h"
#include "game/state/item_catalogue.h"

namespace content {

namespace {

// The transparent comparator std::less<> lets count() take a string_view as it is, without
// building a std::string for each lookup. Sounds and music share one set, so a lookup cannot tell
// which of the two kinds a name was listed as.
struct Assets {
    std::set<std::string, std::less<>> pictures, sounds;
};

// The manifest's "picture NAME …", "sound NAME" and "music NAME" rows.
void readManifest(std::string_view text, Assets& assets, Faults&) {
    for (const Line& line : lines(text)) {
        std::string_view rest = line.text;
        const std::size_t sp = rest.find(' ');
        // A line of one word carries no name, so it is passed over without a fault.
        if (sp == std::string_view::npos) continue;
        const std::string_view kind = rest.substr(0, sp);
        std::string_view name = trim(rest.substr(sp + 1));
        // Cuts off what follows the name: "a.png 10 20" has its first space at 5, which leaves
        // "a.png". With no further space find() gives npos and substr keeps the whole rest.
        name = name.substr(0, name.find(' '));
        if (kind == "picture") assets.pictures.emplace(name);
        if (kind == "sound" || kind == "music") assets.sounds.emplace(name);
    }
}

Loaded<Assets>& assets() {
    static Loaded<Assets> table("manifest.txt", &readManifest);
    return table;
}

}  // namespace

// The first-run table is asked before the item catalogue, so a key found in both takes the type of
// its first-run value. An empty result means that neither knows the key.
std::optional<KeyType> keyType(std::string_view key) {
    for (const FirstRunValue& v : InitUserService::firstRunValues()) {
        if (v.key != key) continue;
        if (std::holds_alternative<bool>(v.value)) return KeyType::Bool;
        if (std::holds_alternative<std::int32_t>(v.value)) return KeyType::Int;
        // A value that is neither a bool nor an int32 counts as a string.
        return KeyType::String;
    }
    if (isItem(key)) return KeyType::Bool;
    return std::nullopt;
}

bool isItem(std::string_view key) {
    return ItemCatalogue::byKey(key) != nullptr;
}

bool knownSound(std::string_view file) {
    return assets().data().sounds.count(file) > 0;
}

bool knownPicture(std::string_view file) {
    if (findView(file)) return true;
    if (assets().data().pictures.count(file)) return true;
    constexpr std::string_view kPng = ".png";
    // An item's picture needs no manifest row: "item4_20.png" loses its last 4 characters and
    // "item4_20" is looked up as an item key.
    if (file.ends_with(kPng) && isItem(file.substr(0, file.size() - kPng.size()))) return true;
    return false;
}

bool knownAsset(std::string_view file) {
    return knownPicture(file) || knownSound(file);
}

// Hands back the row's own name instead of the argument's characters, since a string_view need not
// end in a null and the caller gets a plain C string.
const char* knownView(std::string_view file) {
    const ViewRow* v = findView(file);
    return v ? v->name : nullptr;
}

bool isChoice(std::string_view name) {
    // The leading :: matters: without it the name would resolve to this very function, which would
    // call itself without end.
    return ::isChoice(name);
}

bool isPuzzle(steps::Puzzle kind, std::string_view name) {
    return puzzles::isPuzzle(kind, name);
}

bool flagDefault(std::string_view key) {
    return flags::defaultOf(key);
}

int numberDefault(std::string_view key) {
    return flags::numberDefaultOf(key);
}

}  // namespace content

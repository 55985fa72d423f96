// The item catalogue, read from content/items.txt.
#include "game/state/item_catalogue.h"

#include <set>
#include <vector>

#include "game/content/content.h"

namespace {

// "\n" in the file is a line break.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

void readItems(std::string_view text, std::vector<ItemEntry>& items, content::Faults& faults) {
    std::set<std::string_view> keys;
    for (const content::Line& line : content::lines(text)) {
        const int n = line.number;
        const std::size_t colon = line.text.find(':');
        const auto fields = content::split(
            colon == std::string_view::npos ? std::string_view{} : line.text.substr(colon + 1),
            '|');
        if (colon == std::string_view::npos || fields.size() != 3) {
            faults.add(n, "expected KEY: ENTRY TAG, BUTTON TAG | ACQUISITION | DESCRIPTION");
            continue;
        }
        const std::string_view key = content::trim(line.text.substr(0, colon));
        const auto tags = content::split(fields[0], ',');
        ItemEntry e{content::keep(key), 0, 0, {}, {}};
        if (!key.starts_with("item") || !content::isName(key)) {
            faults.add(n, "bad item key " + std::string(key));
            continue;
        }
        if (tags.size() != 2 || !content::integer(tags[0], &e.entryTag) ||
            !content::integer(tags[1], &e.buttonTag)) {
            faults.add(n, "expected two tags: ENTRY TAG, BUTTON TAG");
            continue;
        }
        if (e.buttonTag != e.entryTag + 200) {
            faults.add(n, "the button tag is the entry tag + 200");
            continue;
        }
        if (!keys.insert(e.key).second) {
            faults.add(n, "a second row for " + std::string(key));
            continue;
        }
        const std::string acquisition = unescape(fields[1]);
        const std::string description = unescape(fields[2]);
        if (!content::checkText(acquisition, faults, n) ||
            !content::checkText(description, faults, n)) {
            continue;
        }
        e.acquisition = content::keep(acquisition);
        e.description = content::keep(description);
        items.push_back(e);
    }
}

content::Loaded<std::vector<ItemEntry>>& items() {
    static content::Loaded<std::vector<ItemEntry>> table(ItemCatalogue::kFile, &readItems);
    return table;
}

}  // namespace

const std::vector<content::Fault>& ItemCatalogue::faults() {
    return items().faults();
}

std::span<const ItemEntry> ItemCatalogue::all() {
    return items().data();
}

const ItemEntry* ItemCatalogue::byKey(std::string_view key) {
    for (const ItemEntry& item : all()) {
        if (item.key == key) return &item;
    }
    return nullptr;
}

const ItemEntry* ItemCatalogue::byButtonTag(int buttonTag) {
    for (const ItemEntry& item : all()) {
        if (item.buttonTag == buttonTag) return &item;
    }
    return nullptr;
}

std::string ItemCatalogue::picture(std::string_view key) {
    std::string file(key);
    file += ".png";
    return file;
}

// The item catalogue, read from content/items.txt.
#include "game/state/item_catalogue.h"

#include <algorithm>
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

struct Catalogue {
    std::vector<ItemEntry> items;
    // "chalice" → its forms, newest first.
    std::vector<std::pair<std::string_view, std::vector<std::string_view>>> forms;
};

// "forms [chalice]: item4_3d, item4_3c, …": the forms of one thing, newest first.
void readForms(std::string_view text, int n, Catalogue& catalogue, content::Faults& faults) {
    const std::size_t colon = text.find(':');
    std::string_view thing = content::trim(text.substr(0, colon));
    if (colon == std::string_view::npos || !thing.starts_with('[') || !thing.ends_with(']')) {
        faults.add(n, "expected forms [THING]: KEY, KEY, …");
        return;
    }
    thing = content::keep(thing.substr(1, thing.size() - 2));
    std::vector<std::string_view> forms;
    for (std::string_view key : content::split(text.substr(colon + 1), ',')) {
        const bool known = std::any_of(catalogue.items.begin(), catalogue.items.end(),
                                       [&](const ItemEntry& e) { return e.key == key; });
        if (!known) {
            faults.add(n, "unknown item " + std::string(key) + " (forms follow the items)");
            return;
        }
        forms.push_back(content::keep(key));
    }
    catalogue.forms.emplace_back(thing, std::move(forms));
}

void readItems(std::string_view text, Catalogue& catalogue, content::Faults& faults) {
    std::vector<ItemEntry>& items = catalogue.items;
    std::set<std::string_view> keys;
    for (const content::Line& line : content::lines(text)) {
        const int n = line.number;
        if (std::string_view rest = line.text; content::eat(rest, "forms ")) {
            readForms(rest, n, catalogue, faults);
            continue;
        }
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

content::Loaded<Catalogue>& items() {
    static content::Loaded<Catalogue> table(ItemCatalogue::kFile, &readItems);
    return table;
}

}  // namespace

const std::vector<content::Fault>& ItemCatalogue::faults() {
    return items().faults();
}

std::span<const ItemEntry> ItemCatalogue::all() {
    return items().data().items;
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

std::span<const std::string_view> ItemCatalogue::forms(std::string_view thing) {
    for (const auto& [name, list] : items().data().forms) {
        if (name == thing) return list;
    }
    return {};
}

std::string_view ItemCatalogue::heldForm(std::string_view thing,
                                         bool (*held)(std::string_view key)) {
    const std::span<const std::string_view> list = forms(thing);
    for (std::string_view form : list) {
        if (held(form)) return form;
    }
    return list.empty() ? std::string_view() : list.back();
}

// The item catalogue, read from content/items.txt.
#include "game/state/item_catalogue.h"

#include <algorithm>
#include <set>
#include <vector>

#include "game/content/content.h"
#include "game/content/names.h"

namespace {

// "\n" in the file is a line break.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by n is replaced. Any other backslash, also one at the very
        // end, is copied as it stands, and there is no way to escape the pair itself.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The changes keep their line numbers because the items they name can be checked only after the
// last line is read, and their conditions later still.
struct Catalogue {
    std::vector<ItemEntry> items;
    // "chalice" → its forms, newest first.
    std::vector<std::pair<std::string_view, std::vector<std::string_view>>> forms;
    std::vector<ItemChange> changes;
};

bool isItemOf(const Catalogue& catalogue, std::string_view key) {
    return std::any_of(catalogue.items.begin(), catalogue.items.end(),
                       [&](const ItemEntry& e) { return e.key == key; });
}

// "NEW[; KEY := true|false …]".
bool readResult(std::string_view text, ItemChange::Result& result, int n, content::Faults& faults) {
    // The first part is the new key and each later one a write: "item4_3b; flag := false" gives
    // the key item4_3b and one write. Whether the key exists is not checked here but at the end of
    // readItems.
    const auto parts = content::split(text, ';');
    result.newKey = content::keep(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t assign = parts[i].find(" := ");
        // A part without " := " gets an empty value, which fails the test below just as a wrong
        // word does. The substr that takes the key is therefore reached only with a real position
        // in assign.
        const std::string_view value =
            assign == std::string_view::npos ? "" : content::trim(parts[i].substr(assign + 4));
        if (value != "true" && value != "false") {
            faults.add(n, "expected KEY := true|false: " + std::string(parts[i]));
            return false;
        }
        result.writes.emplace_back(content::keep(content::trim(parts[i].substr(0, assign))),
                                   value == "true");
    }
    return true;
}

// "transform HELD: if COND: NEW[; writes] | … | else: NEW[; writes]".
void readChange(std::string_view text, int n, Catalogue& catalogue, content::Faults& faults) {
    // The first colon ends the held key; those after it belong to guards, "else:" and writes.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        faults.add(n, "expected transform KEY: [if CONDITION:] NEW | …");
        return;
    }
    // Built locally and added only at the end, so a fault that returns early drops the whole
    // transformation, including results already read, and no half of one reaches the catalogue.
    ItemChange change{content::keep(content::trim(text.substr(0, colon))), {}, n};
    for (std::string_view part : content::split(text.substr(colon + 1), '|')) {
        ItemChange::Result result;
        if (content::eat(part, "if ")) {
            // The guard ends at the first colon, since the writes after it have colons of their
            // own. In "a: item4_3b; flag := true" the condition is "a" and the rest goes to
            // readResult.
            const std::size_t guard = part.find(':');
            if (guard == std::string_view::npos) {
                faults.add(n, "a guard without ':' in " + std::string(part));
                return;
            }
            result.when = rules::parse(part.substr(0, guard), faults, n);
            part = part.substr(guard + 1);
        } else {
            // The result is ignored because "else:" is optional: with or without it, when stays as
            // default-constructed.
            content::eat(part, "else:");
        }
        if (!readResult(content::trim(part), result, n, faults)) return;
        change.results.push_back(std::move(result));
    }
    catalogue.changes.push_back(std::move(change));
}

// "forms [chalice]: item4_3d, item4_3c, …": the forms of one thing, newest first.
void readForms(std::string_view text, int n, Catalogue& catalogue, content::Faults& faults) {
    const std::size_t colon = text.find(':');
    std::string_view thing = content::trim(text.substr(0, colon));
    // With no colon, thing is the whole text and this test still rejects it. Needing both brackets
    // means at least two characters, so size() - 2 below cannot wrap around: "[chalice]" has 9 and
    // yields the 7 of "chalice".
    if (colon == std::string_view::npos || !thing.starts_with('[') || !thing.ends_with(']')) {
        faults.add(n, "expected forms [THING]: KEY, KEY, …");
        return;
    }
    thing = content::keep(thing.substr(1, thing.size() - 2));
    std::vector<std::string_view> forms;
    for (std::string_view key : content::split(text.substr(colon + 1), ',')) {
        // Looks only at items read so far, so a forms line must come after their rows. An item
        // whose own row was faulty is unknown here as well, and one unknown key drops the whole
        // line.
        if (!isItemOf(catalogue, key)) {
            faults.add(n, "unknown item " + std::string(key) + " (forms follow the items)");
            return;
        }
        forms.push_back(content::keep(key));
    }
    catalogue.forms.emplace_back(thing, std::move(forms));
}

// One pass sends each line to its reader by prefix; what has neither prefix must be an item row.
// Faulty lines are reported and skipped, so one run lists the faults of the whole file.
void readItems(std::string_view text, Catalogue& catalogue, content::Faults& faults) {
    std::vector<ItemEntry>& items = catalogue.items;
    std::set<std::string_view> keys;
    for (const content::Line& line : content::lines(text)) {
        const int n = line.number;
        // Works on a copy of the view, so line.text is still whole for the tests that follow.
        if (std::string_view rest = line.text; content::eat(rest, "forms ")) {
            readForms(rest, n, catalogue, faults);
            continue;
        }
        if (std::string_view rest = line.text; content::eat(rest, "transform ")) {
            readChange(rest, n, catalogue, faults);
            continue;
        }
        // Only the first colon separates the key, so the texts may contain colons, but not '|',
        // which would make a fourth field.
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
        // For example 100 goes with 300 and 136 with 336.
        if (e.buttonTag != e.entryTag + 200) {
            faults.add(n, "the button tag is the entry tag + 200");
            continue;
        }
        // Comes after the key and tag checks, so a row that failed those does not claim its key. A
        // row that fails the text check below has already claimed it.
        if (!keys.insert(e.key).second) {
            faults.add(n, "a second row for " + std::string(key));
            continue;
        }
        // Unescaped before checkText, so the check sees the real line breaks. Both strings die
        // with this turn of the loop, so the entry must take its views from keep().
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
    // Transformations may come before the items they name.
    std::set<std::string_view> changed;
    // These faults are only reported: the change stays in the list, and for an item with two of
    // them changeOf returns the earlier.
    for (const ItemChange& c : catalogue.changes) {
        if (!isItemOf(catalogue, c.held)) faults.add(c.line, "unknown item " + std::string(c.held));
        if (!changed.insert(c.held).second) {
            faults.add(c.line, "a second transformation of " + std::string(c.held));
        }
        for (const ItemChange::Result& r : c.results) {
            if (!isItemOf(catalogue, r.newKey)) {
                faults.add(c.line, "unknown item " + std::string(r.newKey));
            }
        }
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

// The pointer leads into the table itself, not to a copy.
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

// Does not look the key up, so an unknown one gives a file name too.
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
    // The list runs from newest to oldest, so the first hit is the newest form held: with d, c, b
    // listed and both c and b held, the answer is c.
    for (std::string_view form : list) {
        if (held(form)) return form;
    }
    // back() on an empty span is undefined, hence the test for a thing without forms.
    return list.empty() ? std::string_view() : list.back();
}

std::span<const ItemChange> ItemCatalogue::changes() {
    return items().data().changes;
}

const ItemChange* ItemCatalogue::changeOf(std::string_view held) {
    for (const ItemChange& c : changes()) {
        if (c.held == held) return &c;
    }
    return nullptr;
}

// Separate from reading, because it needs the types of keys that items.txt does not define. Its
// faults go to the caller's list.
void ItemCatalogue::crossCheck(content::Faults& faults) {
    for (const ItemChange& c : changes()) {
        for (const ItemChange::Result& r : c.results) {
            rules::check(r.when, faults, c.line);
            for (const auto& [key, value] : r.writes) {
                const auto type = content::keyType(key);
                // A key without a type and a key of another type than bool get the same message,
                // as a write can only hold true or false.
                if (!type || *type != content::KeyType::Bool) {
                    faults.add(c.line, "unknown flag " + std::string(key));
                }
            }
        }
    }
}

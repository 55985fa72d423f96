/*
 * Turns rows of text into typed key/value pairs and plays them into the store, in one transaction,
 * when a new game starts. One table, held in a function-local static, serves the value list, the
 * lookup for absent flags and the fault list. A faulty row is reported and left out while the
 * other rows stay usable, so whoever needs the whole table must look at the faults too. Continuing
 * a game does not touch the table.
 */
#include "game/state/init_user_service.h"

#include <set>
#include <type_traits>

#include "game/content/content.h"
#include "game/state/keys.h"
#include "platform/store.h"

namespace {

// Each key in absent also has a boolean row in values, because a row reaches absent only after all
// its checks.
struct FirstRun {
    std::vector<FirstRunValue> values;
    std::vector<std::pair<std::string_view, bool>> absent;
};

// Accepts the exact lower-case words only; on anything else *out keeps its old value.
bool boolean(std::string_view s, bool* out) {
    if (s != "true" && s != "false") return false;
    *out = s == "true";
    return true;
}

// "KEY := VALUE[, absent: true|false]": a boolean, an integer or a text.
void readFirstRun(std::string_view text, FirstRun& table, content::Faults& faults) {
    std::set<std::string_view> seen;
    for (const content::Line& line : content::lines(text)) {
        const std::size_t assign = line.text.find(" := ");
        if (assign == std::string_view::npos) {
            faults.add(line.number, "expected KEY := VALUE");
            continue;
        }
        const std::string_view key = content::trim(line.text.substr(0, assign));
        // The 4 is the length of " := ". Commas split the rest, so a text value cannot contain
        // one.
        const auto parts = content::split(line.text.substr(assign + 4), ',');
        if (!content::isName(key)) {
            faults.add(line.number, "bad key " + std::string(key));
            continue;
        }
        // The key counts as seen even if its row fails further down, so a later row for it is
        // still a duplicate.
        if (!seen.insert(key).second) {
            faults.add(line.number, "a second row for " + std::string(key));
            continue;
        }
        FirstRunValue row{content::keep(key), false};
        bool b = false;
        std::int32_t n = 0;
        // The order decides the type: "true" becomes a bool, "12" an integer, and only what is
        // neither is kept as text.
        if (boolean(parts[0], &b)) {
            row.value = b;
        } else if (int i = 0; content::integer(parts[0], &i)) {
            n = i;
            row.value = n;
        } else if (parts[0].empty()) {
            faults.add(line.number, "no value for " + std::string(key));
            continue;
        } else {
            row.value = std::string_view(content::keep(parts[0]));
        }
        if (parts.size() > 1) {
            std::string_view absent = parts[1];
            bool value = false;
            // A row such as "KEY := 3, absent: true" fails on the last test, and the row is
            // dropped whole, its value included.
            if (parts.size() > 2 || !content::eat(absent, "absent: ") ||
                !boolean(content::trim(absent), &value) ||
                !std::holds_alternative<bool>(row.value)) {
                faults.add(line.number, "expected a flag's \", absent: true|false\"");
                continue;
            }
            table.absent.emplace_back(row.key, value);
        }
        table.values.push_back(row);
    }
}

content::Loaded<FirstRun>& firstRun() {
    static content::Loaded<FirstRun> table(InitUserService::kFile, &readFirstRun);
    return table;
}

}  // namespace

InitUserService* InitUserService::create() {
    return pf::create<InitUserService>();
}

std::span<const FirstRunValue> InitUserService::firstRunValues() {
    return firstRun().data().values;
}

std::optional<bool> InitUserService::absentValue(std::string_view key) {
    for (const auto& [k, value] : firstRun().data().absent) {
        if (k == key) return value;
    }
    return std::nullopt;
}

const std::vector<content::Fault>& InitUserService::faults() {
    return firstRun().faults();
}

void InitUserService::UserFirstInit() {
    pf::Store& store = pf::Store::get();
    // A new game is there whole or not at all: a half-written one would mix with the old.
    pf::Store::Transaction step(store);
    for (const FirstRunValue& row : firstRunValues()) {
        // The last branch takes whatever is neither bool nor int32, so a new type in the variant
        // needs its own branch here.
        std::visit(
            [&](auto v) {
                using V = decltype(v);
                if constexpr (std::is_same_v<V, bool>) {
                    store.setBool(row.key, v);
                } else if constexpr (std::is_same_v<V, std::int32_t>) {
                    store.setInt(row.key, v);
                } else {
                    store.setString(row.key, v);
                }
            },
            row.value);
    }
}

void InitUserService::UserInit() {
    pf::Store::get().setString(keys::kSelectItem, keys::kNoSelection);
}

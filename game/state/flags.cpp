// Defaults of store reads, from the first-run table.
#include "game/state/flags.h"

#include <variant>

#include "game/state/init_user_service.h"
#include "game/state/keys.h"
#include "platform/store.h"

namespace flags {

// Asks the exceptions first, then the first-run table, then settles on false.
bool defaultOf(std::string_view key) {
    // A few keys read otherwise when missing (an unfilled socket's flag).
    if (const std::optional<bool> absent = InitUserService::absentValue(key)) return *absent;
    for (const FirstRunValue& v : InitUserService::firstRunValues()) {
        if (v.key != key) continue;
        // A row of another type does not count as a match; the search goes on and normally ends in
        // false.
        if (const bool* b = std::get_if<bool>(&v.value)) return *b;
    }
    return false;
}

// Unlike defaultOf, this consults the table alone.
int numberDefaultOf(std::string_view key) {
    for (const FirstRunValue& v : InitUserService::firstRunValues()) {
        if (v.key != key) continue;
        if (const auto* i = std::get_if<std::int32_t>(&v.value)) return *i;
    }
    return 0;
}

bool get(std::string_view key) {
    return pf::Store::get().getBool(key, defaultOf(key));
}

int number(std::string_view key) {
    return pf::Store::get().getInt(key, numberDefaultOf(key));
}

// The flag and number readers query the store whenever a condition calls them, with the default
// that condition passes; the selection is copied now. A state kept for long can therefore pair an
// old selection with new flags.
rules::State storeState(std::string_view returnView, int animationStep) {
    rules::State s;
    s.flag = [](std::string_view key, bool def) { return pf::Store::get().getBool(key, def); };
    s.number = [](std::string_view key, int def) { return pf::Store::get().getInt(key, def); };
    s.selected = pf::Store::get().getString(keys::kSelectItem, keys::kNoSelection);
    s.returnView = std::string(returnView);
    s.animationStep = animationStep;
    return s;
}

}  // namespace flags

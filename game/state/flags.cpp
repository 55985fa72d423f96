// Defaults of store reads, from the first-run table.
#include "game/state/flags.h"

#include <variant>

#include "game/state/init_user_service.h"
#include "platform/store.h"

namespace flags {

namespace {

// Keys whose absence means something other than a new game: a socket whose flag is missing
// reads as filled (its picture shows), for the picture and the socket rules alike.
constexpr struct {
    std::string_view key;
    bool value;
} kAbsentMeans[] = {
    {"event411button1", false}, {"event411button2", false}, {"event411button3", false},
    {"event411button4", false}, {"event411button5", false},
};

}  // namespace

bool defaultOf(std::string_view key) {
    for (const auto& row : kAbsentMeans) {
        if (row.key == key) return row.value;
    }
    for (const FirstRunValue& v : InitUserService::firstRunValues()) {
        if (v.key != key) continue;
        if (const bool* b = std::get_if<bool>(&v.value)) return *b;
    }
    return false;
}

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

}  // namespace flags

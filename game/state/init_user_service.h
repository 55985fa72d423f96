// Writes the values a new game starts from, and resets the selection when a game is continued.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "platform/ref.h"

// One first-run write: a key and its typed value.
struct FirstRunValue {
    std::string_view key;
    std::variant<bool, std::int32_t, std::string_view> value;
};

class InitUserService : public pf::Ref {
  public:
    static InitUserService* create();
    bool init() { return true; }

    // Writes every first-run value, in table order, as one save. Item-box slots, ending flags and
    // adCheckFlag are left alone so the endings seen survive a new game.
    void UserFirstInit();
    // Continuing a saved game only clears the item selection.
    void UserInit();

    // The first-run table, in the order it is written.
    static std::span<const FirstRunValue> firstRunValues();
};

// Writes the values a new game starts from (content/first_run.txt), and resets the selection when
// a game is continued.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ref.h"

namespace content {
struct Fault;
}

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

    static constexpr char kFile[] = "first_run.txt";
    // The first-run table, in the order it is written.
    static std::span<const FirstRunValue> firstRunValues();
    // What a boolean key missing from the store reads, where the table says it is not its
    // first-run value; nothing otherwise.
    static std::optional<bool> absentValue(std::string_view key);
    // What was wrong in first_run.txt; empty when it read cleanly.
    static const std::vector<content::Fault>& faults();
};

#include "game/state/init_user_service.h"

#include <array>
#include <type_traits>

#include "game/state/keys.h"
#include "platform/store.h"

namespace {

constexpr bool F = false;
constexpr bool T = true;

// The first-run values, in the order they are written.
constexpr auto kFirstRun = std::to_array<FirstRunValue>({
    // Progress.
    {keys::kMember, F},
    {keys::kStoryProgress, 1},
    {keys::kStageProgress, 1},
    {keys::kMessageProgress, 1},
    // Obtained flags.
    {"item4_1", F},
    {"item4_2", F},
    {"item4_3", F},
    {"item4_3b", F},
    {"item4_3c", F},
    {"item4_3d", F},
    {"item4_4", F},
    {"item4_5", F},
    {"item4_5b", F},
    {"item4_6", F},
    {"item4_7", F},
    {"item4_7b", F},
    {"item4_8", F},
    {"item4_9", F},
    {"item4_9b", F},
    {"item4_10", F},
    {"item4_11", F},
    {"item4_12", F},
    {"item4_12b", F},
    {"item4_13", F},
    {"item4_14", F},
    {"item4_14b", F},
    {"item4_15", F},
    {"item4_15b", F},
    {"item4_16", F},
    {"item4_17", F},
    {"item4_17b", F},
    {"item4_18", F},
    {"item4_18b", F},
    {"item4_19", F},
    {"item4_20", F},
    {"item4_21", F},
    {"item4_22", F},
    {"item4_23", F},
    {"item4_24", F},
    {"item4_24b", F},
    {"item4_25", F},
    // The item box.
    {keys::kItemBoxCount, 0},
    {keys::kSelectItem, std::string_view(keys::kNoSelection)},
    // Event flags.
    {"event402a", T},
    {"event402b", T},
    {"event404a", T},
    {"event404b", T},
    {"event404c", T},
    {"event405a", T},
    {"event405b", T},
    {"event408a", T},
    {"event408b", T},
    {"event409a", T},
    {"event409b", T},
    {"event411button1", T},
    {"event411button2", T},
    {"event411button3", T},
    {"event411button4", T},
    {"event411button5", T},
    {"event411opened", F},
    {"event411a", T},
    {"event412a", T},
    {"event416a", T},
    {"event419a", T},
    {"event421a", T},
    {"event422a", T},
    {"event422b", T},
    {"event424a", T},
    {"event426a", T},
    {"event427a", T},
    {"event428a", T},
    {"event428b", T},
    {"event431a", T},
    {"event432a", T},
    {"event433a", T},
    {"event437a", T},
    {"event437b", T},
    {"event438a", T},
    {"event440a", T},
    {"event440b", T},
    {"event441a", T},
    {"event441b", T},
    {"event444a", T},
    {"event445a", T},
    {"event446a", T},
    {"event447a", T},
    {"event448a", T},
    // Fixture flags: true while the item is away from its place, false/true for open containers.
    {"event414item4_3", T},
    {"event414item4_24", T},
    {"event427item4_16opened", F},
    {"event427item4_19opened", F},
    {"event429item4_3", T},
    {"event429item4_24", T},
    {"event431item4_17", T},
    {"event431item4_17b", T},
    {"event431item4_18b", F},
    {"event435item4_15", T},
    {"event435item4_18", T},
    {"event436item4_15", T},
    {"event436item4_18", T},
    // Message flags: true until the message has been shown once.
    {"message402Flag", T},
    {"message408Flag", T},
    {"message410Flag", T},
    {"message416Flag", T},
    {"message418Flag", T},
    {"message427Flag", T},
    {"message434Flag", T},
    {"message440Flag", T},
});

}  // namespace

InitUserService* InitUserService::create() {
    return pf::create<InitUserService>();
}

std::span<const FirstRunValue> InitUserService::firstRunValues() {
    return kFirstRun;
}

void InitUserService::UserFirstInit() {
    pf::Store& store = pf::Store::get();
    // A new game is there whole or not at all: a half-written one would mix with the old.
    pf::Store::Transaction step(store);
    for (const FirstRunValue& row : kFirstRun) {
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

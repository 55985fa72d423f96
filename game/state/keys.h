// Names of the save-state keys that more than one module reads or writes. Keys used by a single
// table (most event and message flags) are spelled in that table instead.
#pragma once

#include <string>

namespace keys {

// Progress and game-wide keys.
inline constexpr char kMember[] = "member";
inline constexpr char kStoryProgress[] = "storyProgress";
inline constexpr char kStageProgress[] = "stageProgress";
inline constexpr char kMessageProgress[] = "messageProgress";
inline constexpr char kSelectItem[] = "selectItem";
inline constexpr char kItemBoxCount[] = "itemBoxCount";
inline constexpr char kNormalEndingFlag[] = "normalEndingFlag";
inline constexpr char kTrueEndingFlag[] = "trueEndingFlag";
inline constexpr char kAdCheckFlag[] = "adCheckFlag";

// "selectItem" when nothing is selected, and what an empty item-box slot reads as.
inline constexpr char kNoSelection[] = "NULL";
inline constexpr char kEmptySlot[] = "null";

// The item box: slots "ItemBoxNo1" ... "ItemBoxNo18", oldest first.
inline constexpr int kItemBoxSlots = 18;
inline constexpr char kItemBoxSlotPrefix[] = "ItemBoxNo";
// Slot number n (1-based).
inline std::string itemBoxSlot(int n) {
    return kItemBoxSlotPrefix + std::to_string(n);
}

// Event flags read by several modules (true until the happening, false after).
inline constexpr char kEvent402b[] = "event402b";
inline constexpr char kEvent411opened[] = "event411opened";
inline constexpr char kEvent427item4_16opened[] = "event427item4_16opened";
inline constexpr char kEvent427item4_19opened[] = "event427item4_19opened";
inline constexpr char kEvent428b[] = "event428b";
inline constexpr char kEvent431item4_17b[] = "event431item4_17b";
inline constexpr char kEvent432a[] = "event432a";
inline constexpr char kEvent437a[] = "event437a";
// Wine not yet poured into the chalice / blood not yet given; the chalice rules read both.
inline constexpr char kEvent444a[] = "event444a";
inline constexpr char kEvent447a[] = "event447a";
inline constexpr char kEvent448a[] = "event448a";

}  // namespace keys

// The names content files may use, gathered from the tables that own them: store keys and their
// first-run values, item keys, and the pictures and sounds the asset pack has.
#pragma once

#include <optional>
#include <string_view>

namespace content {

enum class KeyType { Bool, Int, String };

// The first-run type of a store key; item keys are booleans (their obtained flags). Nothing for
// a key no table knows.
std::optional<KeyType> keyType(std::string_view key);
bool isItem(std::string_view key);
// A sound effect or music file of the pack ("se_riddle101.mp3").
bool knownSound(std::string_view file);
// A picture the pack has: a view, an item, or one the asset manifest names.
bool knownPicture(std::string_view file);
// Either: what a text's cue may name.
bool knownAsset(std::string_view file);

}  // namespace content

// The names content files may use, as the readers of the notation ask for them: store keys and
// their first-run values, item keys, views, named choices, puzzles, and the pictures and sounds
// the asset pack has. The tables that own them sit above the notation, so the answers are
// defined with the table list (game/registry/names.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace steps {
enum class Puzzle : std::uint8_t;
}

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

// A view of views.txt by picture file ("bg4-1.png"): the table's own name for it, which the
// scene may keep; null when there is no such view.
const char* knownView(std::string_view file);
// A named choice of navigation.txt ("spot1-3").
bool isChoice(std::string_view name);
// A puzzle of puzzles.txt of that kind, by name.
bool isPuzzle(steps::Puzzle kind, std::string_view name);

// What a key absent from the store reads as (content/first_run.txt).
bool flagDefault(std::string_view key);
int numberDefault(std::string_view key);

}  // namespace content

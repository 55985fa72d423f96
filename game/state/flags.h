// The one reader of store flags and numbers the game's tables use: every key has one default,
// its first-run value (item keys, the obtained flags, read false), save the few keys whose
// absence content/first_run.txt says the game reads otherwise.
#pragma once

#include <string_view>

#include "game/content/condition.h"

namespace flags {

// The first-run value of a boolean key; item keys and keys the first-run table does not hold
// read false.
bool defaultOf(std::string_view key);
// The first-run value of an integer key; 0 when the table does not hold it.
int numberDefaultOf(std::string_view key);

// The stored value, or the key's default when it is absent.
bool get(std::string_view key);
int number(std::string_view key);

// What a condition reads of the store now (the selection and the flags), with the scene's
// return view and animation step.
rules::State storeState(std::string_view returnView = {}, int animationStep = 0);

}  // namespace flags

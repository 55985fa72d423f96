// The one reader of store flags and numbers the game's tables use: every key has one default,
// its first-run value (item keys, the obtained flags, read false), save the few keys whose
// absence content/first_run.txt says the game reads otherwise.
#pragma once

#include <string_view>

namespace flags {

// The first-run value of a boolean key; item keys and keys the first-run table does not hold
// read false.
bool defaultOf(std::string_view key);
// The first-run value of an integer key; 0 when the table does not hold it.
int numberDefaultOf(std::string_view key);

// The stored value, or the key's default when it is absent.
bool get(std::string_view key);
int number(std::string_view key);

}  // namespace flags

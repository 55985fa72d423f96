// The registry of the content tables: which tables the game has, and the check that reads them
// all and holds them against each other at start.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/content/content.h"

namespace steps {
struct Step;
}

namespace content {

// Every step of the touch rules and the story events, nested ones too, with the file and line
// it is written on: for the cross-checks of other tables (the passages a "message N" names).
void forEachStep(
    const std::function<void(const steps::Step& step, const char* file, int line)>& fn);

// Reads every table (from the directory when one is set) and cross-checks them: every fault of
// every file, in file order. Empty when all is well.
std::vector<Fault> checkAll();
// The faults of one table's file on its own, before any cross-check; null for a file that is no
// table.
const std::vector<Fault>* fileFaults(std::string_view file);

// Whether events.txt has the event, named without "makeEscapeEvent".
bool hasEvent(std::string_view name);

}  // namespace content

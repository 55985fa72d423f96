// What the explorer reports from the graph it found: softlocks, lost story, dead content, the
// faults the game logged, the walkthroughs, and its figures.
#pragma once

#include <string>

#include "host/explore/explore.h"
#include "host/explore/player.h"
#include "host/explore/pool.h"

namespace explore {

// The report on standard output (the same for the same content, run after run), the figures on
// standard error; the scripts of the findings and walkthroughs into options.scripts when set.
// Returns the exit code: 1 when there is a softlock, lost story or dead content, else 0.
int report(const Graph& graph, const Coverage& coverage, const Figures& figures, Pool& pool,
           const std::string& start, const Options& options);

// The store of a save file, read from a copy of it so that the save itself is not touched.
bool readStartStore(const std::string& path, Entries* store, std::string* error);

}  // namespace explore

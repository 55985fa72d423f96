// The list of content files and their checks. Adding a content file: put it under content/,
// write its reader (a content::Loaded table beside the code that uses it) and add a row here.
#include <functional>

#include "game/content/code_names.h"
#include "game/content/content.h"
#include "game/exploration/events_table.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/puzzles.h"
#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"
#include "game/narrative/passages.h"
#include "game/narrative/stories.h"
#include "game/scenes/outline_text.h"
#include "game/state/item_catalogue.h"

namespace content {

namespace {

struct TableRow {
    const char* file;
    // Reads the file (when not read yet) and returns its own faults.
    const std::vector<Fault>& (*faults)();
    // Compares it with the other tables, once they are all read; null when there is nothing to
    // compare.
    void (*crossCheck)(Faults& faults);
};

const TableRow kTables[] = {
    {ItemCatalogue::kFile, &ItemCatalogue::faults, nullptr},
    {kViewsFile, &viewFaults, &puzzles::crossCheck},
    {kNavigationFile, &navigationFaults, &crossCheckNavigation},
    {events::kEventsFile, &events::eventFaults, nullptr},
    {touch::kRulesFile, &touch::tableFaults, &touch::crossCheck},
    {narrative::kPassagesFile, &narrative::passageFaults, &narrative::crossCheckPassages},
    {narrative::kStoriesFile, &narrative::storyFaults, nullptr},
    {kOutlineFile, &outlineFaults, nullptr},
};

}  // namespace

namespace {

void walk(const steps::Steps& list, const char* file, int line,
          const std::function<void(const steps::Step&, const char*, int)>& fn) {
    for (const steps::Step& s : list) {
        fn(s, file, line);
        for (const steps::Branch& b : s.nested) walk(b.steps, file, line, fn);
    }
}

}  // namespace

void forEachStep(
    const std::function<void(const steps::Step& step, const char* file, int line)>& fn) {
    for (const touch::Entry& e : touch::table()) {
        for (const touch::Test& t : e.tests) {
            for (const steps::Branch& b : t.decision) walk(b.steps, touch::kRulesFile, t.line, fn);
        }
    }
    for (const events::EventRow& row : events::eventTable()) {
        walk(row.steps, events::kEventsFile, row.line, fn);
    }
    for (const events::CounterPuzzle& p : events::counterPuzzles()) {
        walk(p.solved, events::kEventsFile, 0, fn);
    }
}

const std::vector<Fault>* fileFaults(std::string_view file) {
    for (const TableRow& row : kTables) {
        if (file == row.file) return &row.faults();
    }
    return nullptr;
}

std::vector<Fault> checkAll() {
    std::vector<Fault> all = directoryFaults();
    for (const TableRow& row : kTables) {
        const std::vector<Fault>& own = row.faults();
        all.insert(all.end(), own.begin(), own.end());
    }
    for (const TableRow& row : kTables) {
        if (!row.crossCheck) continue;
        Faults faults(row.file);
        row.crossCheck(faults);
        all.insert(all.end(), faults.list().begin(), faults.list().end());
    }
    // Last, what the code itself needs of the tables.
    const std::vector<Fault> code = checkCodeNames();
    all.insert(all.end(), code.begin(), code.end());
    return all;
}

}  // namespace content

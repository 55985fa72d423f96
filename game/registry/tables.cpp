// The list of content files and their checks. Adding a content file: put it under content/,
// write its reader (a content::Loaded table beside the code that uses it) and add a row here.
#include "game/registry/tables.h"

#include "game/exploration/events_table.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/puzzles.h"
#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"
#include "game/items/item_box_rules.h"
#include "game/narrative/passages.h"
#include "game/narrative/stories.h"
#include "game/registry/code_names.h"
#include "game/scenes/outline_text.h"
#include "game/state/init_user_service.h"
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
    {InitUserService::kFile, &InitUserService::faults, nullptr},
    {ItemCatalogue::kFile, &ItemCatalogue::faults, &ItemCatalogue::crossCheck},
    {kViewsFile, &viewFaults, nullptr},
    {kNavigationFile, &navigationFaults, &crossCheckNavigation},
    {puzzles::kPuzzlesFile, &puzzles::puzzleFaults, &puzzles::crossCheck},
    {events::kEventsFile, &events::eventFaults,
     [](Faults& faults) { events::crossCheck(faults, &forEachStep); }},
    {touch::kRulesFile, &touch::tableFaults, &touch::crossCheck},
    {itembox::kFile, &itembox::faults,
     [](Faults& faults) { itembox::crossCheck(faults, &hasEvent); }},
    {narrative::kPassagesFile, &narrative::passageFaults,
     [](Faults& faults) { narrative::crossCheckPassages(faults, &forEachStep); }},
    {narrative::kStoriesFile, &narrative::storyFaults, nullptr},
    {kOutlineFile, &outlineFaults, nullptr},
};

}  // namespace

void forEachStep(
    const std::function<void(const steps::Step& step, const char* file, int line)>& fn) {
    auto walk = [&](const auto& steps, const char* file, int line) {
        steps::forEachStepOf(steps, [&](const steps::Step& s) { fn(s, file, line); });
    };
    for (const touch::Entry& e : touch::table()) {
        for (const touch::Test& t : e.tests) walk(t.decision, touch::kRulesFile, t.line);
    }
    for (const events::EventRow& row : events::eventTable()) {
        walk(row.steps, events::kEventsFile, row.line);
    }
    const char* file = puzzles::kPuzzlesFile;
    const puzzles::Table& p = puzzles::table();
    for (const puzzles::KeySequence& s : p.sequences) {
        for (const steps::Steps* list : {&s.judging, &s.right, &s.wrong}) walk(*list, file, s.line);
    }
    for (const puzzles::CounterLock& c : p.counters) walk(c.right, file, c.line);
    for (const puzzles::SocketSet& s : p.sockets) {
        for (const steps::Steps* list : {&s.filling, &s.filled}) walk(*list, file, s.line);
    }
    for (const puzzles::Dial& d : p.dials) {
        for (const puzzles::DialStage& stage : d.stages) walk(stage.right, file, d.line);
        for (const steps::Steps* list : {&d.confirmed, &d.right, &d.wrong}) {
            walk(*list, file, d.line);
        }
    }
}

bool hasEvent(std::string_view name) {
    return events::findEvent(events::kEventPrefix + std::string(name)) != nullptr;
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

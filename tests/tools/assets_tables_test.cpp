// Every picture and sound the game's tables name is in the generated pack, so the manifest keeps up
// with the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/exploration/events_table.h"
#include "game/exploration/puzzles.h"
#include "game/exploration/touch_rules.h"

namespace fs = std::filesystem;

namespace {

void collect(const events::Steps& steps, std::set<std::string>& names);

void collect(const events::Step& s, std::set<std::string>& names) {
    using events::Op;
    switch (s.op) {
        case Op::View:
        case Op::Picture:
        case Op::Fade:
        case Op::Hide:
        case Op::Layout:
        case Op::Sound:
            if (s.view) names.insert(s.view);
            if (s.text) names.insert(s.text);
            break;
        case Op::Frames:
            for (const events::Frame& f : s.frames->frames) {
                names.insert(f.picture);
                if (f.sound) names.insert(f.sound);
            }
            collect(s.frames->last, names);
            if (s.frames->finalView) names.insert(s.frames->finalView);
            break;
        case Op::Decide:
            for (const steps::Branch& b : s.nested) collect(b.steps, names);
            break;
        default:
            break;
    }
}

void collect(const events::Steps& steps, std::set<std::string>& names) {
    for (const events::Step& s : steps) {
        if (s.op == events::Op::End) break;
        collect(s, names);
    }
}

void collect(const std::vector<touch::Branch>& decision, const touch::Entry& entry,
             const touch::Test& test, std::set<std::string>& names) {
    using K = steps::Op;
    for (const touch::Branch& b : decision) {
        for (const touch::Action& a : b.steps) {
            if (a.view) names.insert(a.view);
            if (a.op == K::Sound) names.insert(a.text);
            if (a.op == K::Decide) collect(a.nested, entry, test, names);
            if (a.op != K::Puzzle) continue;
            if (a.puzzle == touch::Template::OrganKey) {
                const std::string view = entry.view;
                names.insert(view.substr(0, view.size() - 4) + "button" + std::to_string(test.k) +
                             ".png");
                names.insert(std::string(puzzles::organKeySound(test.k)));
            }
            if (a.puzzle == touch::Template::CounterButton) {
                const puzzles::CounterLock& p = puzzles::counterLocks()[size_t(a.number)];
                for (int c = 1; c <= p.top; ++c) {
                    names.insert(std::string(p.stem) + std::to_string(test.k) + "count" +
                                 std::to_string(c) + ".png");
                }
            }
        }
    }
}

void expectInPack(const std::set<std::string>& names) {
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(ASSET_PACK_DIR) / name)) << name;
    }
}

TEST(AssetPackTables, HoldsEveryPictureAndSoundOfTheStoryEvents) {
    std::set<std::string> names;
    for (const events::EventRow& row : events::eventTable()) collect(row.steps, names);
    for (const events::CounterPuzzle& p : events::counterPuzzles()) collect(p.solved, names);
    for (const events::OpeningFrame& f : events::openingFrames()) {
        names.insert(f.picture);
        collect(f.then, names);
    }
    for (const puzzles::OrganView& v : puzzles::organPuzzle().views) names.insert(v.view);
    names.insert(puzzles::organPuzzle().sound);
    names.insert(puzzles::clockPuzzle().confirmSound);
    names.insert(puzzles::sequencePuzzle().view);
    EXPECT_GT(names.size(), 120u);
    expectInPack(names);
}

TEST(AssetPackTables, HoldsEveryPictureAndSoundOfTheTouchRules) {
    ASSERT_TRUE(touch::tableErrors().empty()) << touch::tableErrors().front();
    std::set<std::string> names;
    for (const touch::Entry& e : touch::table()) {
        names.insert(e.view);
        for (const touch::Test& t : e.tests) collect(t.decision, e, t, names);
    }
    // 36 organ key pictures and 159 counter pictures among them.
    EXPECT_GT(names.size(), 330u);
    expectInPack(names);
}

}  // namespace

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

// Declared ahead because the two overloads call each other: a Frames step's closing steps and a
// Decide step's branches are lists again, and a list is collected step by step.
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
            // Either field may be null, and a std::string must not be built from a null pointer.
            if (s.view) names.insert(s.view);
            if (s.text) names.insert(s.text);
            break;
        case Op::Frames: {
            // A step carries its animation itself or names it in `text`, so the lookup runs only
            // when `frames` is null. A failed assertion leaves just this call; the list it came
            // from is still collected to its end.
            const events::Animation* frames = s.frames ? s.frames : events::findFrames(s.text);
            ASSERT_NE(frames, nullptr) << s.text;
            for (const events::Frame& f : frames->frames) {
                names.insert(f.picture);
                if (f.sound) names.insert(f.sound);
            }
            collect(frames->last, names);
            if (frames->finalView) names.insert(frames->finalView);
            break;
        }
        case Op::Decide:
            // Each branch counts, whatever its condition, because the pack must serve every
            // outcome.
            for (const steps::Branch& b : s.nested) collect(b.steps, names);
            break;
        default:
            break;
    }
}

void collect(const events::Steps& steps, std::set<std::string>& names) {
    for (const events::Step& s : steps) {
        // Names behind the first End are not asked of the pack.
        if (s.op == events::Op::End) break;
        collect(s, names);
    }
}

// Gathers the names of one touch test. `entry` and `test` go down unchanged through nested
// decisions, because key and counter pictures are named after the view and the test's `k`.
void collect(const std::vector<touch::Branch>& decision, const touch::Entry& entry,
             const touch::Test& test, std::set<std::string>& names) {
    using K = steps::Op;
    for (const touch::Branch& b : decision) {
        for (const touch::Action& a : b.steps) {
            if (a.view) names.insert(a.view);
            if (a.op == K::Sound) names.insert(a.text);
            if (a.op == K::Decide) collect(a.nested, entry, test, names);
            if (a.op != K::Puzzle) continue;
            const puzzles::KeySequence* seq = puzzles::findSequence(a.text);
            // A sequence without key sounds asks for neither pressed pictures nor sounds.
            if (a.puzzle == steps::Puzzle::Key && seq && !seq->keySounds.empty()) {
                const std::string view = entry.view;
                // Cuts the four characters of ".png": "bg4-1-2a.png" with k = 3 gives
                // "bg4-1-2abutton3.png".
                names.insert(view.substr(0, view.size() - 4) + "button" + std::to_string(test.k) +
                             ".png");
                // `k` counts from 1. With k = 0 the index wraps round to a huge value, and at()
                // throws instead of reading outside the list.
                names.insert(seq->keySounds.at(std::size_t(test.k - 1)));
            }
            const puzzles::CounterLock* p = puzzles::findCounterLock(a.text);
            if (a.puzzle == steps::Puzzle::Counter && p) {
                // Counting starts at 1, so no picture is asked for position 0: k = 2 and top = 3
                // give the stem followed by "2count1.png", "2count2.png" and "2count3.png".
                for (int c = 1; c <= p->top; ++c) {
                    names.insert(std::string(p->stem) + std::to_string(test.k) + "count" +
                                 std::to_string(c) + ".png");
                }
            }
        }
    }
}

void expectInPack(const std::set<std::string>& names) {
    for (const std::string& name : names) {
        // EXPECT rather than ASSERT, so one run lists all the missing files.
        EXPECT_TRUE(fs::is_regular_file(fs::path(ASSET_PACK_DIR) / name)) << name;
    }
}

TEST(AssetPackTables, HoldsEveryPictureAndSoundOfTheStoryEvents) {
    std::set<std::string> names;
    for (const events::EventRow& row : events::eventTable()) collect(row.steps, names);
    const puzzles::Table& puzzles = puzzles::table();
    for (const puzzles::KeySequence& s : puzzles.sequences) {
        for (const events::Steps* list : {&s.judging, &s.right, &s.wrong}) collect(*list, names);
    }
    for (const puzzles::CounterLock& c : puzzles.counters) collect(c.right, names);
    for (const puzzles::SocketSet& s : puzzles.sockets) {
        for (const events::Steps* list : {&s.filling, &s.filled}) collect(*list, names);
    }
    for (const puzzles::Dial& d : puzzles.dials) {
        for (const events::Steps* list : {&d.confirmed, &d.right, &d.wrong}) collect(*list, names);
    }
    // Without a lower bound an empty table would pass, since expectInPack checks nothing for an
    // empty set.
    EXPECT_GT(names.size(), 120u);
    expectInPack(names);
}

TEST(AssetPackTables, HoldsEveryPictureAndSoundOfTheTouchRules) {
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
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

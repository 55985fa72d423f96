// Walks through the house by real taps on hotspots and arrows, and every close-up's way back out:
// where the game goes, as a player sees it.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "explore_frame_fixture.h"
#include "game/exploration/navigation_data.h"

namespace {

using Flags = std::map<std::string, bool>;

enum class Act { Spot, Left, Right, Back };
struct Step {
    Act act;
    int tag;           // the hotspot tapped (Spot only)
    const char* view;  // where the game is after it
};
Step spot(int tag, const char* view) {
    return {Act::Spot, tag, view};
}
Step left(const char* view) {
    return {Act::Left, 0, view};
}
Step right(const char* view) {
    return {Act::Right, 0, view};
}
Step back(const char* view) {
    return {Act::Back, 0, view};
}

struct Walk {
    const char* name;
    int stage;
    Flags flags;
    const char* start;
    std::vector<Step> steps;
};
void PrintTo(const Walk& w, std::ostream* os) {
    *os << w.name;
}

class WalkTest : public FrameTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(WalkTest, GoesWhereThePlayerExpects) {
    const Walk& w = GetParam();
    store().setInt(keys::kStageProgress, w.stage);
    for (const auto& [key, value] : w.flags) store().setBool(key, value);
    start();
    ASSERT_EQ(view(), w.start);
    for (const Step& s : w.steps) {
        SCOPED_TRACE(std::string(s.view) + (s.act == Act::Spot ? " by tag " : " by an arrow ") +
                     std::to_string(s.tag));
        switch (s.act) {
            case Act::Spot: {
                pf::Node* hotspot = child(s.tag);
                ASSERT_NE(hotspot, nullptr);
                tap(centre(hotspot));
                break;
            }
            case Act::Left:
                tapItem(kLeft);
                break;
            case Act::Right:
                tapItem(kRight);
                break;
            case Act::Back:
                tapItem(kBack);
                break;
        }
        tick(2);
        ASSERT_EQ(view(), s.view);
        EXPECT_EQ(picture(2), s.view);
        EXPECT_EQ(layoutShown(), tagsOf(s.view));
        const bool main = isMainView(s.view);
        EXPECT_EQ(game()->onMainView(), main);
        EXPECT_EQ(controlsShown(),
                  main ? (std::vector<int>{3, 4, 5, 6}) : (std::vector<int>{3, 4, 7}));
    }
}

const Flags kRingB = {{"event427item4_16opened", false}, {"event427item4_19opened", false}};
Flags with(Flags base, const Flags& more) {
    base.insert(more.begin(), more.end());
    return base;
}

INSTANTIATE_TEST_SUITE_P(
    House, WalkTest,
    ::testing::Values(
        // Left from bg4-4 with event428b false and event448a true arrives on bg4-1z, and so
        // does right from bg4-2.
        Walk{"Room1zFromBothSides",
             1,
             {{"event428b", false}, {"event448a", true}},
             "bg4-1z.png",
             {right("bg4-4.png"), left("bg4-1z.png"), left("bg4-2.png"), right("bg4-1z.png")}},
        // Into room 2's spot 5 from room 1's spot 2: back keeps the close-up, then room 1.
        Walk{"OrganToRoom2AndBack",
             1,
             {{"event428b", true}, {"event448a", true}},
             "bg4-1.png",
             {spot(27, "bg4-1-2a.png"), spot(123, "bg4-2-5a.png"), back("bg4-1-2a.png"),
              back("bg4-1.png")}},
        // bg4-4-1a-1a goes back to bg4-4 when entered from it, else to its parent.
        Walk{"Room4Spot1ByTwoWays",
             1,
             {{"event428b", true}, {"event448a", true}, {"event428a", true}},
             "bg4-1.png",
             {right("bg4-4.png"), spot(145, "bg4-4-1a-1a.png"), back("bg4-4.png"),
              spot(143, "bg4-4-1a.png"), spot(144, "bg4-4-1a-1a.png"), back("bg4-4-1a.png"),
              back("bg4-4.png"), left("bg4-1.png")}},
        // Spot 1 of the wall from spot 1-3, twice: back lands on the spot 1-3 choice.
        Walk{"WallSpot1",
             1,
             {{"event428b", true},
              {"event448a", true},
              {"event411opened", false},
              {"event431item4_17b", true}},
             "bg4-1.png",
             {spot(44, "bg4-1-3a.png"), spot(46, "bg4-1-3a-1a.png"), back("bg4-1-3a.png"),
              spot(46, "bg4-1-3a-1a.png"), back("bg4-1-3a.png"), back("bg4-1.png")}},
        // Through the door of room 8 from bg4-5f and from bg4-8: back returns where it came from.
        Walk{"Room8DoorFromBothSides",
             3,
             with(kRingB, {{"event437a", false}, {"item4_3", true}}),
             "bg4-5f.png",
             {spot(212, "bg4-8-1a.png"), back("bg4-5f.png"), left("bg4-8.png"),
              spot(211, "bg4-8-1a.png"), back("bg4-8.png"), right("bg4-5f.png")}},
        // From room 8 into room 7's spot 2c: back arrives on bg4-7.
        Walk{"Room8IntoRoom7Spot2c",
             2,
             {{"event437a", true}, {"item4_3", true}, {"event422b", false}},
             "bg4-5a.png",
             {left("bg4-8.png"), spot(205, "bg4-7-2c.png"), back("bg4-7.png"), right("bg4-8.png")}},
        // Into room 7's spot 2a from room 8 and from room 7: back returns to where it came from.
        Walk{"Room7Spot2aFromBothRooms",
             2,
             {{"event437a", true}, {"item4_3", true}, {"event422b", true}, {"event422a", true}},
             "bg4-5a.png",
             {left("bg4-8.png"), spot(205, "bg4-7-2a.png"), back("bg4-8.png"), left("bg4-7.png"),
              spot(204, "bg4-7-2a.png"), back("bg4-7.png")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every close-up, in a new game's state and with the story flags the way back reads turned, has
// a back arrow that leads out: each tap moves, and a few taps reach a room's main view.
TEST_F(FrameTest, EveryCloseUpBacksOutToAMainView) {
    const Flags turned = {{"event428b", false}, {"event448a", false},    {"event437a", false},
                          {"item4_3", true},    {"item4_1", true},       {"item4_17", true},
                          {"event402b", false}, {"event411opened", true}};
    for (bool turn : {false, true}) {
        freshGame();
        if (turn) {
            for (const auto& [key, value] : turned) store().setBool(key, value);
        }
        Escape1GameScene* scene = start();
        for (const ViewRow& v : allViews()) {
            if (isMainView(v.name)) continue;
            SCOPED_TRACE(std::string(v.name) + (turn ? " (flags turned)" : ""));
            scene->hideLayout(scene->currentView());
            scene->changeBackGround1(v.name);
            scene->closeUpArrows();
            scene->showLayout(v.name);
            scene->setReturnView("");
            std::string at = v.name;
            for (int taps = 0; !scene->onMainView(); ++taps) {
                ASSERT_LT(taps, 6) << "still in " << at;
                tapItem(kBack);
                ASSERT_NE(view(), at) << "the back arrow did nothing";
                at = view();
                ASSERT_NE(findView(at), nullptr) << at;
                EXPECT_EQ(layoutShown(), tagsOf(at));
            }
            EXPECT_TRUE(isMainView(at)) << at;
            EXPECT_EQ(controlsShown(), (std::vector<int>{3, 4, 5, 6}));
        }
    }
}

}  // namespace

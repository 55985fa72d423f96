// The puzzle templates, driven by real taps on their views: organ keys, counter buttons, the
// five-button lock, the sockets of the spot 7 fixture, the clock's turn button and the chalice.
#include <string>

#include "dispatch_fixture.h"
#include "game/exploration/escape1_game_scene.h"
#include "platform/store.h"
#include "platform/texture.h"

namespace {

// Taps single hotspots on a started view and compares what the tap leaves behind in the scene's
// puzzle state, in the tapped sprite, in the store and in the audio record. Each test prepares the
// store, box or selection, calls start() with a view and then taps by tag. The helpers look the
// child up in the running scene at the moment of the call, so they are of use only after start().
// Loops reset the director after each case, and where a case changes saved progress that matters
// to the next, the first-run values are put back as well.
pf::Sprite* spriteOf(int tag) {
    pf::Scene* s = pf::Director::get().getRunningScene();
    return dynamic_cast<pf::Sprite*>(s->mainLayer()->getChildByTag(tag));
}

// A missing child, a child that is no sprite and a sprite without texture all give an empty name,
// so a comparison fails instead of crashing.
std::string pictureOf(int tag) {
    pf::Sprite* sprite = spriteOf(tag);
    return sprite && sprite->getTexture() ? sprite->getTexture()->name() : std::string();
}

// A missing sprite gives -1, which is outside the opacity range, so an expected 0 cannot be met by
// a child that is not there.
int opacityOf(int tag) {
    pf::Sprite* sprite = spriteOf(tag);
    return sprite ? sprite->getOpacity() : -1;
}

TEST_F(DispatchTest, OrganKeysShowTheirPictureAndPlayTheirNote) {
    // Indexed by k - 1. Keys 1 to 8 follow the file numbers; keys 9 to 12 take the names ending in
    // "a", so key 11 plays se_riddle107_4a.mp3.
    const char* notes[] = {"se_riddle107_1.mp3",  "se_riddle107_2.mp3",  "se_riddle107_3.mp3",
                           "se_riddle107_4.mp3",  "se_riddle107_5.mp3",  "se_riddle107_6.mp3",
                           "se_riddle107_7.mp3",  "se_riddle107_8.mp3",  "se_riddle107_1a.mp3",
                           "se_riddle107_2a.mp3", "se_riddle107_4a.mp3", "se_riddle107_5a.mp3"};
    const char* organs[] = {"bg4-1-2a-1a-1a", "bg4-1-2a-1a-1b", "bg4-1-2a-1a-2a"};
    for (int k = 1; k <= 12; ++k) {
        // The remainder spreads the twelve keys over the three organ views, four each: key 1 uses
        // index 1, key 2 index 2, key 3 index 0.
        const std::string organ = organs[k % 3];
        SCOPED_TRACE(organ + " key " + std::to_string(k));
        Escape1GameScene* s = start((organ + ".png").c_str());
        ASSERT_NE(s, nullptr);
        tapTag(28 + k);
        EXPECT_EQ(s->puzzles().sequence("organ").key, k);
        // The picture name is the organ view plus the key number, for example
        // bg4-1-2a-1a-1bbutton1.png for key 1, and the view name changes along with the picture.
        EXPECT_EQ(s->currentView(), organ + "button" + std::to_string(k) + ".png");
        EXPECT_EQ(pictureOf(2), organ + "button" + std::to_string(k) + ".png");
        EXPECT_EQ(pf::Audio::get().lastEffect(), notes[k - 1]);
        EXPECT_EQ(s->onMainView(), bool(0));
        // The key picture has no rules: a second tap meets nothing.
        const int effects = int(pf::Audio::get().effectCount());
        tapTag(28 + k);
        EXPECT_EQ(int(pf::Audio::get().effectCount()), effects);
        pf::Director::get().reset();
    }
}

TEST_F(DispatchTest, CounterButtonsStepTheirPictureAndWrapAfterTheTop) {
    // firstTag belongs to button 1 of the puzzle and k is the button to tap, counted from 1. top
    // is the highest value before the counter returns to 0.
    const struct {
        const char* view;
        int firstTag;
        int k;
        int top;
        const char* stem;
    } puzzles[] = {
        {"bg4-2-2a-2a-1.png", 103, 2, 2, "riddle1button2count"},
        {"bg4-2-4a-3a-1.png", 116, 4, 3, "riddle5button4count"},
        {"bg4-5f-1a-2a.png", 181, 1, 19, "riddle6button1count"},
        {"bg4-6-2a.png", 192, 5, 9, "riddle3button5count"},
    };
    for (const auto& p : puzzles) {
        SCOPED_TRACE(p.view);
        Escape1GameScene* s = start(p.view);
        // For the last row this is 192 + 5 - 1 = 196, the fifth button.
        const int tag = p.firstTag + p.k - 1;
        // At value 0 the button's sprite is fully transparent, yet it still has to answer the tap.
        EXPECT_EQ(opacityOf(tag), 0);
        // Reads the live value on each call, turning the 1-based k into a 0-based index. The
        // default branch serves the row that starts at tag 192.
        auto counter = [&] {
            switch (p.firstTag) {
                case 103:
                    return s->puzzles().counter("riddle1")[std::size_t(p.k - 1)];
                case 116:
                    return s->puzzles().counter("riddle5")[std::size_t(p.k - 1)];
                case 181:
                    return s->puzzles().counter("riddle6")[std::size_t(p.k - 1)];
                default:
                    return s->puzzles().counter("riddle3")[std::size_t(p.k - 1)];
            }
        };
        for (int value = 1; value <= p.top; ++value) {
            tapTag(tag);
            ASSERT_EQ(counter(), value);
            EXPECT_EQ(opacityOf(tag), 255);
            EXPECT_EQ(pictureOf(tag), p.stem + std::to_string(value) + ".png");
            EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle110.mp3");
        }
        // One tap beyond the top hides the picture again; zero has no picture of its own. For
        // riddle1 the values run 1, 2, 0, 1.
        tapTag(tag);
        EXPECT_EQ(counter(), 0);
        EXPECT_EQ(opacityOf(tag), 0);
        tapTag(tag);
        EXPECT_EQ(counter(), 1);
        EXPECT_EQ(opacityOf(tag), 255);
        pf::Director::get().reset();
    }
}

TEST_F(DispatchTest, TheFiveButtonsAnswerOnlyWithTheHammer) {
    // "NULL" is the stored selection when no item is selected. Both item4_12 and item4_12b count
    // as the tool that presses.
    const struct {
        const char* selected;
        bool presses;
    } cases[] = {{"NULL", false}, {"item4_10", false}, {"item4_12", true}, {"item4_12b", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        Escape1GameScene* s = start("bg4-5a-1b.png");
        select(c.selected);
        tapTag(164);
        // Tag 164 is 161 + 3, so the press is stored as button 3. Zero means that no press is
        // stored.
        EXPECT_EQ(s->puzzles().sequence("buttons").key, c.presses ? 3 : 0);
        EXPECT_EQ(opacityOf(164), c.presses ? 255 : 0);
        if (c.presses) {
            EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle305.mp3");
        }
        pf::Director::get().reset();
    }
}

TEST_F(DispatchTest, EachFragmentFitsOnlyItsOwnSocket) {
    const struct {
        int tag;
        const char* item;
        const char* flag;
    } sockets[] = {{68, "item4_1", "event411button1"},
                   {69, "item4_8", "event411button2"},
                   {70, "item4_13", "event411button3"},
                   {71, "item4_6", "event411button4"}};
    for (const auto& socket : sockets) {
        SCOPED_TRACE(socket.item);
        setBox({socket.item, "item4_16"});
        Escape1GameScene* s = start("bg4-1-3a-7e.png");
        select("item4_16");  // the wrong piece: nothing, and the fixture's message is not shown
        tapTag(socket.tag);
        // An empty socket has its flag true. The default passed is the opposite of the expected
        // value, so a flag that was never stored fails the check instead of satisfying it.
        EXPECT_TRUE(store().getBool(socket.flag, false));
        EXPECT_EQ(store().getInt("messageProgress", 0), 1);

        select(socket.item);
        tapTag(socket.tag);
        EXPECT_FALSE(store().getBool(socket.flag, true));
        // Only the fitted piece leaves the box, and the selection is dropped with it.
        EXPECT_EQ(box(), std::vector<std::string>{"item4_16"});
        EXPECT_EQ(store().getString("selectItem", ""), "NULL");
        EXPECT_EQ(opacityOf(socket.tag), 255);
        EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle118.mp3");
        EXPECT_STREQ(s->currentView(), "bg4-1-3a-7e.png");
        pf::Director::get().reset();
        // Brings the saved values back to the first run, so that the socket just filled and the
        // emptied box do not carry over to the next case.
        InitUserService::create()->UserFirstInit();
    }
}

TEST_F(DispatchTest, TheMedalSocketWaitsForTheFourFragments) {
    setBox({"item4_16", "item4_2"});
    start("bg4-1-3a-7e.png");
    select("item4_2");
    tapTag(72);  // fragments missing: nothing at all
    // While fragments are missing even the wrong item gets no message; the same tap gives passage
    // 440 once they are in place.
    EXPECT_EQ(store().getInt("messageProgress", 0), 1);
    select("item4_16");
    tapTag(72);
    EXPECT_TRUE(store().getBool("event411button5", false));

    // Fills the four sockets through their flags while the scene is running, so the next tap has
    // to read the store anew.
    for (int k = 1; k <= 4; ++k) store().setBool("event411button" + std::to_string(k), false);
    select("item4_2");
    tapTag(72);  // the wrong item: its message, once
    EXPECT_EQ(store().getInt("messageProgress", 0), 440);
    EXPECT_FALSE(store().getBool("message440Flag", true));
    dismissMessage();
    // Progress goes back to 1 so that a second showing of the message would be visible as a change
    // to 440.
    store().setInt("messageProgress", 1);
    tapTag(72);
    EXPECT_EQ(store().getInt("messageProgress", 0), 1);

    select("item4_16");
    tapTag(72);
    EXPECT_FALSE(store().getBool("event411button5", true));
    EXPECT_EQ(box(), std::vector<std::string>{"item4_2"});
    EXPECT_EQ(opacityOf(72), 255);
}

TEST_F(DispatchTest, TheClockTurnsOnlyInStageThreeWhileUnsolved) {
    // One turn is one hour or 30 degrees. Backwards from 0 the hour wraps to 11, while the angle
    // goes to -30 and is not brought to 330. Rows with hour 0 are those where the tap must change
    // nothing.
    const struct {
        int stage;
        bool unsolved;
        bool clockwise;
        int hour;     // after one turn from 0
        float angle;  // after one turn from 0
    } cases[] = {
        {1, true, true, 0, 0},  {2, true, true, 0, 0},     {3, false, true, 0, 0},
        {3, true, true, 1, 30}, {3, true, false, 11, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + (c.unsolved ? " unsolved" : " solved") +
                     (c.clockwise ? " cw" : " ccw"));
        store().setInt("stageProgress", c.stage);
        store().setBool("event402a", c.unsolved);
        Escape1GameScene* s = start("bg4-3-3a-2a-1a.png");
        s->puzzles().dial("clock").clockwise = c.clockwise;
        // Drops the lines written while the scene started, so that the hour looked for below can
        // only come from the tap.
        lines_.clear();
        tapTag(142);
        // A single turn from 0 ends on 1 or 11, so hour 0 reliably marks the rows without a turn.
        const bool turned = c.hour != 0;
        EXPECT_EQ(s->puzzles().dial("clock").hour, c.hour);
        EXPECT_FLOAT_EQ(s->puzzles().dial("clock").angle, c.angle);
        EXPECT_FLOAT_EQ(s->getChildByTag(140)->getRotation(), c.angle);
        EXPECT_EQ(s->puzzles().dial("clock").moved, turned ? 1 : 0);
        // The first turn also takes the dial from stage 0 to stage 1.
        EXPECT_EQ(s->puzzles().dial("clock").stage, turned ? 1 : 0);
        EXPECT_EQ(mentioned(std::to_string(c.hour) + "時"), turned);
        if (turned) {
            EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle101.mp3");
        }
        pf::Director::get().reset();
    }
}

TEST_F(DispatchTest, TheBloodFillsTheChaliceInItsCurrentForm) {
    // Filling needs item4_20 selected and a chalice form held, and the newest form must not be
    // item4_3d.
    const struct {
        const char* selected;
        std::vector<std::string> obtained;  // chalice forms held, oldest first
        bool fills;
    } cases[] = {
        {"NULL", {"item4_3"}, false},
        {"item4_20", {}, false},
        {"item4_20", {"item4_3", "item4_3d"}, false},
        {"item4_20", {"item4_3"}, true},
        {"item4_20", {"item4_3", "item4_3b"}, true},
        {"item4_20", {"item4_3", "item4_3b", "item4_3c"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " " + std::to_string(c.obtained.size()));
        // Clears the forms stored by the previous case; without it a row with no form would still
        // find one.
        InitUserService::create()->UserFirstInit();
        for (const std::string& form : c.obtained) store().setBool(form, true);
        // The newest form is the one in the box. With no form held an unrelated item takes its
        // place, so box().front() always has something to return.
        const std::string held = c.obtained.empty() ? "item4_2" : c.obtained.back();
        setBox({held});
        start("bg4-6-2f-2.png");
        select(c.selected);
        tapTag(262);
        // The knife starts event 447; the chalice takes the blood only at its end (447d, once
        // passage 451 is told), so a quit before leaves it to be cut again.
        EXPECT_TRUE(store().getBool("event447a", true));
        EXPECT_EQ(box().front(), held);
        EXPECT_EQ(scene()->pending("makeEscapeEvent447a"), c.fills);
        if (c.fills) {
            // Runs the end of the event directly instead of playing through the passage before it.
            // The form in the box must then have been exchanged for another.
            scene()->runEvent("447d");
            EXPECT_FALSE(store().getBool("event447a", true));
            EXPECT_NE(box().front(), held);
        }
        pf::Director::get().reset();
    }
}

}  // namespace

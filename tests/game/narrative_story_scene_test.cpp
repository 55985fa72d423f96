/*
 * Runs the story scene on the virtual clock and checks how each of the six stories starts, turns
 * its pages and ends, then checks the story file reader on good and bad texts. A scene test stores
 * a story number, opens the scene, waits out the 1.5 seconds before page 1 and then plays by
 * touches. What follows the last page differs: the exploration, the ending scene, a silent wait, a
 * slideshow or the next story. The text tests need no scene and compare the fault messages word
 * for word.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/narrative/novel_scene.h"
#include "game/narrative/stories.h"
#include "game/state/keys.h"
#include "platform/audio.h"
#include "platform/label.h"
#include "platform/sprite.h"
#include "shell_fixture.h"

namespace {

class StorySceneTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        pf::setTracing(true);
    }
    void TearDown() override {
        pf::setTracing(false);
        ShellTest::TearDown();
    }

    void start(int story) {
        // The number is stored before the scene is made, because the scene takes its story from
        // there.
        store().setInt(keys::kStoryProgress, story);
        run(NovelScene::scene());
        ASSERT_EQ(sceneName(), "NovelScene");
    }
    NovelScene* novel() { return dynamic_cast<NovelScene*>(mainLayer()); }
    // Turns seconds into ticks at 60 a second. Adding 0.5 rounds to the nearest tick, since a
    // product such as 1.1 * 60 may come out just under the whole number and would lose a tick.
    void seconds(float s) { tick(int(s * 60 + 0.5f)); }
    void touch() { tap({400, 240}); }

    // Completes the page on screen and turns to the next one.
    void turnPage() {
        touch();         // completes the lines
        // The arrow comes 0.3 s after the lines are completed, and a touch before that would be
        // ignored. 0.35 s leaves a small margin.
        seconds(0.35f);  // the arrow
        ASSERT_TRUE(novel()->pages().ready());
        touch();
    }
    // From the first page shown, through every page of the story.
    void readWholeStory(int story) {
        const narrative::Story* s = narrative::findStory(story);
        ASSERT_NE(s, nullptr);
        // Page 1 must already be showing, or the first touches are lost. The last turn ends the
        // story, so afterwards the scene is in whatever state follows it.
        for (std::size_t i = 0; i < s->pages.size(); ++i) turnPage();
    }
    int traced(std::string_view line) const { return linesStartingWith(line); }
    std::string background() {
        auto* sprite =
            dynamic_cast<pf::Sprite*>(mainLayer()->getChildByTag(NovelScene::kTagBackground));
        // Gives an empty name if there is no background yet, so a comparison fails with a readable
        // message instead of a crash.
        return sprite ? std::string(sprite->pictureName()) : std::string();
    }
    bool visible(int tag) {
        pf::Node* node = mainLayer()->getChildByTag(tag);
        return node && node->isVisible();
    }
};

TEST_F(StorySceneTest, FirstPageComesByItselfAfterASecondAndAHalfAndTouchesBeforeDoNothing) {
    start(1);
    seconds(0.5f);
    touch();
    // With the frame the touch took this is just over 1.4 s, short of the 1.5 s at which the page
    // comes. The page number is already 1, so the missing line label and typing() are what show
    // that the page has not begun.
    seconds(0.9f);  // 1.4 s
    EXPECT_EQ(novel()->pageIndex(), 1);
    EXPECT_FALSE(novel()->pages().typing());
    EXPECT_EQ(mainLayer()->getChildByTag(NovelScene::kTagLine1), nullptr);
    seconds(0.15f);
    EXPECT_TRUE(novel()->pages().typing());
    EXPECT_NE(mainLayer()->getChildByTag(NovelScene::kTagLine1), nullptr);
    EXPECT_EQ(traced("trace: audio playBackgroundMusic bgm_riddle7.mp3"), 1);
}

TEST_F(StorySceneTest, ABackgroundThatFadesInRisesFromTransparentOverASecond) {
    start(1);
    seconds(1.5f);
    ASSERT_EQ(background(), "novelbackground9.png");
    pf::Node* bg = mainLayer()->getChildByTag(NovelScene::kTagBackground);
    // The fade has barely begun here. Half a second later a linear rise would be near 128, and the
    // limits 90 and 170 leave room for some frames either way.
    EXPECT_LT(bg->getOpacity(), 40);
    seconds(0.5f);
    EXPECT_GT(bg->getOpacity(), 90);
    EXPECT_LT(bg->getOpacity(), 170);
    seconds(0.6f);
    EXPECT_EQ(bg->getOpacity(), 255);
    // Page 2 gives no background: it stays.
    seconds(2.0f);  // page 1 is ready within three seconds
    ASSERT_TRUE(novel()->pages().ready());
    touch();
    ASSERT_EQ(novel()->pageIndex(), 2);
    EXPECT_EQ(background(), "novelbackground9.png");
}

TEST_F(StorySceneTest, CompletingAPageByTouchDoesNotReplayItsCues) {
    start(1);
    seconds(1.6f);
    touch();
    // The scene differs here from the message layer over the exploration, which posts a page's
    // notification again when a touch completes it.
    EXPECT_EQ(traced("trace: audio playBackgroundMusic bgm_riddle7.mp3"), 1);
    // Page 15 plays a one-shot sound: once, however it is finished.
    for (int page = 1; page < 15; ++page) turnPage();
    ASSERT_EQ(novel()->pageIndex(), 15);
    touch();
    EXPECT_EQ(traced("trace: audio playEffect bgm_riddle2.mp3"), 1);
}

TEST_F(StorySceneTest, ThePrologueStores401StopsTheMusicAndOpensTheExploration) {
    start(1);
    seconds(1.6f);
    readWholeStory(1);
    // The number is stored and the music stopped as the last page is turned. The new scene needs
    // another second for the change.
    EXPECT_EQ(store().getInt(keys::kStoryProgress, 0), 401);
    EXPECT_FALSE(pf::Audio::get().isBackgroundMusicPlaying());
    seconds(1.1f);
    EXPECT_EQ(sceneName(), "Escape1GameScene");
}

struct EndCase {
    const char* name;
    int story;
};

// StorySceneTest is already a test class, so the parameter comes in through WithParamInterface and
// not through TestWithParam, which would bring in a second ::testing::Test.
class StoryEndTest : public StorySceneTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StoryEndTest, TheEndingStoriesLeaveForTheEndingScene) {
    start(GetParam().story);
    seconds(1.6f);
    readWholeStory(GetParam().story);
    seconds(1.1f);
    EXPECT_EQ(sceneName(), "Escape1EndingScene");
    // These endings leave the stored story as it is, unlike the prologue, which moves it on to
    // 401.
    EXPECT_EQ(store().getInt(keys::kStoryProgress, 0), GetParam().story);
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryEndTest,
                         ::testing::Values(EndCase{"Normal", 2}, EndCase{"AfterStoryLast", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorySceneTest, TheTrueEndingWaitsFourSilentSecondsThatTouchesCannotShorten) {
    start(3);
    seconds(1.6f);
    readWholeStory(3);
    EXPECT_FALSE(visible(NovelScene::kTagFrame));
    EXPECT_EQ(traced("trace: audio playEffect se_riddle136.mp3"), 1);
    // Seven rounds of one touch frame and 0.5 s come to about 3.6 s. The second sound has played
    // by then, but the scene must not have changed, however often it is touched.
    for (int i = 0; i < 7; ++i) {
        touch();
        seconds(0.5f);
    }
    EXPECT_EQ(traced("trace: audio playEffect se_riddle137.mp3"), 1);
    EXPECT_EQ(sceneName(), "NovelScene");
    seconds(0.6f);  // 4 s: the change starts
    // The change of scene takes about a second itself, so the ending scene is running only after
    // this.
    seconds(1.1f);
    EXPECT_EQ(sceneName(), "Escape1EndingScene");
}

TEST_F(StorySceneTest, TheSlideshowAdvancesOnAnyTouchAndItsFifthTouchStartsStoryFive) {
    start(4);
    seconds(1.6f);
    readWholeStory(4);
    // The last touch of the story already shows the first slide, which is why four more touches
    // show the other four.
    ASSERT_EQ(novel()->slideshowStep(), 1);
    EXPECT_FALSE(visible(NovelScene::kTagFrame));
    EXPECT_EQ(background(), "novelbackground3.png");
    const char* slides[] = {"novelbackground4.png", "novelbackground7.png", "novelbackground9.png",
                            "novelbackground10.png"};
    for (const char* slide : slides) {
        // No waiting between the taps: slides have no arrow and no typing, and the corner works as
        // well as the middle.
        tap({10, 10});  // anywhere, at once
        EXPECT_EQ(background(), slide);
    }
    // One sound for each of the five slides, the first included, although just four taps have been
    // made in the slideshow.
    EXPECT_EQ(traced("trace: audio playEffect se_riddle138.mp3"), 5);
    tap({10, 10});
    // Step 0 means that no slideshow is running.
    EXPECT_EQ(novel()->slideshowStep(), 0);
    EXPECT_EQ(store().getInt(keys::kStoryProgress, 0), 5);
    EXPECT_EQ(novel()->pageIndex(), 1);
    EXPECT_TRUE(visible(NovelScene::kTagFrame));
    EXPECT_TRUE(visible(NovelScene::kTagArrow));
    // Story 5 types at once, without the 1.5 s that a freshly opened scene waits before its first
    // page.
    EXPECT_TRUE(novel()->pages().typing());
}

TEST_F(StorySceneTest, TheBridgeToStorySixIsThreeSilentSeconds) {
    start(5);
    seconds(1.6f);
    readWholeStory(5);
    EXPECT_EQ(background(), "background0.png");
    EXPECT_FALSE(pf::Audio::get().isBackgroundMusicPlaying());
    // Five rounds of one touch frame and 0.5 s are about 2.6 s, so the wait of three seconds is
    // still on and story 5 still stored. The 0.6 s below carry it past the end.
    for (int i = 0; i < 5; ++i) {
        touch();
        seconds(0.5f);
    }
    EXPECT_EQ(store().getInt(keys::kStoryProgress, 0), 5);
    seconds(0.6f);
    EXPECT_EQ(store().getInt(keys::kStoryProgress, 0), 6);
    EXPECT_EQ(novel()->pageIndex(), 1);
    EXPECT_TRUE(visible(NovelScene::kTagFrame));
    // The after-story opens in the room that stood, by day: a picture of its own, not room 4's.
    EXPECT_EQ(background(), "novelbackground17.png");
}

TEST(StoriesTextTest, ShippedStoriesPassEveryCheck) {
    // Compared with an empty list and not tested with empty(), so that a failure prints the faults
    // themselves.
    EXPECT_EQ(narrative::checkStories(), std::vector<std::string>{});
    int pages = 0;
    for (int n = 1; n <= 6; ++n) {
        // An assertion and not an expectation, because the next line uses the pointer.
        ASSERT_NE(narrative::findStory(n), nullptr) << n;
        pages += int(narrative::findStory(n)->pages.size());
    }
    EXPECT_EQ(pages, 154);
}

// One wrong story text and the full message it must give. The name becomes part of the test's
// name, so it may hold just letters and digits.
struct BadStory {
    const char* name;
    const char* text;
    const char* fault;  // one of the faults, as reported
};

class BadStoryTest : public ::testing::TestWithParam<BadStory> {};

TEST_P(BadStoryTest, NamesFileStoryAndPage) {
    std::string text = std::string("story 2\n") + GetParam().text;
    narrative::StoriesRead read = narrative::readStories(text, "stories.txt");
    std::vector<std::string> faults;
    for (const auto& f : read.faults) faults.push_back(f.text());
    // Looks for the fault among all of them: the short texts also lack most of their 12 pages,
    // which is a fault of its own.
    EXPECT_NE(std::find(faults.begin(), faults.end(), GetParam().fault), faults.end())
        << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadStoryTest,
    ::testing::Values(
        BadStory{"HalfWidth", "page background=bg4-3-2b.png fade music=bgm_riddle7.mp3\nabc\n",
                 "stories.txt:3: story 2 page 1: byte 1 does not start a character of three bytes "
                 "(full-width only)"},
        BadStory{"WrongSpeaker",
                 "page background=bg4-3-2b.png fade music=bgm_riddle7.mp3\n一\npage "
                 "speaker=アドム\n二\n",
                 "stories.txt:4: story 2 page 2: is `speaker=アドム`; the story wants `narration`"},
        BadStory{"UnknownKey", "page colour=red\n一\n",
                 "stories.txt:2: story 2 page 1: unknown page attribute `colour`"},
        BadStory{"TooFewPages", "page background=bg4-3-2b.png fade music=bgm_riddle7.mp3\n一\n",
                 "stories.txt:1: story 2: 1 pages; the story has 12"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoriesTextTest, AnUnmarkedTextOfMoreThanThreeLinesIsAFault) {
    std::string line;
    // Three lines of 22 hold 66 characters, so 67 is the first length that is too long.
    for (int i = 0; i < 67; ++i) line += "一";
    narrative::StoriesRead read = narrative::readStories(
        "story 2\npage background=bg4-3-2b.png fade music=bgm_riddle7.mp3\n" + line + "\n",
        "stories.txt");
    std::vector<std::string> faults;
    for (const auto& f : read.faults) faults.push_back(f.text());
    EXPECT_NE(
        std::find(faults.begin(), faults.end(),
                  "stories.txt:3: story 2 page 1: 67 characters do not fit three lines of 22"),
        faults.end())
        << ::testing::PrintToString(faults);
}

TEST(StoriesTextTest, APortraitLeftOnScreenNeedsNarrowMarkedLines) {
    // Story 2, page 5 keeps page 4's portrait: 17 characters without markers run under it.
    std::string text =
        "story 2\npage background=bg4-3-2b.png fade music=bgm_riddle7.mp3\n一\n"
        "page\n一\npage\n一\npage speaker=アドム portrait=adom02.png\n一\n"
        "page speaker=アドム\n一二三四五六七八九十一二三四五六七\n";
    narrative::StoriesRead read = narrative::readStories(text, "stories.txt");
    bool found = false;
    // Page 5 gives a speaker but no portrait of its own. It is still held to 16 characters a line,
    // and its 17 are one too many.
    for (const auto& f : read.faults) found |= f.page == 5 && f.line == 11;
    EXPECT_TRUE(found);
    // The same words with a marker within 16 fit.
    std::string marked = text;
    marked.replace(marked.rfind("一二三"), 0, "");
    // The marker goes in before the ninth character and splits the 17 into lines of 8 and 9, both
    // within 16.
    marked.replace(marked.find("九十一"), 0, "[r]");
    read = narrative::readStories(marked, "stories.txt");
    // The text still has too few pages and so still has faults. Just those of page 5 must be gone.
    for (const auto& f : read.faults) EXPECT_FALSE(f.page == 5) << f.text();
}

}  // namespace

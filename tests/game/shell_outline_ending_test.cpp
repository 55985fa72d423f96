/*
 * Steps the outline and ending scenes through time and taps and checks which text, picture and
 * saved flag is there at each moment, then feeds outline texts straight to the parser. The ending
 * takes its route from the stored story progress, so the tests write that before they build the
 * scene. The fixture reads the screen through fixed tags on the main layer, and turns seconds into
 * frames at 60 a second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/scenes/outline_ending_scenes.h"
#include "game/scenes/outline_text.h"
#include "game/state/keys.h"
#include "platform/label.h"
#include "platform/sprite.h"
#include "shell_fixture.h"

namespace {

class OutlineEndingTest : public ShellTest {
  protected:
    // An empty result means that tag 2 holds no sprite, so a comparison with a file name fails
    // instead of crashing.
    static std::string picture() {
        auto* sprite = dynamic_cast<pf::Sprite*>(mainLayer()->getChildByTag(2));
        return sprite ? std::string(sprite->pictureName()) : std::string();
    }
    static std::vector<std::string> labels() {
        std::vector<std::string> out;
        // Tags are read in rising order and gaps are skipped, so the result compares directly with
        // a page of the outline, whether it has four lines or three.
        for (int tag = 16; tag <= 19; ++tag) {
            if (auto* l = dynamic_cast<pf::Label*>(mainLayer()->getChildByTag(tag))) {
                out.push_back(l->getString());
            }
        }
        return out;
    }
    // The added half rounds to the nearest frame: 0.2 s gives 12.5, cut to 12. Without it a float
    // just under a whole number would lose a frame.
    void seconds(float s) { tick(int(s * 60 + 0.5f)); }
};

TEST_F(OutlineEndingTest, OutlineTurnsToItsSecondPageThenAsksForThePrologueOnce) {
    run(Escape1OutlineScene::scene());
    ASSERT_EQ(sceneName(), "Escape1OutlineScene");
    EXPECT_EQ(labels(), outlineText().page1);
    auto* first = mainLayer()->getChildByTag(16);
    pf::Size win = pf::Director::get().getWinSize();
    EXPECT_FLOAT_EQ(first->getPosition().y, 0.7f * win.height);

    tap({100, 100});
    EXPECT_EQ(labels(), outlineText().page2);
    // The second page has three lines, so the fourth label of the first page must be gone rather
    // than left over.
    EXPECT_EQ(mainLayer()->getChildByTag(19), nullptr);
    EXPECT_FLOAT_EQ(mainLayer()->getChildByTag(16)->getPosition().y, 0.65f * win.height);

    auto* outline = static_cast<Escape1OutlineScene*>(mainLayer());
    // The second tap makes the layer leave its scene, and page() is still read after that. This
    // reference keeps the layer alive until the test ends.
    pf::RefPtr<Escape1OutlineScene> keep(outline);
    tap({100, 100});
    EXPECT_EQ(outline->page(), 0);
    // The layer has left its scene: a third tap reaches nothing and asks for nothing more.
    int asked = linesStartingWith("scene NovelScene");
    tap({100, 100});
    EXPECT_EQ(linesStartingWith("scene NovelScene"), asked);
    EXPECT_EQ(outline->page(), 0);
}

struct EndingCase {
    const char* name;
    int story;
    const char* first;    // picture right away
    float secondAt;       // seconds into the scene
    const char* closing;  // picture after that
    // Null for a route that writes no flag; both flags must then stay false.
    const char* flag;     // written at the closing picture
    float titleAt;
};

class EndingTest : public OutlineEndingTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, ShowsItsPicturesOnTimeWritesItsFlagAtTheClosingPictureAndReturns) {
    const EndingCase& c = GetParam();
    store().setInt(keys::kStoryProgress, c.story);
    store().setBool(keys::kNormalEndingFlag, false);
    store().setBool(keys::kTrueEndingFlag, false);
    run(Escape1EndingScene::scene());
    EXPECT_EQ(picture(), c.first);
    // The picture change is checked from both sides, a tenth of a second before and after. For the
    // normal route that is 4.9 s and 5.1 s.
    seconds(c.secondAt - 0.1f);
    EXPECT_EQ(picture(), c.first);
    // The fallback is true, so a key that had vanished would fail here just as a flag written too
    // early would.
    EXPECT_FALSE(store().getBool(keys::kNormalEndingFlag, true));
    EXPECT_FALSE(store().getBool(keys::kTrueEndingFlag, true));
    seconds(0.2f);
    EXPECT_EQ(picture(), c.closing);
    for (const char* flag : {keys::kNormalEndingFlag, keys::kTrueEndingFlag}) {
        EXPECT_EQ(store().getBool(flag, false), c.flag && std::string(flag) == c.flag) << flag;
    }
    tap({400, 240});  // touches change nothing
    // The clock stands at secondAt + 0.1, so this brings it to titleAt - 0.1. For the normal route
    // it waits 5.8 s and reaches 10.9 s, just before the timer at 11 s.
    seconds(c.titleAt - c.secondAt - 0.2f);
    EXPECT_EQ(sceneName(), "Escape1EndingScene");
    seconds(0.3f + 1.1f);  // the timer, then the fade
    EXPECT_EQ(sceneName(), "EscapeTitleScene");
}

INSTANTIATE_TEST_SUITE_P(
    Routes, EndingTest,
    ::testing::Values(EndingCase{"Normal", 2, "normalendingbackground1.png", 5,
                                 "endingcontinue1.png", keys::kNormalEndingFlag, 11},
                      EndingCase{"True", 3, "trueendingbackground1.png", 5, "endingcontinue1.png",
                                 keys::kTrueEndingFlag, 11},
                      EndingCase{"Credits", 6, "background0.png", 2, "creditbackground.png",
                                 nullptr, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutlineEndingTest, EndingEnteredAnyOtherWayStaysOnItsPlainPicture) {
    // None of the three routes above uses 401. Thirty seconds is well past the latest of their
    // changes to the title, at 12 s.
    store().setInt(keys::kStoryProgress, 401);
    run(Escape1EndingScene::scene());
    seconds(30);
    EXPECT_EQ(sceneName(), "Escape1EndingScene");
    EXPECT_EQ(picture(), "background0.png");
}

TEST(OutlineTextTest, ShippedTextHasTwoPagesOfFourAndThreeLines) {
    std::vector<OutlineFault> faults;
    std::string error;
    const std::optional<std::string> file = content::readFile(kOutlineFile, &error);
    ASSERT_TRUE(file) << error;
    OutlineText text = parseOutline(*file, faults);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front().line << ": " << faults.front().message;
    EXPECT_EQ(text.page1.size(), 4u);
    EXPECT_EQ(text.page2.size(), 3u);
}

struct BadOutline {
    const char* name;
    const char* text;
    int line;  // of the first fault
};

class BadOutlineTest : public ::testing::TestWithParam<BadOutline> {};

TEST_P(BadOutlineTest, NamesTheLine) {
    std::vector<OutlineFault> faults;
    parseOutline(GetParam().text, faults);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front().line, GetParam().line) << faults.front().message;
}

// Lines count from 1, and a comment line counts too: in TooLong the line of 27 characters is the
// sixth. ShortPage expects 0, since its fault is a line that never came and so has no number.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadOutlineTest,
    ::testing::Values(
        BadOutline{"HalfWidth", "page\n一\n二\nthree\n四\npage\n五\n六\n七\n", 4},
        BadOutline{"TooLong",
                   "# long\npage\n一\n二\n三\n"
                   "一二三四五六七八九十一二三四五六七八九十一二三四五六七\npage\n五\n六\n七\n",
                   6},
        BadOutline{"FifthLine", "page\n一\n二\n三\n四\n五\npage\n五\n六\n七\n", 6},
        BadOutline{"ThirdPage", "page\n一\n二\n三\n四\npage\n五\n六\n七\npage\n", 10},
        BadOutline{"TextFirst", "一\npage\n", 1},
        BadOutline{"ShortPage", "page\n一\n二\n三\n四\npage\n五\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

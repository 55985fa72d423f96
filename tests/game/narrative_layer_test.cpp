// The typing line and the message layer's pages on the virtual clock: when lines start, when a
// page is ready, what a touch does in each state, how lines break, and the picture slots.
#include <gtest/gtest.h>

#include "game/ads/original_android_service.h"
#include "game/narrative/original_animation.h"
#include "narrative_layer_fixture.h"
#include "platform/action.h"
#include "platform/audio.h"
#include "platform/sprite.h"

namespace {

using AnimationTest = NovelTest;

// Three characters give four frames, showing 0, 1, 2 and 3 characters of the same texture. The
// expected widths are thirds of the whole line because the three characters are taken to be
// equally wide.
TEST_F(AnimationTest, ALineIsRenderedOnceAndCutIntoOneFrameMorePerCharacter) {
    pf::Scene* scene = pf::Scene::create();
    pf::Label* sprite = pf::Label::create("", "arial", scaledFontSize(14));
    scene->addChild(sprite, 0, 1);
    pf::Director::get().runWithScene(scene);
    const pf::Label* reference = pf::Label::create("あいう", "arial", scaledFontSize(14));
    const float W = reference->getContentSize().width;
    ASSERT_GT(W, 0);

    // The count covers all labels, so it is read after the reference label has been made. The
    // difference then belongs to MessageAnimation alone.
    const unsigned long before = pf::Label::renderedTexts();
    pf::Animate* typing = OriginalAnimation::MessageAnimation("あいう");
    EXPECT_EQ(pf::Label::renderedTexts(), before + 1);
    ASSERT_EQ(typing->frames().size(), 4u);
    const float expected[] = {0, W / 3, 2 * W / 3, W};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& frame = typing->frames()[i];
        EXPECT_EQ(frame.texture, typing->frames()[0].texture);  // one texture for all
        // The rectangle is in texture pixels and the label's width in points, so it is converted
        // before the two are compared.
        EXPECT_NEAR(frame.rect.size.width * frame.texture->pointsPerPixel(), expected[i], 0.01f);
    }
    // Four frames in 0.2 s makes 0.05 s a frame.
    EXPECT_NEAR(typing->getDuration(), 0.2f, 1e-6f);
    // The first length counts bytes: three characters of three UTF-8 bytes each are 9. The two
    // below count characters.
    EXPECT_TRUE(mentioned("文字の長さ:9"));
    EXPECT_TRUE(mentioned("文字の本当の長さ:3"));
    EXPECT_TRUE(mentioned("文字の回数:3"));

    // Running it renders nothing more and ends on the whole line.
    sprite->runAction(typing);
    // Four ticks are about 0.07 s, which is past the empty frame (0 to 0.05 s) and still inside
    // the one-character frame (0.05 to 0.1 s). The 14 ticks after that go well past 0.2 s, where
    // the last frame has to stay.
    tick(4);
    EXPECT_NEAR(sprite->getContentSize().width, W / 3, 0.01f);
    tick(14);
    EXPECT_EQ(pf::Label::renderedTexts(), before + 1);
    EXPECT_NEAR(sprite->getContentSize().width, W, 0.01f);

    // The empty line: one frame, nothing shown.
    pf::Animate* blank = OriginalAnimation::MessageAnimation("");
    // The rule of one frame more than there are characters holds for zero characters too. The
    // count of rendered texts checked below does not move, so an empty line costs no rendering.
    EXPECT_EQ(blank->frames().size(), 1u);
    sprite->runAction(blank);
    tick(2);
    EXPECT_EQ(sprite->getContentSize().width, 0);
    EXPECT_EQ(pf::Label::renderedTexts(), before + 1);
}

TEST_F(AnimationTest, TheArrowBlinksForEver) {
    pf::Scene* scene = pf::Scene::create();
    pf::Sprite* arrow = pf::Sprite::createBlank(pf::Rect(0, 0, 10, 10));
    scene->addChild(arrow, 0, 1);
    pf::Director::get().runWithScene(scene);
    arrow->runAction(OriginalAnimation::novelArrowAnimation());
    // One blink takes two seconds: nearly transparent after 60 ticks, nearly opaque after 120. The
    // margin of 5 allows for a fade that is a frame off its end point.
    tick(60);
    EXPECT_LE(arrow->getOpacity(), 5);
    tick(60);
    EXPECT_GE(arrow->getOpacity(), 250);
    // Ten more seconds are several whole blinks. An action that ended by itself would have left
    // the node by then, and the count would be 0.
    tick(600);
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 1u);
    arrow->stopAllActions();
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
}

// Passages written for these tests; numbers are the game's, texts and pictures are free.
const std::string kFile =
    "passage 402\npage\n" + chars(5) +
    "\nclose\n"
    "passage 403\npage\n" +
    chars(60) +
    "\nclose\n"
    "passage 404\npage portrait=kahoru01.png speaker=カホル\n" +
    chars(16) + "\npage\n" + chars(17) + "\npage portrait=toumei.png\n" + chars(17) +
    "\nclose\n"
    "passage 405\npage portrait=kahoru01.png speaker=カホル\n" +
    chars(17) +
    "\nclose\n"
    "passage 406\npage\n" +
    chars(22) +
    "\nclose\n"
    "passage 407\npage\n" +
    chars(23) +
    "\nclose\n"
    "passage 408\npage\nあ[r]い\nclose\n"
    "passage 409\npage\nあ[r]い[r]う[r]え\nclose\n"
    "passage 410\npage centre=big.png music=bgm_riddle7.mp3 post=PageTwoRan\nあ\n"
    "page centre=small.png left=small.png\nい\nclose\n";

// Runs the message layer on the passages of kFile with pictures of known sizes, so that line
// breaks and slot sizes can be checked exactly.
class PageTest : public NovelTest {
  protected:
    // The picture folder has to exist before the base class is constructed, when no member of this
    // class does yet. That is why it comes from a static function and not from a field.
    PageTest() : NovelTest(assets().path()) {}
    static const scenetest::PictureDir& assets() {
        // Made on the first call and kept until the program ends, so all the tests of this class
        // share one folder.
        static const scenetest::PictureDir dir(
            "novel", {{"big.png", 300, 400}, {"small.png", 40, 50}, {"kahoru01.png", 340, 440}});
        return dir;
    }
    // The base class goes first, and its TearDown puts the built-in passages back, so nothing has
    // to be undone here.
    void SetUp() override {
        NovelTest::SetUp();
        usePassages(kFile);
    }
    // Waits for the arrow and turns the page.
    void turn() {
        // At most 600 frames, ten seconds, so a page that never gets ready fails the test instead
        // of hanging it. Stepping through until() keeps now_ equal to the time that has really
        // run. A layer must be open, because its pointer is used unchecked.
        for (int i = 0; i < 600 && !layer()->ready(); ++i) until(now_ + kFrame);
        touch();
    }
};

// Ready time depends on the number of lines and not on their length: passage 402 has just five
// characters and still takes the full second.
TEST_F(PageTest, APageIsReadyOneSecondPerLineAfterItBegins) {
    const struct {
        int passage;
        int lines;
    } cases[] = {{402, 1}, {403, 3}, {408, 2}};
    // The line counts come from the texts: 5 characters are one line, 60 break into 22, 22 and 16,
    // and a [r] splits two characters into two lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passage);
        open(c.passage);
        for (int k = 1; k <= c.lines; ++k) {
            // Line k starts at k - 1 seconds. For the first line this asks for a time before 0, so
            // no frame runs and the width is read straight after opening.
            until(k - 1 - 0.02);
            EXPECT_EQ(shownWidth(k), 0) << "line " << k << " not yet";
            // A line's first frame is empty, so the check waits 0.1 s for a character to show.
            until(k - 1 + 0.1);
            EXPECT_GT(shownWidth(k), 0) << "line " << k << " typing";
        }
        until(c.lines - 0.02);
        EXPECT_FALSE(layer()->ready());
        EXPECT_FALSE(arrowShown());
        EXPECT_TRUE(layer()->typing());
        until(c.lines + 0.02);
        EXPECT_TRUE(layer()->ready());
        EXPECT_TRUE(arrowShown());
        // Without a touch it waits.
        until(c.lines + 30);
        // Thirty seconds later the page is still the first one: a page turns by touch and not by
        // time.
        EXPECT_TRUE(layer()->ready());
        EXPECT_EQ(layer()->pageIndex(), 1);
    }
}

TEST_F(PageTest, ATouchWhileTypingCompletesTheLinesAndTheArrowFollowsLater) {
    open(403);
    until(0.5);
    EXPECT_EQ(shownWidth(3), 0);
    touch();
    // Read after touch(), which has already moved the clock by one frame, so the 0.3 s below are
    // counted from the end of that frame.
    const double touched = now_;
    EXPECT_EQ(completedLines(), (std::vector<std::string>{chars(22), chars(22), chars(16)}));
    EXPECT_GT(shownWidth(3), 0);
    // Neither typing nor ready: this is the third state, between the completed lines and the
    // arrow.
    EXPECT_FALSE(layer()->typing());
    EXPECT_FALSE(layer()->ready());

    // A touch in the 0.3 s before the arrow does nothing.
    until(touched + 0.15);
    // This touch must not turn the page, and it must not start the wait again either: the arrow
    // still comes 0.3 s after the first touch.
    touch();
    EXPECT_EQ(layer()->pageIndex(), 1);
    EXPECT_FALSE(layer()->ready());
    EXPECT_EQ(completedLines().size(), 3u);
    until(touched + 0.25);
    EXPECT_FALSE(arrowShown());
    until(touched + 0.32);
    EXPECT_TRUE(layer()->ready());
    EXPECT_TRUE(arrowShown());
    // The timer of the fresh page was replaced: nothing happens at 3 s.
    until(3.5);
    EXPECT_TRUE(layer()->ready());
}

// The limit belongs to the page being shown, 16 characters if it names a portrait and 22 if not.
// In passage 409 the first two [r] break lines and the third stays in the text as written, because
// there are just three lines.
TEST_F(PageTest, LinesBreakAt16BesideAPortraitAndAt22Otherwise) {
    const struct {
        int passage;
        int page;
        std::vector<std::string> lines;
    } cases[] = {
        {404, 1, {chars(16)}},
        {405, 1, {chars(16), chars(1)}},
        {406, 1, {chars(22)}},
        {407, 1, {chars(22), chars(1)}},
        // The portrait stays on screen but the lines are wide again.
        {404, 2, {chars(17)}},
        {404, 3, {chars(17)}},
        {408, 1, {"あ", "い"}},
        {409, 1, {"あ", "い", "う[r]え"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.passage) + " page " + std::to_string(c.page));
        open(c.passage);
        // Each turn() leaves the next page freshly typing, so one more touch completes it and does
        // not turn it.
        for (int p = 1; p < c.page; ++p) turn();
        ASSERT_EQ(layer()->pageIndex(), c.page);
        // completedLines() reads label strings, and those are set when a page is completed, not
        // while it types.
        touch();  // complete the page
        EXPECT_EQ(completedLines(), c.lines);
    }
    open(404);
    turn();
    // Page 2 of passage 404 names no portrait, so the slot keeps the picture of page 1 while the
    // line width goes back to 22.
    EXPECT_EQ(layer()->getChildByTag(4)->pictureName(), "kahoru01.png");
    EXPECT_FALSE(layer()->narrowLines());
}

TEST_F(PageTest, ASlotKeepsItsFirstPictureSizeAndCuesRunOnceNotificationsEachTime) {
    // Watching starts before the layer opens, so the notification sent as page 1 begins is counted
    // too.
    watch({"PageTwoRan"});
    open(410);
    touch();  // completes page 1
    // One when the page begins and one when the touch completes it. The music of the same page
    // starts just once.
    EXPECT_EQ(posted_.size(), 2u);
    EXPECT_EQ(traced("audio playBackgroundMusic bgm_riddle7.mp3"), 1);
    auto* centre = dynamic_cast<pf::Sprite*>(layer()->getChildByTag(5));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getContentSize(), pf::Size(300, 400));
    EXPECT_EQ(centre->getPosition(), pf::Vec2(427, 240));

    turn();
    EXPECT_EQ(centre->pictureName(), "small.png");
    // small.png is 40 by 50, but this slot was first filled with the 300 by 400 picture and keeps
    // that size. The left slot below gets small.png as its first picture and so takes 40 by 50.
    EXPECT_EQ(centre->getContentSize(), pf::Size(300, 400));
    auto* left = dynamic_cast<pf::Sprite*>(layer()->getChildByTag(6));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getContentSize(), pf::Size(40, 50));
    // Page 2 has neither post nor music, so both counts stay as page 1 left them.
    EXPECT_EQ(posted_.size(), 2u);
    EXPECT_EQ(traced("audio playBackgroundMusic"), 1);
}

TEST_F(PageTest, TheChildrenSitWhereTheLayerPutsThem) {
    open(405);
    touch();
    // The font size 14 scaled from a 480 wide design to the 854 wide screen, about 24.9. The
    // second text line, tag 9, sits 1.1 times this below the first.
    const float s = 14 * 854.0f / 480;
    // Positions are fractions of the 854 by 480 screen. The z values matter as much, since they
    // decide what is drawn over what.
    const struct {
        int tag, z;
        pf::Vec2 at, anchor;
    } rows[] = {
        {1, 0, {427, 240}, {0.5f, 0.5f}},
        {2, 3, {427, 0.22f * 480}, {0.5f, 0.5f}},
        {4, 4, {0.56f * 854, 0.48f * 480}, {0, 0.5f}},
        {8, 5, {0.2f * 854, 0.23f * 480}, {0, 0}},
        {9, 5, {0.2f * 854, 0.23f * 480 - 1.1f * s}, {0, 0}},
        {11, 6, {0.28f * 854, 0.29f * 480}, {1, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tag);
        pf::Node* child = layer()->getChildByTag(r.tag);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getLocalZOrder(), r.z);
        EXPECT_NEAR(child->getPosition().x, r.at.x, 0.01f);
        EXPECT_NEAR(child->getPosition().y, r.at.y, 0.01f);
        EXPECT_EQ(child->getAnchorPoint(), r.anchor);
    }
    EXPECT_EQ(layer()->getChildByTag(1)->getOpacity(), 0);
    EXPECT_EQ(dynamic_cast<pf::Label*>(layer()->getChildByTag(11))->getString(), "カホル");
    // The arrow node is looked up late: the page was completed at the start, so the arrow has come
    // long before 2 s.
    until(2);
    pf::Node* arrow = layer()->getChildByTag(3);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getLocalZOrder(), 7);
    EXPECT_EQ(arrow->getPosition(), pf::Vec2(0.8f * 854, 0.13f * 480));
    // Narration blanks the name.
    open(404);
    turn();
    EXPECT_EQ(dynamic_cast<pf::Label*>(layer()->getChildByTag(11))->getString(), "");
}

TEST_F(PageTest, TheLastTouchClosesTheLayer) {
    open(402);
    // Kept from before the last touch, so that the check below asks the same scene for the layer.
    pf::Scene* scene = pf::Director::get().getRunningScene();
    turn();
    EXPECT_EQ(scene->getChildByTag(15), nullptr);
    EXPECT_TRUE(mentioned("見つからない"));
}

TEST_F(PageTest, AnUnknownPassageLeavesNothingThatTakesTouches) {
    // No passage 411 is in kFile. The layer is still added to the scene, but hidden and with its
    // touches off, since a layer that kept taking them would block everything beneath it with
    // nothing to close.
    open(411);
    tick();
    EXPECT_TRUE(logged("no passage 411"));
    ASSERT_NE(layer(), nullptr);
    EXPECT_FALSE(layer()->isVisible());
    EXPECT_FALSE(layer()->isTouchEnabled());
}

}  // namespace

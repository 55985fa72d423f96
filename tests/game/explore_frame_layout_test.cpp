// Layouts as scene children: made on the first show, then only shown and hidden.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "explore_frame_fixture.h"

namespace {

// Checks how showLayout and hideLayout turn a view's table of elements into child sprites of the
// scene. A tag's sprite is made the first time a shown layout needs it, and afterwards it is kept
// and reused, also by other views that declare the same tag. Showing and hiding then change
// visibility and z order, while geometry stays as first made and opacity follows rules that differ
// by element. The expected values come from the same layout tables, through layoutOf and
// elementBounds. The last tests cover changing the picture alone and the lasting names that
// internViewName returns.
const LayoutElement& element(std::string_view view, int tag) {
    for (const LayoutElement& e : layoutOf(view)) {
        if (e.tag == tag) return e;
    }
    // Static, because the function returns a reference that must outlive the call.
    static const LayoutElement none{};
    // ADD_FAILURE marks the test as failed but lets it go on, so a value still has to be returned.
    ADD_FAILURE() << "no tag " << tag << " in " << view;
    return none;
}

// Compares the four edges one by one, so a failure tells which side is off; 0.01 absorbs float
// rounding from scale and rotation.
void expectBox(const pf::Node* node, const pf::Rect& want) {
    const pf::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.minX(), want.minX(), 0.01);
    EXPECT_NEAR(box.minY(), want.minY(), 0.01);
    EXPECT_NEAR(box.maxX(), want.maxX(), 0.01);
    EXPECT_NEAR(box.maxY(), want.maxY(), 0.01);
}

TEST_F(FrameTest, HotspotsAreBlankTransparentSpritesWithTheirBox) {
    Escape1GameScene* scene = start();
    scene->showLayout("bg4-1-2a-1a-1a.png");
    for (const LayoutElement& e : layoutOf("bg4-1-2a-1a-1a.png")) {
        SCOPED_TRACE(e.tag);
        auto* sprite = dynamic_cast<pf::Sprite*>(child(e.tag));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getTextureRect(), hotspotTextureRect(e));
        // Zero opacity is not the same as hidden: isVisible stays true, which is why layoutShown
        // counts these sprites.
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_EQ(sprite->getLocalZOrder(), 5);
        EXPECT_FLOAT_EQ(sprite->getRotation(), e.rotation);
        expectBox(sprite, elementBounds(e));
    }
}

TEST_F(FrameTest, HideMovesBehindTheBackgroundAndShowBringsTheSameSpritesBack) {
    Escape1GameScene* scene = start();
    const std::vector<int> room1 = tagsOf("bg4-1.png");
    pf::Node* first = child(room1.front());
    ASSERT_NE(first, nullptr);

    scene->hideLayout("bg4-1.png");
    EXPECT_EQ(layoutShown(), std::vector<int>{});
    // The sprites remain children while hidden, so they can still be found by tag here.
    for (int tag : room1) EXPECT_EQ(child(tag)->getLocalZOrder(), 3);

    // A sibling's layout puts the same tags into play.
    scene->showLayout("bg4-1z.png");
    EXPECT_EQ(layoutShown(), room1);
    // Comparing pointers shows that the other view reused the sprite and did not make a second one
    // under the same tag.
    EXPECT_EQ(child(room1.front()), first);
    for (int tag : room1) EXPECT_EQ(child(tag)->getLocalZOrder(), 5);

    // An unknown view, and a layout never shown, have nothing to show or hide.
    const std::size_t children = scene->getChildren().size();
    scene->showLayout("bg4-9.png");
    scene->hideLayout("bg4-6-2a.png");
    scene->hideLayout("bg4-2-2a-2a-1.png");
    scene->hideLayout("not-a-view.png");
    EXPECT_EQ(scene->getChildren().size(), children);
}

// Tag 93 is declared twice: the layout shown first during the scene's life decides its box.
TEST_F(FrameTest, TheFirstLayoutShownFixesASharedTagsGeometry) {
    const char* big = "bg4-1-4a-3a.png";
    const char* small = "bg4-1-4a-3a2.png";
    // Runs both orders, since with a single one the box could also come from a fixed preference
    // for one of the two views.
    for (auto [firstView, secondView] : {std::pair{big, small}, std::pair{small, big}}) {
        SCOPED_TRACE(firstView);
        Escape1GameScene* scene = start();
        scene->showLayout(firstView);
        scene->hideLayout(firstView);
        scene->showLayout(secondView);
        expectBox(child(93), elementBounds(element(firstView, 93)));
        // Drops the scene, so that the second order begins without a sprite for tag 93.
        pf::Director::get().reset();
    }
}

TEST_F(FrameTest, ClockHandStartsAtZ6AndClockButtonsFollowTheStoryOnEveryShow) {
    const char* clock = "bg4-3-3a-2a-1a.png";
    store().setBool("event402a", true);
    store().setInt(keys::kStageProgress, 3);
    Escape1GameScene* scene = start();

    scene->showLayout(clock);
    pf::Node* hand = child(140);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getLocalZOrder(), 6);
    EXPECT_EQ(hand->getAnchorPoint(), pf::Vec2(0.5f, 0.08f));
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(child(141)->getOpacity(), 255);
    EXPECT_EQ(child(142)->getOpacity(), 255);

    // Changing the flag alone is not enough: the buttons' opacity is worked out in showLayout,
    // hence the hide and show after it.
    store().setBool("event402a", false);
    scene->hideLayout(clock);
    EXPECT_EQ(hand->getLocalZOrder(), 3);
    scene->showLayout(clock);
    // The z of 6 belongs to the making of the hand. Hiding sends it to 3, and showing brings it to
    // 5 like other sprites.
    EXPECT_EQ(hand->getLocalZOrder(), 5);
    EXPECT_EQ(child(141)->getOpacity(), 0);
    EXPECT_EQ(child(142)->getOpacity(), 0);

    store().setBool("event402a", true);
    scene->hideLayout(clock);
    scene->showLayout(clock);
    EXPECT_EQ(child(142)->getOpacity(), 255);
}

// Unlike the clock buttons, these sprites read the story once: a true flag gives opacity 0 and a
// false one 255, and later shows leave the value alone.
TEST_F(FrameTest, SocketPicturesTakeTheirOpacityOnlyWhenMade) {
    const char* sockets = "bg4-1-3a-7e.png";
    store().setBool("event411button1", true);
    store().setBool("event411button2", false);
    Escape1GameScene* scene = start();
    scene->showLayout(sockets);
    EXPECT_EQ(child(68)->getOpacity(), 0);
    EXPECT_EQ(child(69)->getOpacity(), 255);
    EXPECT_EQ(child(68)->pictureName(), "riddle2button1.png");

    // Placed during this visit: the touch rule raises it, and it stays raised on a later show.
    store().setBool("event411button1", false);
    child(68)->setOpacity(255);
    scene->hideLayout(sockets);
    scene->showLayout(sockets);
    EXPECT_EQ(child(68)->getOpacity(), 255);
    // Worked out afresh, a true flag would give 0, as it did for sprite 68 at the start; the 255
    // below shows that the old opacity was kept.
    store().setBool("event411button2", true);
    scene->hideLayout(sockets);
    scene->showLayout(sockets);
    EXPECT_EQ(child(69)->getOpacity(), 255);
}

TEST_F(FrameTest, ChangingThePictureLeavesTheHotspotsAlone) {
    Escape1GameScene* scene = start();
    pf::Node* background = child(2);
    // Changes the picture and the view name but no layout, so code that moves between views has to
    // call hideLayout and showLayout as well.
    scene->changeBackGround1("bg4-2.png");
    EXPECT_EQ(child(2), background);
    EXPECT_EQ(picture(2), "bg4-2.png");
    EXPECT_EQ(view(), "bg4-2.png");
    EXPECT_EQ(layoutShown(), tagsOf("bg4-1.png"));
}

TEST(InternViewName, KeepsOneConstantPerName) {
    EXPECT_EQ(internViewName("bg4-1-2a.png"), findView("bg4-1-2a.png")->name);
    std::string made = "bg4-1-2a-1a-1b" + std::string("button3.png");
    const char* kept = internViewName(made);
    // Overwrites the string that was passed in; kept would change with it if it pointed into that
    // buffer.
    made.assign("something else entirely, long enough to move the buffer");
    EXPECT_STREQ(kept, "bg4-1-2a-1a-1bbutton3.png");
    // EXPECT_EQ on two char pointers compares addresses, so a second copy with the same text would
    // fail.
    EXPECT_EQ(internViewName("bg4-1-2a-1a-1bbutton3.png"), kept);
}

}  // namespace

// The item box played with taps: pages, select / enlarge / put away, every combination and what
// the scene makes of it, closing, the close-up of the paper scrap and the chalice filled with wine.
#include <string>
#include <vector>

#include "game/closeup/escape1_riddle1l_scene.h"
#include "game/items/item_status_layer.h"
#include "game/state/item_catalogue.h"
#include "itembox_fixture.h"
#include "platform/audio.h"
#include "platform/fatal.h"
#include "platform/label.h"
#include "platform/texture.h"
#include "tests/support/full_disk.h"

namespace {

// Drives the item box by tapping screen points and stepping frames by hand, then compares what the
// layer, the scene and the store each hold. A test seeds the held items with start(), opens the
// box, and taps buttons by their catalogue tags: the first tap selects, the second enlarges, the
// third puts away. A tap on the enlarged picture may combine items, which the box shows at once;
// the scene changes the held items after the box has closed. Time is counted at 60 ticks a second,
// so waits are written as tick counts just past a delay.
constexpr float kW = 854, kH = 480;
// Scroll offsets are checked as multiples of this width: one page moves the strip by 0.84 × 762 =
// 640.08 to the left.
constexpr float kStripWidth = 762;

// The first n keys that can be held, in catalogue order.
std::vector<std::string> heldKeys(int n) {
    // Five catalogue keys are passed over and the rest taken until n are found. Callers index the
    // result up to n - 1, so the catalogue must hold at least n other keys; the largest n used
    // here is 18.
    std::vector<std::string> keys;
    for (const ItemEntry& item : ItemCatalogue::all()) {
        const std::string key(item.key);
        if (key == "item4_5b" || key == "item4_14b" || key == "item4_15b" || key == "item4_18b" ||
            key == "item4_21")
            continue;
        if (int(keys.size()) < n) keys.push_back(key);
    }
    return keys;
}

// The offsets list has one entry per press in a full cycle, and the last press returns to 0, so
// its length is also the page count. Sixteen, 17 and 18 items all need four pages, the last
// holding one, two or three of them.
TEST_F(ItemBoxMenuTest, TheStripShowsFiveItemsAPageAndThePageButtonCyclesThePages) {
    const struct {
        int items;
        std::vector<float> offsets;  // in strip-frame widths, after each press
    } cases[] = {
        {5, {}},
        {6, {-0.84f, 0}},
        {11, {-0.84f, -1.68f, 0}},
        {16, {-0.84f, -1.68f, -2.52f, 0}},
        {17, {-0.84f, -1.68f, -2.52f, 0}},
        {18, {-0.84f, -1.68f, -2.52f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        const std::vector<std::string> items = heldKeys(c.items);
        start(items);
        MenuGame2Layer* layer = open();
        ASSERT_NE(layer, nullptr);
        // Five items fit on one page and have no presses, so the empty list has to be read as one
        // page, not none.
        const int pages = int(c.offsets.size()) > 0 ? int(c.offsets.size()) : 1;
        EXPECT_EQ(layer->pageCount(), pages);
        EXPECT_EQ(boxChild(MenuGame2Layer::kStripFrameTag)->getContentSize().width, kStripWidth);
        // An assertion, not an expectation, because the presses further down need the page button
        // to exist.
        ASSERT_EQ(boxChild(MenuGame2Layer::kPageTag) != nullptr, pages > 1);
        // With a page button the close button moves down to make room.
        EXPECT_FLOAT_EQ(boxChild(MenuGame2Layer::kCloseTag)
                            ->getChildByTag(MenuGame2Layer::kCloseTag)
                            ->getPosition()
                            .y,
                        kH * (pages > 1 ? 0.1f : 0.15f));

        // Page p shows items 5(p-1)+1 ... 5p, and only those.
        auto expectPage = [&](int page) {
            // The upper bound is cut at the item count, so a partly filled last page expects fewer
            // buttons: page 2 of 6 items covers index 5 alone.
            std::vector<int> expected;
            for (int i = 5 * (page - 1); i < std::min(5 * page, c.items); ++i) {
                expected.push_back(ItemCatalogue::byKey(items[i])->buttonTag);
            }
            EXPECT_EQ(shownButtons(), expected) << "page " << page;
        };
        expectPage(1);
        for (std::size_t press = 0; press < c.offsets.size(); ++press) {
            tapBoxButton(MenuGame2Layer::kPageTag);
            // 15 ticks are 0.25 s, enough for the strip to come to rest before its offset is read.
            tick(15);  // the strip moves over 0.2 s
            EXPECT_NEAR(scroll()->getContentOffset().x, c.offsets[press] * kStripWidth, 0.01f);
            // The press index starts at 0 and the box at page 1, so a press leads to page press +
            // 2 until the last one wraps. With 11 items the three presses give pages 2, 3 and 1.
            const int page = press + 1 < c.offsets.size() ? int(press) + 2 : 1;
            EXPECT_EQ(layer->page(), page);
            expectPage(page);
        }
        // The next case calls start() again with other items, so the director is reset between
        // cases.
        pf::Director::get().reset();
    }
}

// A hex escape takes in all the hex digits that follow it, so an ASCII digit or a letter from a to
// f straight after one would be swallowed. Here Japanese characters follow, which end the escape.
TEST_F(ItemBoxMenuTest, EnlargedItemsReadInTheirOwnCharacters) {
    // Old forms spelled out in bytes: 黑 E9 BB 91 (not 黒), 靑 E9 9D 91 (not 青), the large
    // つ E3 81 A4 in 嵌まつた (not っ). An item without a description shows none.
    const struct {
        const char* key;
        const char* description;
    } cases[] = {
        {"item4_2", "白い硝子（ガラス）玉の嵌ま\xE3\x81\xA4た匙（さじ）。"},
        {"item4_17", "\xE9\xBB\x91の蠟燭（ろうそく）。"},
        {"item4_18", "\xE9\x9D\x91い林檎（りんご）の置物。"},
        {"item4_22", "祭壇から手に入れた紙片。\n書かれている文字は一体……。"},
        {"item4_18b", ""},
    };
    // The five keys fill exactly one page, so their buttons can be tapped without turning pages.
    std::vector<std::string> keys;
    for (const auto& c : cases) keys.push_back(c.key);
    start(keys);
    ASSERT_NE(open(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const int button = ItemCatalogue::byKey(c.key)->buttonTag;
        tapButton(button);  // selected
        tapButton(button);  // enlarged
        EXPECT_EQ(enlargedPicture(), std::string(c.key) + ".png");
        EXPECT_EQ(descriptionText(), c.description);
        // The third tap returns the box to nothing selected and nothing enlarged, so the next key
        // again needs exactly two taps to be enlarged.
        tapButton(button);  // put away
    }
}

// Follows the layer's state through the cycle: 1 with nothing selected, 2 with a selection, 3 with
// an enlarged picture. Tag 310 is item4_7 and 307 is item4_5.
TEST_F(ItemBoxMenuTest, OneTapSelectsTheSecondEnlargesWithTheDescriptionTheThirdPutsAway) {
    start({"item4_1", "item4_7", "item4_5"});
    MenuGame2Layer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Opening the box clears any selection.
    EXPECT_EQ(store().getString("selectItem", ""), "NULL");

    tapButton(310);
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button3.mp3");
    EXPECT_EQ(store().getString("selectItem", ""), "item4_7");
    // The scene mirrors the selection outside the box: child 18 carries the item's picture, and
    // child 17 is shown and hidden along with it.
    EXPECT_TRUE(shown(scene()->getChildByTag(17)));
    pf::Node* selected = scene()->getChildByTag(18);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->pictureName(), "item4_7.png");
    EXPECT_FALSE(shown(boxChild(MenuGame2Layer::kEnlargedTag)));
    EXPECT_EQ(layer->state(), 2);

    tapButton(310);
    EXPECT_TRUE(shown(boxChild(MenuGame2Layer::kEnlargeFrameTag)));
    EXPECT_TRUE(shown(boxChild(MenuGame2Layer::kEnlargedTag)));
    EXPECT_EQ(enlargedPicture(), "item4_7.png");
    EXPECT_FLOAT_EQ(boxChild(MenuGame2Layer::kEnlargedTag)->getScale(), 1.2f);
    EXPECT_EQ(descriptionText(), "五線譜に、聖母の絵が描かれて居る。");
    EXPECT_EQ(layer->state(), 3);

    // Another item while one is enlarged: selected, the enlarged one stays up.
    tapButton(307);
    EXPECT_EQ(store().getString("selectItem", ""), "item4_5");
    EXPECT_EQ(enlargedPicture(), "item4_7.png");
    EXPECT_EQ(descriptionText(), "");
    // The selected and the enlarged item are tracked separately, so the selection is now 307 while
    // 310 is still the enlarged one. Combining depends on this: one item is enlarged, another is
    // selected, then the picture is tapped.
    EXPECT_EQ(layer->enlargedTag(), 310);

    tapButton(307);  // enlarged in its place
    EXPECT_EQ(descriptionText(), "古びた霧吹き。\n液体が入って居るらしい。");
    tapButton(307);  // put away
    EXPECT_EQ(store().getString("selectItem", ""), "NULL");
    EXPECT_FALSE(shown(scene()->getChildByTag(17)));
    EXPECT_FALSE(shown(scene()->getChildByTag(18)));
    EXPECT_FALSE(shown(boxChild(MenuGame2Layer::kEnlargedTag)));
    EXPECT_FALSE(shown(boxChild(MenuGame2Layer::kEnlargeFrameTag)));
    EXPECT_EQ(descriptionText(), "");
    EXPECT_EQ(layer->state(), 1);
    // Tag 0 stands for no selection in the layer, as the string "NULL" does in the store.
    EXPECT_EQ(layer->selectedTag(), 0);

    // Where the picture was put away nothing answers.
    tap(pf::Vec2(0.5f * kW, 0.73f * kH));
    // The hidden node keeps the name of its last picture. An answered tap would have turned it
    // into item4_5b.png, as the Atomizer row below shows, so the unchanged name proves that the
    // tap was ignored.
    EXPECT_EQ(enlargedPicture(), "item4_5.png");
    EXPECT_NE(boxLayer(), nullptr);
}

// The picture a combination shows, its sound, and what the scene makes of it once the box has
// closed: the box's contents and the popup.
struct Combination {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters and digits.
    const char* name;
    // The order matters, because the contents of the box are compared as a sequence.
    std::vector<std::string> held;
    int enlarge;
    int select;   // 0: the enlarged item stays selected
    pf::Vec2 at;  // the tap, from the enlarged picture's centre
    // Expected straight after the tap. Where nothing combines, this is the item's ordinary
    // picture.
    const char* picture;
    const char* sound;  // null: silent, and the box stays open
    float closesAfter;  // seconds
    // Not compared in silent rows, which expect the held items to stay as they were. For tag 326
    // an empty list also tells the test to mark item4_19 as already obtained.
    std::vector<std::string> boxAfter;
    const char* popup;
};

class ItemBoxMenuCombinationTest : public ItemBoxMenuTest,
                                   public ::testing::WithParamInterface<Combination> {};

TEST_P(ItemBoxMenuCombinationTest, TappingTheEnlargedPictureCombines) {
    const Combination& c = GetParam();
    start(c.held);
    // Two rows enlarge item4_18 with the same box and differ in whether item4_19 was obtained
    // before. The flag is set before the box opens; with it, the tap leaves item4_18.png in place
    // and gives nothing.
    if (c.enlarge == 326 && c.boxAfter.empty()) store().setBool("item4_19", true);
    ASSERT_NE(open(), nullptr);
    enlarge(c.enlarge);
    if (c.select) tapButton(c.select);
    // Selecting an item plays a sound of its own, so the last effect's name could not prove
    // silence. An unchanged count does.
    const unsigned long sounds = pf::Audio::get().effectCount();
    tapEnlarged(c.at.x, c.at.y);
    EXPECT_EQ(enlargedPicture(), c.picture);
    if (!c.sound) {
        EXPECT_EQ(pf::Audio::get().effectCount(), sounds);
        // 150 ticks are 2.5 s, longer than the longest closing delay in the table, 2 s, so a box
        // that was going to close would be gone by now.
        tick(150);
        EXPECT_NE(boxLayer(), nullptr);
        EXPECT_EQ(box(), c.held);
        return;
    }
    EXPECT_EQ(pf::Audio::get().lastEffect(), c.sound);
    // The scene's selection is cleared at once, the box closes after the delay.
    EXPECT_EQ(store().getString("selectItem", ""), "NULL");
    // Brackets the moment of closing. For 2 s the box must still be there after 114 ticks and gone
    // after 121; for 1 s the two checks fall at 54 and 61.
    tick(int(c.closesAfter * 60) - 6);
    ASSERT_NE(boxLayer(), nullptr);
    tick(7);
    EXPECT_EQ(boxLayer(), nullptr);
    EXPECT_EQ(box(), c.held);  // the box itself changes nothing
    // The scene makes its change within about a second of the closing, so the items and the popup
    // are read after 61 more ticks.
    tick(61);
    EXPECT_EQ(box(), c.boxAfter);
    EXPECT_EQ(popupLine(), c.popup);
}

const pf::Vec2 kMiddle(0, 0);
// The handle's spots, from the picture's centre (0.5 W, 0.73 H).
const pf::Vec2 kLeftSpot(-0.1f * kW, -0.08f * kH);
// In points the two spots lie at (-85.4, -38.4) and (85.4, 9.6) from the centre, so a tap on
// kMiddle misses both.
const pf::Vec2 kRightSpot(0.1f * kW, 0.02f * kH);

// The rows fall into three kinds: combinations with a sound that change the box, silent ones that
// change the picture alone, and taps that do nothing. The item given need not match the picture
// shown: the brick shows item4_14b.png but leaves item4_15 in the box. Hammer and nail merge into
// one item whichever of them is enlarged, so both directions have a row.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemBoxMenuCombinationTest,
    ::testing::Values(
        Combination{"AtomizerOnStave",
                    {"item4_7", "item4_5"},
                    310,
                    307,
                    kMiddle,
                    "item4_7b.png",
                    "se_riddle401.mp3",
                    2,
                    {"item4_7b", "item4_5"},
                    "五線譜に記号が浮かび上がった。"},
        Combination{"AtomizerOnBandage",
                    {"item4_9", "item4_5"},
                    313,
                    307,
                    kMiddle,
                    "item4_9b.png",
                    "se_riddle401.mp3",
                    2,
                    {"item4_9b", "item4_5"},
                    "濡れた包帯を手に入れた。"},
        Combination{"Brick",
                    {"item4_14"},
                    319,
                    0,
                    kMiddle,
                    "item4_14b.png",
                    "se_riddle111.mp3",
                    1,
                    {"item4_15"},
                    "赤い林檎（りんご）の置物を手に入れた。"},
        Combination{
            "RedApple", {"item4_15"}, 321, 0, kMiddle, "item4_15b.png", nullptr, 0, {}, nullptr},
        Combination{"BlueApple",
                    {"item4_18"},
                    326,
                    0,
                    kMiddle,
                    "item4_18b.png",
                    "se_riddle111.mp3",
                    1,
                    {"item4_18", "item4_19"},
                    "金属板を手に入れた。"},
        Combination{"BlueAppleAfterThePlate",
                    {"item4_18"},
                    326,
                    0,
                    kMiddle,
                    "item4_18.png",
                    nullptr,
                    0,
                    {},
                    nullptr},
        Combination{"KnifeOnWine",
                    {"item4_24", "item4_20"},
                    333,
                    329,
                    kMiddle,
                    "item4_24b.png",
                    "se_riddle205.mp3",
                    1,
                    {"item4_24b", "item4_20"},
                    "栓の開いた葡萄酒（ぶどうしゅ）を手に入れた。"},
        Combination{
            "Atomizer", {"item4_5"}, 307, 0, kMiddle, "item4_5b.png", nullptr, 0, {}, nullptr},
        Combination{"NailOnHammer",
                    {"item4_10", "item4_12"},
                    317,
                    315,
                    kMiddle,
                    "item4_12b.png",
                    "se_riddle111.mp3",
                    1,
                    {"item4_12b"},
                    "金槌と五寸釘を組み合わせた。"},
        Combination{"HammerOnNail",
                    {"item4_10", "item4_12"},
                    315,
                    317,
                    kMiddle,
                    "item4_12b.png",
                    "se_riddle111.mp3",
                    1,
                    {"item4_12b"},
                    "金槌と五寸釘を組み合わせた。"},
        Combination{"HandleLeftSpot",
                    {"item4_11"},
                    316,
                    0,
                    kLeftSpot,
                    "item4_11b.png",
                    nullptr,
                    0,
                    {},
                    nullptr},
        Combination{"HandleRightSpot",
                    {"item4_11"},
                    316,
                    0,
                    kRightSpot,
                    "item4_11c.png",
                    nullptr,
                    0,
                    {},
                    nullptr},
        Combination{"HandleElsewhere",
                    {"item4_11"},
                    316,
                    0,
                    kMiddle,
                    "item4_11.png",
                    nullptr,
                    0,
                    {},
                    nullptr},
        Combination{"StaveAlone",
                    {"item4_7", "item4_5"},
                    310,
                    0,
                    kMiddle,
                    "item4_7.png",
                    nullptr,
                    0,
                    {},
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Children 337 and 338 of the box are the two spots. A hit on one of them hides both, and
// enlarging the handle anew brings them back.
TEST_F(ItemBoxMenuTest, TheHandleSpotsAnswerOnceUntilTheHandleIsEnlargedAgain) {
    start({"item4_11", "item4_1"});
    ASSERT_NE(open(), nullptr);
    enlarge(316);
    tapEnlarged(kLeftSpot.x, kLeftSpot.y);
    EXPECT_FALSE(shown(boxChild(337)));
    EXPECT_FALSE(shown(boxChild(338)));
    // The spot is already hidden, so the picture stays at item4_11b.png and does not change to
    // item4_11c.png.
    tapEnlarged(kRightSpot.x, kRightSpot.y);
    EXPECT_EQ(enlargedPicture(), "item4_11b.png");
    tapButton(316);  // put away
    enlarge(316);
    EXPECT_TRUE(shown(boxChild(337)) && shown(boxChild(338)));
    // The spots are raised to order 11 while they can be tapped and drop back to 0 when they are
    // put away, so both visibility and order are checked.
    EXPECT_EQ(boxChild(337)->getLocalZOrder(), 11);
    tapEnlarged(kRightSpot.x, kRightSpot.y);
    EXPECT_EQ(enlargedPicture(), "item4_11c.png");
    // Another item enlarged puts the spots away.
    tapButton(300);
    // The first tap on 300 merely selects it, with the handle still enlarged; this second one
    // replaces the handle's picture.
    tapButton(300);
    EXPECT_FALSE(shown(boxChild(337)));
    EXPECT_EQ(boxChild(337)->getLocalZOrder(), 0);
}

// Closing leaves the selection in the store and on the scene, so the chosen item can be used
// there. It is the next opening that clears it, not the closing.
TEST_F(ItemBoxMenuTest, ASelectionSurvivesTheCloseButton) {
    start({"item4_1", "item4_2"});
    ASSERT_NE(open(), nullptr);
    tapButton(301);
    tapBoxButton(MenuGame2Layer::kCloseTag);
    EXPECT_EQ(boxLayer(), nullptr);
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button.mp3");
    EXPECT_EQ(store().getString("selectItem", ""), "item4_2");
    EXPECT_TRUE(shown(scene()->getChildByTag(17)));
    EXPECT_EQ(scene()->getChildByTag(18)->pictureName(), "item4_2.png");
    EXPECT_TRUE(shown(scene()->getChildByTag(kItemBoxButton)));  // the controls are back
    // A new box next time, which clears the selection.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(boxLayer()->state(), 1);
    EXPECT_EQ(store().getString("selectItem", ""), "NULL");
}

// Both conditions are tested apart: nothing selected, something enlarged, and a tap that lands on
// the strip all keep the box open. The final tap is the first to meet the conditions together.
TEST_F(ItemBoxMenuTest, ATapAboveTheStripClosesTheBoxOnlyWithAnItemSelectedAndNothingEnlarged) {
    const pf::Vec2 above(0.5f * kW, 0.5f * kH);
    start({"item4_1", "item4_2"});
    ASSERT_NE(open(), nullptr);
    tap(above);  // nothing selected
    ASSERT_NE(boxLayer(), nullptr);
    EXPECT_EQ(scene()->inspect("view"), "bg4-1.png");  // and nothing below answered

    enlarge(300);
    tap(pf::Vec2(0.05f * kW, 0.9f * kH));  // enlarged: outside the picture and the strip
    ASSERT_NE(boxLayer(), nullptr);

    // Item 301 is selected while 300 is still enlarged, so having a selection is not enough to let
    // the tap close the box.
    tapButton(301);  // selected; the enlarged picture stays up
    tap(pf::Vec2(0.05f * kW, 0.9f * kH));
    ASSERT_NE(boxLayer(), nullptr);

    tapButton(301);
    // The tap before this one enlarges 301 in place of 300, and this one puts it away, leaving
    // neither a selection nor an enlarged picture.
    tapButton(301);                             // enlarged and put away: selected nothing
    tapButton(300);                             // selected, nothing enlarged
    // The point is (427, 141.6), which belongs to the strip frame although no item button is
    // there.
    tap(pf::Vec2(0.5f * kW, 0.17f * kH + 60));  // on the strip frame, between buttons
    ASSERT_NE(boxLayer(), nullptr);
    tap(above);
    EXPECT_EQ(boxLayer(), nullptr);
    EXPECT_TRUE(mentioned("おされてるよ1"));
    EXPECT_EQ(store().getString("selectItem", ""), "item4_1");
}

// The layer is hidden but not removed, so the scene must reuse the same object and fill it from
// the current box. Seven items now need two pages where one item needed one.
TEST_F(ItemBoxMenuTest, OpenedAgainWhileStillAChildItRebuildsFromTheBox) {
    start({"item4_1"});
    MenuGame2Layer* layer = open();
    ASSERT_NE(layer, nullptr);
    layer->setVisible(false);
    setBox(heldKeys(7));
    scene()->menuButtonOn2();
    tick();
    EXPECT_EQ(boxLayer(), layer);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->pageCount(), 2);
    // The first box held item4_1 alone, under tag 300, so this button can only come from the
    // rebuild.
    EXPECT_NE(button(306), nullptr);
    ASSERT_NE(boxChild(MenuGame2Layer::kPageTag), nullptr);
    EXPECT_FALSE(shown(boxChild(MenuGame2Layer::kEnlargedTag)));
    // After the rebuild the hidden picture node holds item2_1.png, which is none of the items in
    // the box.
    EXPECT_EQ(enlargedPicture(), "item2_1.png");
    tapButton(301);
    EXPECT_EQ(store().getString("selectItem", ""), "item4_2");
}

TEST_F(ItemBoxMenuTest, ThePaperScrapOpensItsCloseUpAndTheBoxComesBackAsItWas) {
    start({"item4_1", "item4_22"});
    ASSERT_NE(open(), nullptr);
    enlarge(331);
    // Taken with the scrap already selected and enlarged, so the later comparison covers just the
    // trip to the close-up and back.
    const std::string before = storeSnapshot();
    tapEnlarged();
    tick(70);  // the 1 s fade
    pf::Scene* running = pf::Director::get().getRunningScene();
    auto* closeUp = dynamic_cast<Escape1Riddle1LScene*>(running->mainLayer());
    ASSERT_NE(closeUp, nullptr);
    EXPECT_EQ(closeUp->getChildByTag(1)->pictureName(), "item4_22l.png");

    tap(pf::Vec2(0.5f * kW, 0.5f * kH));  // the picture: nothing
    tap(pf::Vec2(0.02f * kW, 0.02f * kH));
    ASSERT_EQ(pf::Director::get().getRunningScene(), running);
    // The button sits inside a parent that has the same tag, 3, so the lookup goes down two levels
    // to reach the button itself.
    tap(centre(closeUp->getChildByTag(3)->getChildByTag(3)));
    tick();
    ASSERT_NE(scene(), nullptr);
    MenuGame2Layer* layer = boxLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->state(), 3);
    EXPECT_EQ(layer->selectedTag(), 331);
    EXPECT_EQ(enlargedPicture(), "item4_22.png");
    EXPECT_EQ(scene()->getChildByTag(18)->pictureName(), "item4_22.png");
    // The visit to the close-up must write nothing to the store, and the selection has to survive
    // it too.
    EXPECT_EQ(storeSnapshot(), before);
    // Still taking the touches.
    tapButton(331);
    EXPECT_EQ(layer->state(), 1);
    EXPECT_EQ(scene()->inspect("view"), "bg4-1.png");
}

// The chalice is replaced at its own position in the box and the bottle stays. Each case sets the
// flags that go with its chalice before the box is opened.
TEST_F(ItemBoxMenuTest, WinePouredIntoAnyChaliceGivesTheWineChalice) {
    const struct {
        const char* chalice;
        int tag;
        std::vector<const char*> obtained;
        bool bloodGiven;
    } cases[] = {{"item4_3", 302, {"item4_3"}, false},
                 {"item4_3b", 303, {"item4_3", "item4_3b"}, false},
                 {"item4_3d", 305, {"item4_3", "item4_3b", "item4_3d"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chalice);
        freshGame();
        start({"item4_1", c.chalice, "item4_24b"});
        for (const char* key : c.obtained) store().setBool(key, true);
        store().setBool("item4_24", true);
        // The flag is inverted: it is false once the blood has been given, as in the item4_3d
        // case.
        store().setBool("event447a", !c.bloodGiven);
        ASSERT_NE(open(), nullptr);
        enlarge(c.tag);
        tapButton(334);
        tapEnlarged();
        EXPECT_EQ(enlargedPicture(), "item4_3c.png");
        EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle207.mp3");
        // 185 ticks cover both the closing of the box and the scene's change after it.
        tick(3 * 60 + 5);
        EXPECT_EQ(box(), (std::vector<std::string>{"item4_1", "item4_3c", "item4_24b"}));
        EXPECT_EQ(popupLine(), "葡萄酒の入った聖杯を手に入れた。");
        EXPECT_TRUE(store().getBool("item4_3c", false));
        // Matters most in the third case, where the flag was set beforehand: pouring the wine has
        // to clear it.
        EXPECT_FALSE(store().getBool("item4_3d", false));
        pf::Director::get().reset();
    }
}

// A selection the save cannot take stops the game there: the scene does not go on to show the
// selection the store never got (it once loaded "NULL.png", which strict mode then reported
// instead of the stop).
TEST_F(ItemBoxMenuTest, ASelectionThatCannotBeSavedStopsTheGameBeforeTheSceneActsOnIt) {
    start({"item4_1", "item4_7"});
    ASSERT_NE(open(), nullptr);
    // Drops any earlier stop, so the one found below belongs to this tap.
    pf::clearFatalError();
    testdisk::limit(0);
    // Lines logged while the box was opening could otherwise satisfy the search for the selection
    // message below.
    lines_.clear();
    tapButton(310);
    // Lifted before the first assertion, since a failing ASSERT leaves the test at once and the
    // limit would carry over into later tests.
    testdisk::limit(-1);
    const std::string* fatal = pf::fatalError();
    ASSERT_NE(fatal, nullptr);
    EXPECT_NE(fatal->find("cannot save selectItem in the save"), std::string::npos) << *fatal;
    tick(60);  // nothing runs on
    EXPECT_FALSE(mentioned("選択してるアイテム"));
    // Child 18 is the picture a successful selection puts on the scene, so its absence shows that
    // the scene never acted on this one.
    EXPECT_EQ(scene()->getChildByTag(18), nullptr);
    EXPECT_EQ(pf::TextureCache::get().find("NULL.png"), nullptr);
    pf::clearFatalError();
}

}  // namespace

// Layout geometry. The keyboard, the spot 1-3 wall, the spot 7 fixture, the counter locks, the
// clock and a few single spots match the art exactly; every other spot is placed where it is in
// its picture, sized for a finger and kept clear of the other spots of the same view.
#include "game/exploration/views_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr LayoutElement hot(int tag, float w, float h, float x, float y, float rot = 0) {
    return {.tag = tag,
            .kind = ElementKind::Hotspot,
            .width = w,
            .height = h,
            .x = x,
            .y = y,
            .rotation = rot};
}

struct ArtSize {
    float w, h;
};

constexpr LayoutElement pic(int tag, const char* file, float x, float y, ArtSize art,
                            OpacityRule opacity) {
    return {.tag = tag,
            .kind = ElementKind::Picture,
            .width = art.w,
            .height = art.h,
            .x = x,
            .y = y,
            .file = file,
            .opacity = opacity};
}

constexpr OpacityRule kTransparent{};
constexpr OpacityRule kOpaque{.fixed = 255};
// A socket picture shows once its item is in place (its flag has gone false).
constexpr OpacityRule socketRule(const char* flag) {
    return {.flag = flag, .flagDefault = false, .shownWhen = false};
}
// The clock's buttons only show while the clock is still to be solved in stage 3.
constexpr OpacityRule kClockButtonRule{.flag = "event402a",
                                       .flagDefault = true,
                                       .shownWhen = true,
                                       .intKey = "stageProgress",
                                       .intDefault = 1,
                                       .intEquals = 3,
                                       .everyShow = true};

// Sizes of the puzzle pictures in the generated pack: each fits between its neighbours.
constexpr ArtSize kSocketArt{0.045f, 0.055f};
constexpr ArtSize kRiddle1Art{0.07f, 0.12f};
constexpr ArtSize kRiddle5Art{0.08f, 0.12f};
constexpr ArtSize kRiddle6Art{0.045f, 0.1f};
constexpr ArtSize kRiddle3Art{0.09f, 0.15f};
constexpr ArtSize kRiddle4Art{0.1f, 0.15f};
constexpr ArtSize kClockHandArt{0.03f, 0.33f};
constexpr ArtSize kClockButtonArt{0.1f, 0.12f};

// ---- Room 1 ----

constexpr LayoutElement kBg4_1[] = {
    hot(26, 0.25f, 0.3f, 0.5f, 0.8f), hot(27, 0.25f, 0.6f, 0.15f, 0.4f),
    hot(44, 0.25f, 0.35f, 0.5f, 0.25f), hot(77, 0.25f, 0.6f, 0.85f, 0.4f)};
constexpr LayoutElement kBg4_1g[] = {hot(283, 0.25f, 0.7f, 0.5f, 0.47f)};
constexpr LayoutElement kBg4_1_2a[] = {hot(28, 0.35f, 0.6f, 0.52f, 0.65f),
                                       hot(43, 0.35f, 0.35f, 0.52f, 0.12f),
                                       hot(123, 0.2f, 1.0f, 0.2f, 0.5f)};
constexpr LayoutElement kBg4_1_2a_1a[] = {hot(41, 0.6f, 0.4f, 0.5f, 0.45f)};

// The twelve organ keys, shared by the three keyboard views.
constexpr LayoutElement kOrganKeys[] = {
    hot(29, 0.1f, 0.4f, 0.12f, 0.4f, 20),   hot(30, 0.1f, 0.4f, 0.23f, 0.4f, 15),
    hot(31, 0.1f, 0.4f, 0.34f, 0.4f, 10),   hot(32, 0.1f, 0.4f, 0.45f, 0.4f, 5),
    hot(33, 0.1f, 0.4f, 0.55f, 0.4f, -5),   hot(34, 0.1f, 0.4f, 0.66f, 0.4f, -10),
    hot(35, 0.1f, 0.4f, 0.77f, 0.4f, -15),  hot(36, 0.1f, 0.4f, 0.88f, 0.4f, -20),
    hot(37, 0.05f, 0.31f, 0.21f, 0.7f, 20), hot(38, 0.05f, 0.31f, 0.3f, 0.7f, 15),
    hot(39, 0.05f, 0.31f, 0.5f, 0.7f, 0),   hot(40, 0.05f, 0.31f, 0.6f, 0.7f, -5)};

constexpr std::array<LayoutElement, 13> keysAnd(LayoutElement extra) {
    std::array<LayoutElement, 13> out{};
    std::copy(std::begin(kOrganKeys), std::end(kOrganKeys), out.begin());
    out[12] = extra;
    return out;
}
constexpr auto kBg4_1_2a_1a_1a = keysAnd(hot(258, 0.15f, 0.6f, 0.92f, 0.5f));
constexpr auto kBg4_1_2a_1a_1b = keysAnd(hot(42, 0.8f, 0.8f, 0.5f, 0.5f));

constexpr LayoutElement kBg4_1_2a_2a[] = {hot(254, 0.4f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_2a_2e[] = {hot(199, 0.3f, 0.8f, 0.47f, 0.4f, 40)};
constexpr LayoutElement kBg4_1_3a[] = {
    hot(46, 0.12f, 0.23f, 0.42f, 0.26f), hot(50, 0.07f, 0.4f, 0.31f, 0.35f),
    hot(54, 0.07f, 0.6f, 0.68f, 0.42f),  hot(57, 0.15f, 0.28f, 0.2f, 0.29f),
    hot(60, 0.15f, 0.28f, 0.8f, 0.29f),  hot(62, 0.25f, 0.4f, 0.5f, 0.8f)};
constexpr LayoutElement kBg4_1_3a_1a[] = {hot(235, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_3a_2a[] = {hot(259, 0.3f, 0.3f, 0.5f, 0.45f)};

// Spot 3 of the wall shows its neighbours at the edges: spot 5 on the left, spot 1 on the right.
constexpr LayoutElement k58 = hot(58, 0.15f, 0.5f, 0.1f, 0.4f);
constexpr LayoutElement k47 = hot(47, 0.15f, 0.5f, 0.9f, 0.4f);
// The slot of spot 3, empty (236) or holding a candle (275).
constexpr LayoutElement k275 = hot(275, 0.3f, 0.4f, 0.5f, 0.5f);
constexpr LayoutElement kBg4_1_3a_3a[] = {hot(236, 0.3f, 0.4f, 0.5f, 0.5f), k58, k47};
constexpr LayoutElement kBg4_1_3a_3b[] = {k275, k58, k47};
constexpr LayoutElement kBg4_1_3a_3c[] = {k275, hot(53, 0.2f, 0.2f, 0.5f, 0.15f), k58, k47};
constexpr LayoutElement kBg4_1_3a_3c_1[] = {hot(249, 0.4f, 0.4f, 0.5f, 0.5f)};

// Spot 4 shows spot 6 at its right edge.
constexpr LayoutElement k61 = hot(61, 0.15f, 0.5f, 0.9f, 0.4f);
constexpr LayoutElement kBg4_1_3a_4a[] = {hot(234, 0.3f, 0.4f, 0.5f, 0.5f), k61};
constexpr LayoutElement kBg4_1_3a_4b[] = {hot(56, 0.3f, 0.4f, 0.5f, 0.5f), k61};
constexpr LayoutElement kBg4_1_3a_4b_1[] = {hot(250, 0.4f, 0.4f, 0.5f, 0.5f)};
// Reaches out to the left edge, so a tap through 58 of spot 3 lands on it too.
constexpr LayoutElement kBg4_1_3a_5a[] = {hot(237, 0.5f, 0.5f, 0.35f, 0.45f)};
constexpr LayoutElement kBg4_1_3a_6a[] = {hot(238, 0.3f, 0.4f, 0.5f, 0.45f)};
constexpr LayoutElement kBg4_1_3a_6b[] = {hot(278, 0.3f, 0.3f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_3a_7a[] = {hot(67, 0.4f, 0.5f, 0.5f, 0.5f)};

// The two doors of the open spot 7.
constexpr LayoutElement k63 = hot(63, 0.15f, 0.8f, 0.2f, 0.5f);
constexpr LayoutElement k64 = hot(64, 0.15f, 0.8f, 0.8f, 0.5f);
constexpr LayoutElement kBg4_1_3a_7e[] = {
    k63,
    k64,
    pic(68, "riddle2button1.png", 0.5f, 0.63f, kSocketArt, socketRule("event411button1")),
    pic(69, "riddle2button2.png", 0.5613f, 0.577f, kSocketArt, socketRule("event411button2")),
    pic(70, "riddle2button3.png", 0.446f, 0.54f, kSocketArt, socketRule("event411button3")),
    pic(71, "riddle2button4.png", 0.5f, 0.4f, kSocketArt, socketRule("event411button4")),
    pic(72, "riddle2button5.png", 0.5f, 0.57f, kSocketArt, socketRule("event411button5")),
    hot(239, 0.25f, 0.6f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_3a_7i[] = {k63, k64, hot(25, 0.35f, 0.6f, 0.5f, 0.5f),
                                          hot(74, 0.05f, 0.1f, 0.5f, 0.55f)};
constexpr LayoutElement kBg4_1_3a_7p[] = {k63, k64, hot(281, 0.3f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_3a_7q[] = {k63, k64};

constexpr LayoutElement kBg4_1_4a[] = {hot(78, 0.25f, 0.4f, 0.2f, 0.5f),
                                       hot(90, 0.25f, 0.4f, 0.5f, 0.3f),
                                       hot(91, 0.25f, 0.3f, 0.8f, 0.6f)};
constexpr LayoutElement kBg4_1_4a_1a[] = {hot(229, 0.4f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_4a_1b[] = {hot(80, 0.3f, 0.4f, 0.3f, 0.5f),
                                          hot(83, 0.3f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_1_4a_1b_1a[] = {hot(81, 0.3f, 0.35f, 0.5f, 0.5f)};
// The stand of spot 1b-2: its top (87) looked at closer, its dish holding nothing yet (84) or
// the offering (85).
constexpr LayoutElement k87 = hot(87, 0.2f, 0.25f, 0.5f, 0.8f);
constexpr LayoutElement kBg4_1_4a_1b_2a[] = {k87, hot(84, 0.3f, 0.35f, 0.5f, 0.4f)};
constexpr LayoutElement kBg4_1_4a_1b_2c[] = {k87, hot(85, 0.3f, 0.35f, 0.5f, 0.4f)};
constexpr LayoutElement kBg4_1_4a_1b_2b_1[] = {hot(248, 0.4f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_4a_1b_2c_1[] = {hot(251, 0.4f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_4a_3a[] = {hot(257, 0.1f, 0.15f, 0.3f, 0.62f),
                                          hot(93, 0.25f, 0.2f, 0.48f, 0.58f)};
constexpr LayoutElement kBg4_1_4a_3a2[] = {hot(93, 0.1f, 0.15f, 0.48f, 0.58f)};
constexpr LayoutElement kBg4_1_4a_3a_a[] = {hot(230, 0.3f, 0.3f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_4a_3a_b[] = {hot(95, 0.3f, 0.3f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_1_4a_3a_c[] = {hot(264, 0.3f, 0.3f, 0.5f, 0.5f)};

// ---- Room 2 ----

constexpr LayoutElement kBg4_2[] = {
    hot(97, 0.15f, 0.5f, 0.1f, 0.45f), hot(99, 0.2f, 0.3f, 0.3f, 0.3f),
    hot(108, 0.2f, 0.3f, 0.5f, 0.7f), hot(111, 0.2f, 0.3f, 0.7f, 0.3f),
    hot(122, 0.15f, 0.6f, 0.9f, 0.5f)};
constexpr LayoutElement kBg4_2_2a[] = {hot(100, 0.25f, 0.4f, 0.3f, 0.5f),
                                       hot(101, 0.25f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_2_2a_2a[] = {hot(102, 0.2f, 0.4f, 0.58f, 0.57f),
                                          hot(231, 0.8f, 0.2f, 0.55f, 0.59f, 19)};
constexpr LayoutElement kBg4_2_2a_2a_1[] = {
    pic(103, "riddle1button1count1.png", 0.4319f, 0.5f, kRiddle1Art, kTransparent),
    pic(104, "riddle1button2count1.png", 0.516f, 0.4965f, kRiddle1Art, kTransparent),
    pic(105, "riddle1button3count1.png", 0.604f, 0.494f, kRiddle1Art, kTransparent)};
constexpr LayoutElement kBg4_2_2a_2b[] = {hot(266, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_2_3a[] = {hot(109, 0.25f, 0.4f, 0.3f, 0.5f),
                                       hot(110, 0.25f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_2_4a[] = {hot(112, 0.2f, 0.35f, 0.2f, 0.5f),
                                       hot(113, 0.2f, 0.35f, 0.5f, 0.5f),
                                       hot(114, 0.2f, 0.35f, 0.8f, 0.5f)};
constexpr LayoutElement kBg4_2_4a_3a[] = {hot(115, 0.25f, 0.35f, 0.4f, 0.5f),
                                          hot(232, 0.2f, 0.3f, 0.75f, 0.5f)};
constexpr LayoutElement kBg4_2_4a_3a_1[] = {
    pic(116, "riddle5button1count1.png", 0.5f, 0.7f, kRiddle5Art, kTransparent),
    pic(117, "riddle5button2count1.png", 0.5f, 0.55f, kRiddle5Art, kTransparent),
    pic(118, "riddle5button3count1.png", 0.5f, 0.4015f, kRiddle5Art, kTransparent),
    pic(119, "riddle5button4count1.png", 0.5f, 0.258f, kRiddle5Art, kTransparent)};
constexpr LayoutElement kBg4_2_4a_3b[] = {hot(277, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_2_5a[] = {hot(255, 0.4f, 0.4f, 0.5f, 0.5f)};

// ---- Room 3 ----

constexpr LayoutElement kBg4_3[] = {hot(125, 0.25f, 0.4f, 0.2f, 0.45f),
                                    hot(131, 0.25f, 0.4f, 0.5f, 0.55f),
                                    hot(134, 0.25f, 0.4f, 0.8f, 0.45f)};
constexpr LayoutElement kBg4_3_1a[] = {hot(126, 0.3f, 0.4f, 0.3f, 0.5f),
                                       hot(130, 0.25f, 0.3f, 0.72f, 0.5f)};
constexpr LayoutElement kBg4_3_1a_1a[] = {hot(276, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_3_1a_1c[] = {hot(279, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_3_2a[] = {hot(132, 0.3f, 0.6f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_3_2a_1a[] = {hot(133, 0.3f, 0.35f, 0.4f, 0.5f),
                                          hot(256, 0.2f, 0.25f, 0.8f, 0.3f)};
constexpr LayoutElement kBg4_3_2b[] = {hot(282, 0.3f, 0.6f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_3_3a[] = {hot(135, 0.25f, 0.4f, 0.3f, 0.5f),
                                       hot(136, 0.25f, 0.4f, 0.7f, 0.5f)};
// The cabinet of spot 3-2: the clock above (139), its lock below (137).
constexpr LayoutElement k139 = hot(139, 0.3f, 0.5f, 0.4f, 0.55f);
constexpr LayoutElement kBg4_3_3a_2a[] = {k139, hot(137, 0.2f, 0.3f, 0.8f, 0.3f)};
constexpr LayoutElement kBg4_3_3a_2a_1a[] = {
    {.tag = 140,
     .kind = ElementKind::Picture,
     .width = kClockHandArt.w,
     .height = kClockHandArt.h,
     .x = 0.5f,
     .y = 0.51f,
     .anchorX = 0.5f,
     .anchorY = 0.08f,
     .file = "bg1-3-3a-2a-1a_item1.png",
     .firstZ = 6,
     .opacity = kOpaque},
    hot(227, 0.5f, 0.8f, 0.5f, 0.5f),
    pic(141, "riddle7decidebutton.png", 0.18f, 0.42f, kClockButtonArt, kClockButtonRule),
    pic(142, "riddle7nextbutton.png", 0.18f, 0.58f, kClockButtonArt, kClockButtonRule)};
constexpr LayoutElement kBg4_3_3a_2c[] = {k139};

// ---- Room 4 ----

// 145 leads straight into the close-up inside spot 1 (143), so it sits just above it.
constexpr LayoutElement kBg4_4[] = {
    hot(145, 0.2f, 0.2f, 0.15f, 0.6f), hot(143, 0.2f, 0.3f, 0.15f, 0.3f),
    hot(147, 0.2f, 0.4f, 0.4f, 0.45f), hot(154, 0.2f, 0.3f, 0.65f, 0.45f),
    hot(157, 0.15f, 0.5f, 0.88f, 0.45f)};
constexpr LayoutElement kBg4_4_1a[] = {hot(144, 0.3f, 0.4f, 0.4f, 0.5f),
                                       hot(253, 0.2f, 0.3f, 0.8f, 0.5f)};
constexpr LayoutElement kBg4_4_1a_1a[] = {hot(228, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_4_1a_1b[] = {hot(146, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_4_2a[] = {hot(148, 0.2f, 0.35f, 0.2f, 0.5f),
                                       hot(149, 0.2f, 0.35f, 0.5f, 0.5f),
                                       hot(152, 0.2f, 0.35f, 0.8f, 0.5f)};
constexpr LayoutElement kBg4_4_2a_2a[] = {hot(150, 0.9f, 0.24f, 0.5f, 0.46f, -14)};
constexpr LayoutElement kBg4_4_2a_2b[] = {hot(265, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_4_2a_3a[] = {hot(263, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_4_3a[] = {hot(155, 0.25f, 0.4f, 0.3f, 0.5f),
                                       hot(156, 0.25f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_4_4a[] = {hot(158, 0.25f, 0.4f, 0.3f, 0.5f),
                                       hot(159, 0.25f, 0.4f, 0.7f, 0.5f)};

// ---- Room 5 ----

// Spot 1 and spot 2 of the room and the passage to room 8 at its right edge, the same in all
// three states of the room.
constexpr LayoutElement k160 = hot(160, 0.25f, 0.4f, 0.3f, 0.5f);
constexpr LayoutElement k170 = hot(170, 0.25f, 0.4f, 0.65f, 0.5f);
constexpr LayoutElement k212 = hot(212, 0.12f, 0.6f, 0.92f, 0.5f);
constexpr LayoutElement kBg4_5a[] = {k160, k170, k212};
constexpr LayoutElement kBg4_5f[] = {hot(178, 0.25f, 0.4f, 0.3f, 0.5f), k170, k212};
// The chalice, until it is taken.
constexpr LayoutElement kBg4_5z[] = {hot(260, 0.2f, 0.2f, 0.45f, 0.15f), k160, k170, k212};
constexpr LayoutElement kBg4_5a_1a[] = {hot(242, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_5a_1b[] = {
    pic(162, "riddle4button1.png", 0.5f, 0.79f, kRiddle4Art, kTransparent),
    pic(163, "riddle4button2.png", 0.386f, 0.556f, kRiddle4Art, kTransparent),
    pic(164, "riddle4button3.png", 0.619f, 0.56f, kRiddle4Art, kTransparent),
    pic(165, "riddle4button4.png", 0.3875f, 0.296f, kRiddle4Art, kTransparent),
    pic(166, "riddle4button5.png", 0.62f, 0.294f, kRiddle4Art, kTransparent)};
constexpr LayoutElement kBg4_5a_1c[] = {hot(273, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_5a_1d[] = {hot(169, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_5a_1d_1[] = {hot(247, 0.4f, 0.4f, 0.5f, 0.5f)};
// The niche of spot 2; its slot (177) lies over it, so opening the niche and taking what it
// holds can be one tap.
constexpr LayoutElement k171 = hot(171, 0.25f, 0.4f, 0.35f, 0.5f);
constexpr LayoutElement kBg4_5a_2a[] = {k171, hot(172, 0.25f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_5a_2b[] = {hot(124, 0.12f, 0.6f, 0.9f, 0.5f), k171};
constexpr LayoutElement kBg4_5a_2a_1a[] = {hot(245, 0.3f, 0.35f, 0.45f, 0.5f)};
constexpr LayoutElement kBg4_5a_2a_1b[] = {hot(177, 0.3f, 0.35f, 0.45f, 0.5f)};
constexpr LayoutElement kBg4_5a_2a_2a[] = {hot(269, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_5f_1a[] = {hot(179, 0.25f, 0.4f, 0.3f, 0.5f),
                                        hot(180, 0.25f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_5f_1a_1a[] = {hot(261, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement k187 = hot(187, 0.1f, 0.4f, 0.27f, 0.4f);
constexpr LayoutElement kBg4_5f_1a_2a[] = {
    pic(181, "riddle6button1count1.png", 0.3695f, 0.795f, kRiddle6Art, kTransparent),
    pic(182, "riddle6button2count1.png", 0.423f, 0.795f, kRiddle6Art, kTransparent),
    pic(183, "riddle6button3count1.png", 0.473f, 0.795f, kRiddle6Art, kTransparent),
    pic(184, "riddle6button4count1.png", 0.526f, 0.795f, kRiddle6Art, kTransparent),
    pic(185, "riddle6button5count1.png", 0.579f, 0.795f, kRiddle6Art, kTransparent),
    pic(186, "riddle6button6count1.png", 0.6305f, 0.795f, kRiddle6Art, kTransparent),
    k187};
constexpr LayoutElement kBg4_5f_1a_2a1[] = {k187};
constexpr LayoutElement kBg4_5f_1a_2b[] = {hot(280, 0.3f, 0.35f, 0.5f, 0.5f)};

// ---- Room 6 ----

constexpr LayoutElement kBg4_6[] = {hot(190, 0.25f, 0.4f, 0.3f, 0.5f),
                                    hot(191, 0.25f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_6_1a[] = {hot(267, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_6_2a[] = {
    pic(192, "riddle3button1count1.png", 0.2905f, 0.53f, kRiddle3Art, kTransparent),
    pic(193, "riddle3button2count1.png", 0.3945f, 0.53f, kRiddle3Art, kTransparent),
    pic(194, "riddle3button3count1.png", 0.499f, 0.53f, kRiddle3Art, kTransparent),
    pic(195, "riddle3button4count1.png", 0.6035f, 0.53f, kRiddle3Art, kTransparent),
    pic(196, "riddle3button5count1.png", 0.7068f, 0.53f, kRiddle3Art, kTransparent),
    hot(244, 0.8f, 0.8f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_6_2d[] = {hot(198, 0.4f, 0.45f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_6_2f_1[] = {hot(274, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_6_2f_2[] = {hot(262, 0.3f, 0.35f, 0.5f, 0.5f)};

// ---- Room 7 ----

constexpr LayoutElement kBg4_7[] = {hot(200, 0.25f, 0.4f, 0.2f, 0.5f),
                                    hot(204, 0.25f, 0.4f, 0.5f, 0.5f),
                                    hot(210, 0.25f, 0.4f, 0.8f, 0.5f)};
constexpr LayoutElement kBg4_7_1a[] = {hot(201, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_7_1a_1[] = {hot(202, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_7_1b[] = {hot(271, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_7_2a[] = {hot(243, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_7_2b[] = {hot(207, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_7_2c[] = {hot(208, 0.3f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement k209 = hot(209, 0.25f, 0.35f, 0.3f, 0.5f);
constexpr LayoutElement kBg4_7_2d[] = {k209, hot(272, 0.25f, 0.35f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_7_2e[] = {k209};
constexpr LayoutElement kBg4_7_2e_1[] = {hot(246, 0.4f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_7_3a[] = {hot(268, 0.3f, 0.35f, 0.5f, 0.5f)};

// ---- Room 8 ----

constexpr LayoutElement kBg4_8[] = {hot(211, 0.25f, 0.4f, 0.3f, 0.5f),
                                    hot(205, 0.2f, 0.5f, 0.75f, 0.5f)};
constexpr LayoutElement kBg4_8_1a[] = {hot(213, 0.25f, 0.4f, 0.3f, 0.5f),
                                       hot(216, 0.25f, 0.4f, 0.7f, 0.5f)};
constexpr LayoutElement kBg4_8_1a_1a[] = {hot(270, 0.3f, 0.35f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_8_1a_1b[] = {hot(214, 0.3f, 0.35f, 0.5f, 0.5f)};
// The stand of spot 1a-2, as the one of room 1: its top (217) and its dish (218, 219).
constexpr LayoutElement k217 = hot(217, 0.2f, 0.25f, 0.5f, 0.8f);
constexpr LayoutElement kBg4_8_1a_2a[] = {k217, hot(218, 0.3f, 0.35f, 0.5f, 0.4f)};
constexpr LayoutElement kBg4_8_1a_2c[] = {k217, hot(219, 0.3f, 0.35f, 0.5f, 0.4f)};
constexpr LayoutElement kBg4_8_1a_2b_1[] = {hot(240, 0.4f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_8_1a_2b_2[] = {hot(252, 0.4f, 0.4f, 0.5f, 0.5f)};
constexpr LayoutElement kBg4_8_2a[] = {hot(241, 0.3f, 0.35f, 0.5f, 0.5f)};

constexpr std::span<const LayoutElement> kEmpty{};

// One row per view, in the order of the rooms' lists. Views of one family share one layout.
constexpr ViewRow kViews[] = {
    // Room 1
    {"bg4-1.png", "makeRiddleBg4_1", "makeNonRiddleBg4_1", kBg4_1},
    {"bg4-1g.png", "makeRiddleBg4_1g", "makeNonRiddleBg4_1g", kBg4_1g},
    {"bg4-1z.png", "makeRiddleBg4_1z", "makeNonRiddleBg4_1z", kBg4_1},
    {"bg4-1-1a.png", "makeRiddleBg4_1_1a", "makeNonRiddleBg4_1_1a", kEmpty},
    {"bg4-1-2a.png", "makeRiddleBg4_1_2a", "makeNonRiddleBg4_1_2a", kBg4_1_2a},
    {"bg4-1-2a-1a.png", "makeRiddleBg4_1_2a_1a", "makeNonRiddleBg4_1_2a_1a", kBg4_1_2a_1a},
    {"bg4-1-2a-1a-1a.png", "makeRiddleBg4_1_2a_1a_1a", "makeNonRiddleBg4_1_2a_1a_1a",
     kBg4_1_2a_1a_1a},
    {"bg4-1-2a-1a-1b.png", "makeRiddleBg4_1_2a_1a_1b", "makeNonRiddleBg4_1_2a_1a_1b",
     kBg4_1_2a_1a_1b},
    {"bg4-1-2a-1a-2a.png", "makeRiddleBg4_1_2a_1a_2a", "makeNonRiddleBg4_1_2a_1a_2a", kOrganKeys},
    {"bg4-1-2a-2a.png", "makeRiddleBg4_1_2a_2a", "makeNonRiddleBg4_1_2a_2a", kBg4_1_2a_2a},
    {"bg4-1-2a-2e.png", "makeRiddleBg4_1_2a_2e", "makeNonRiddleBg4_1_2a_2e", kBg4_1_2a_2e},
    {"bg4-1-3a.png", "makeRiddleBg4_1_3a", "makeNonRiddleBg4_1_3a", kBg4_1_3a},
    {"bg4-1-3a2.png", "makeRiddleBg4_1_3a2", "makeNonRiddleBg4_1_3a2", kBg4_1_3a},
    {"bg4-1-3b.png", "makeRiddleBg4_1_3b", "makeNonRiddleBg4_1_3b", kBg4_1_3a},
    {"bg4-1-3b2.png", "makeRiddleBg4_1_3b2", "makeNonRiddleBg4_1_3b2", kBg4_1_3a},
    {"bg4-1-3a-1a.png", "makeRiddleBg4_1_3a_1a", "makeNonRiddleBg4_1_3a_1a", kBg4_1_3a_1a},
    {"bg4-1-3a-2a.png", "makeRiddleBg4_1_3a_2a", "makeNonRiddleBg4_1_3a_2a", kBg4_1_3a_2a},
    {"bg4-1-3a-2b.png", "makeRiddleBg4_1_3a_2b", "makeNonRiddleBg4_1_3a_2b", kEmpty},
    {"bg4-1-3a-3a.png", "makeRiddleBg4_1_3a_3a", "makeNonRiddleBg4_1_3a_3a", kBg4_1_3a_3a},
    {"bg4-1-3a-3b.png", "makeRiddleBg4_1_3a_3b", "makeNonRiddleBg4_1_3a_3b", kBg4_1_3a_3b},
    {"bg4-1-3a-3c.png", "makeRiddleBg4_1_3a_3c", "makeNonRiddleBg4_1_3a_3c", kBg4_1_3a_3c},
    {"bg4-1-3a-3c-1.png", "makeRiddleBg4_1_3a_3c_1", "makeNonRiddleBg4_1_3a_3c_1", kBg4_1_3a_3c_1},
    {"bg4-1-3a-3c-2.png", "makeRiddleBg4_1_3a_3c_2", "makeNonRiddleBg4_1_3a_3c_2", kEmpty},
    {"bg4-1-3a-3c-3.png", "makeRiddleBg4_1_3a_3c_3", "makeNonRiddleBg4_1_3a_3c_3", kEmpty},
    {"bg4-1-3a-4a.png", "makeRiddleBg4_1_3a_4a", "makeNonRiddleBg4_1_3a_4a", kBg4_1_3a_4a},
    {"bg4-1-3a-4b.png", "makeRiddleBg4_1_3a_4b", "makeNonRiddleBg4_1_3a_4b", kBg4_1_3a_4b},
    {"bg4-1-3a-4b-1.png", "makeRiddleBg4_1_3a_4b_1", "makeNonRiddleBg4_1_3a_4b_1", kBg4_1_3a_4b_1},
    {"bg4-1-3a-4b-2.png", "makeRiddleBg4_1_3a_4b_2", "makeNonRiddleBg4_1_3a_4b_2", kEmpty},
    {"bg4-1-3a-4b-3.png", "makeRiddleBg4_1_3a_4b_3", "makeNonRiddleBg4_1_3a_4b_3", kEmpty},
    {"bg4-1-3a-5a.png", "makeRiddleBg4_1_3a_5a", "makeNonRiddleBg4_1_3a_5a", kBg4_1_3a_5a},
    {"bg4-1-3a-5b.png", "makeRiddleBg4_1_3a_5b", "makeNonRiddleBg4_1_3a_5b", kEmpty},
    {"bg4-1-3a-6a.png", "makeRiddleBg4_1_3a_6a", "makeNonRiddleBg4_1_3a_6a", kBg4_1_3a_6a},
    {"bg4-1-3a-6b.png", "makeRiddleBg4_1_3a_6b", "makeNonRiddleBg4_1_3a_6b", kBg4_1_3a_6b},
    {"bg4-1-3a-6c.png", "makeRiddleBg4_1_3a_6c", "makeNonRiddleBg4_1_3a_6c", kEmpty},
    {"bg4-1-3a-7a.png", "makeRiddleBg4_1_3a_7a", "makeNonRiddleBg4_1_3a_7a", kBg4_1_3a_7a},
    {"bg4-1-3a-7b.png", "makeRiddleBg4_1_3a_7b", "makeNonRiddleBg4_1_3a_7b", kBg4_1_3a_7a},
    {"bg4-1-3a-7c.png", "makeRiddleBg4_1_3a_7c", "makeNonRiddleBg4_1_3a_7c", kBg4_1_3a_7a},
    {"bg4-1-3a-7d.png", "makeRiddleBg4_1_3a_7d", "makeNonRiddleBg4_1_3a_7d", kBg4_1_3a_7a},
    {"bg4-1-3a-7e.png", "makeRiddleBg4_1_3a_7e", "makeNonRiddleBg4_1_3a_7e", kBg4_1_3a_7e},
    {"bg4-1-3a-7i.png", "makeRiddleBg4_1_3a_7i", "makeNonRiddleBg4_1_3a_7i", kBg4_1_3a_7i},
    {"bg4-1-3a-7p.png", "makeRiddleBg4_1_3a_7p", "makeNonRiddleBg4_1_3a_7p", kBg4_1_3a_7p},
    {"bg4-1-3a-7q.png", "makeRiddleBg4_1_3a_7q", "makeNonRiddleBg4_1_3a_7q", kBg4_1_3a_7q},
    {"bg4-1-4a.png", "makeRiddleBg4_1_4a", "makeNonRiddleBg4_1_4a", kBg4_1_4a},
    {"bg4-1-4a2.png", "makeRiddleBg4_1_4a2", "makeNonRiddleBg4_1_4a2", kBg4_1_4a},
    {"bg4-1-4a-1a.png", "makeRiddleBg4_1_4a_1a", "makeNonRiddleBg4_1_4a_1a", kBg4_1_4a_1a},
    {"bg4-1-4a-1b.png", "makeRiddleBg4_1_4a_1b", "makeNonRiddleBg4_1_4a_1b", kBg4_1_4a_1b},
    {"bg4-1-4a-1b-1a.png", "makeRiddleBg4_1_4a_1b_1a", "makeNonRiddleBg4_1_4a_1b_1a",
     kBg4_1_4a_1b_1a},
    {"bg4-1-4a-1b-1b.png", "makeRiddleBg4_1_4a_1b_1b", "makeNonRiddleBg4_1_4a_1b_1b",
     kBg4_1_4a_1b_1a},
    {"bg4-1-4a-1b-1c.png", "makeRiddleBg4_1_4a_1b_1c", "makeNonRiddleBg4_1_4a_1b_1c",
     kBg4_1_4a_1b_1a},
    {"bg4-1-4a-1b-2a.png", "makeRiddleBg4_1_4a_1b_2a", "makeNonRiddleBg4_1_4a_1b_2a",
     kBg4_1_4a_1b_2a},
    {"bg4-1-4a-1b-2a-1.png", "makeRiddleBg4_1_4a_1b_2a_1", "makeNonRiddleBg4_1_4a_1b_2a_1", kEmpty},
    {"bg4-1-4a-1b-2b.png", "makeRiddleBg4_1_4a_1b_2b", "makeNonRiddleBg4_1_4a_1b_2b",
     kBg4_1_4a_1b_2a},
    {"bg4-1-4a-1b-2b-1.png", "makeRiddleBg4_1_4a_1b_2b_1", "makeNonRiddleBg4_1_4a_1b_2b_1",
     kBg4_1_4a_1b_2b_1},
    {"bg4-1-4a-1b-2c.png", "makeRiddleBg4_1_4a_1b_2c", "makeNonRiddleBg4_1_4a_1b_2c",
     kBg4_1_4a_1b_2c},
    {"bg4-1-4a-1b-2c-1.png", "makeRiddleBg4_1_4a_1b_2c_1", "makeNonRiddleBg4_1_4a_1b_2c_1",
     kBg4_1_4a_1b_2c_1},
    {"bg4-1-4a-2a.png", "makeRiddleBg4_1_4a_2a", "makeNonRiddleBg4_1_4a_2a", kEmpty},
    {"bg4-1-4a-3a.png", "makeRiddleBg4_1_4a_3a", "makeNonRiddleBg4_1_4a_3a", kBg4_1_4a_3a},
    {"bg4-1-4a-3a2.png", "makeRiddleBg4_1_4a_3a2", "makeNonRiddleBg4_1_4a_3a2", kBg4_1_4a_3a2},
    {"bg4-1-4a-3a-a.png", "makeRiddleBg4_1_4a_3a_a", "makeNonRiddleBg4_1_4a_3a_a", kBg4_1_4a_3a_a},
    {"bg4-1-4a-3a-b.png", "makeRiddleBg4_1_4a_3a_b", "makeNonRiddleBg4_1_4a_3a_b", kBg4_1_4a_3a_b},
    {"bg4-1-4a-3a-c.png", "makeRiddleBg4_1_4a_3a_c", "makeNonRiddleBg4_1_4a_3a_c", kBg4_1_4a_3a_c},
    {"bg4-1-4a-3a-d.png", "makeRiddleBg4_1_4a_3a_d", "makeNonRiddleBg4_1_4a_3a_d", kEmpty},
    // Room 2
    {"bg4-2.png", "makeRiddleBg4_2", "makeNonRiddleBg4_2", kBg4_2},
    {"bg4-2-1b.png", "makeRiddleBg4_2_1b", "makeNonRiddleBg4_2_1b", kEmpty},
    {"bg4-2-2a.png", "makeRiddleBg4_2_2a", "makeNonRiddleBg4_2_2a", kBg4_2_2a},
    {"bg4-2-2a-1a.png", "makeRiddleBg4_2_2a_1a", "makeNonRiddleBg4_2_2a_1a", kEmpty},
    {"bg4-2-2a-2a.png", "makeRiddleBg4_2_2a_2a", "makeNonRiddleBg4_2_2a_2a", kBg4_2_2a_2a},
    {"bg4-2-2a-2a-1.png", "makeRiddleBg4_2_2a_2a_1", "makeNonRiddleBg4_2_2a_2a_1", kBg4_2_2a_2a_1},
    {"bg4-2-2a-2b.png", "makeRiddleBg4_2_2a_2b", "makeNonRiddleBg4_2_2a_2b", kBg4_2_2a_2b},
    {"bg4-2-2a-2c.png", "makeRiddleBg4_2_2a_2c", "makeNonRiddleBg4_2_2a_2c", kEmpty},
    {"bg4-2-3a.png", "makeRiddleBg4_2_3a", "makeNonRiddleBg4_2_3a", kBg4_2_3a},
    {"bg4-2-3a-1a.png", "makeRiddleBg4_2_3a_1a", "makeNonRiddleBg4_2_3a_1a", kEmpty},
    {"bg4-2-3a-2a.png", "makeRiddleBg4_2_3a_2a", "makeNonRiddleBg4_2_3a_2a", kEmpty},
    {"bg4-2-4a.png", "makeRiddleBg4_2_4a", "makeNonRiddleBg4_2_4a", kBg4_2_4a},
    {"bg4-2-4a-1a.png", "makeRiddleBg4_2_4a_1a", "makeNonRiddleBg4_2_4a_1a", kEmpty},
    {"bg4-2-4a-2a.png", "makeRiddleBg4_2_4a_2a", "makeNonRiddleBg4_2_4a_2a", kEmpty},
    {"bg4-2-4a-3a.png", "makeRiddleBg4_2_4a_3a", "makeNonRiddleBg4_2_4a_3a", kBg4_2_4a_3a},
    {"bg4-2-4a-3a-1.png", "makeRiddleBg4_2_4a_3a_1", "makeNonRiddleBg4_2_4a_3a_1", kBg4_2_4a_3a_1},
    {"bg4-2-4a-3b.png", "makeRiddleBg4_2_4a_3b", "makeNonRiddleBg4_2_4a_3b", kBg4_2_4a_3b},
    {"bg4-2-4a-3c.png", "makeRiddleBg4_2_4a_3c", "makeNonRiddleBg4_2_4a_3c", kEmpty},
    {"bg4-2-5a.png", "makeRiddleBg4_2_5a", "makeNonRiddleBg4_2_5a", kBg4_2_5a},
    // Room 3
    {"bg4-3.png", "makeRiddleBg4_3", "makeNonRiddleBg4_3", kBg4_3},
    {"bg4-3-1a.png", "makeRiddleBg4_3_1a", "makeNonRiddleBg4_3_1a", kBg4_3_1a},
    {"bg4-3-1a-1a.png", "makeRiddleBg4_3_1a_1a", "makeNonRiddleBg4_3_1a_1a", kBg4_3_1a_1a},
    {"bg4-3-1a-1b.png", "makeRiddleBg4_3_1a_1b", "makeNonRiddleBg4_3_1a_1b", kBg4_3_1a_1a},
    {"bg4-3-1a-1c.png", "makeRiddleBg4_3_1a_1c", "makeNonRiddleBg4_3_1a_1c", kBg4_3_1a_1c},
    {"bg4-3-1a-1d.png", "makeRiddleBg4_3_1a_1d", "makeNonRiddleBg4_3_1a_1d", kEmpty},
    {"bg4-3-1a-2a.png", "makeRiddleBg4_3_1a_2a", "makeNonRiddleBg4_3_1a_2a", kEmpty},
    {"bg4-3-2a.png", "makeRiddleBg4_3_2a", "makeNonRiddleBg4_3_2a", kBg4_3_2a},
    {"bg4-3-2a-1a.png", "makeRiddleBg4_3_2a_1a", "makeNonRiddleBg4_3_2a_1a", kBg4_3_2a_1a},
    {"bg4-3-2b.png", "makeRiddleBg4_3_2b", "makeNonRiddleBg4_3_2b", kBg4_3_2b},
    {"bg4-3-3a.png", "makeRiddleBg4_3_3a", "makeNonRiddleBg4_3_3a", kBg4_3_3a},
    {"bg4-3-3a-1a.png", "makeRiddleBg4_3_3a_1a", "makeNonRiddleBg4_3_3a_1a", kEmpty},
    {"bg4-3-3a-2a.png", "makeRiddleBg4_3_3a_2a", "makeNonRiddleBg4_3_3a_2a", kBg4_3_3a_2a},
    {"bg4-3-3a-2a-1a.png", "makeRiddleBg4_3_3a_2a_1a", "makeNonRiddleBg4_3_3a_2a_1a",
     kBg4_3_3a_2a_1a},
    {"bg4-3-3a-2b.png", "makeRiddleBg4_3_3a_2b", "makeNonRiddleBg4_3_3a_2b", kBg4_3_3a_2a},
    {"bg4-3-3a-2c.png", "makeRiddleBg4_3_3a_2c", "makeNonRiddleBg4_3_3a_2c", kBg4_3_3a_2c},
    // Room 4
    {"bg4-4.png", "makeRiddleBg4_4", "makeNonRiddleBg4_4", kBg4_4},
    {"bg4-4-1a.png", "makeRiddleBg4_4_1a", "makeNonRiddleBg4_4_1a", kBg4_4_1a},
    {"bg4-4-1a-1a.png", "makeRiddleBg4_4_1a_1a", "makeNonRiddleBg4_4_1a_1a", kBg4_4_1a_1a},
    {"bg4-4-1a-1b.png", "makeRiddleBg4_4_1a_1b", "makeNonRiddleBg4_4_1a_1b", kBg4_4_1a_1b},
    {"bg4-4-2a.png", "makeRiddleBg4_4_2a", "makeNonRiddleBg4_4_2a", kBg4_4_2a},
    {"bg4-4-2a-1a.png", "makeRiddleBg4_4_2a_1a", "makeNonRiddleBg4_4_2a_1a", kEmpty},
    {"bg4-4-2a-2a.png", "makeRiddleBg4_4_2a_2a", "makeNonRiddleBg4_4_2a_2a", kBg4_4_2a_2a},
    {"bg4-4-2a-2b.png", "makeRiddleBg4_4_2a_2b", "makeNonRiddleBg4_4_2a_2b", kBg4_4_2a_2b},
    {"bg4-4-2a-2c.png", "makeRiddleBg4_4_2a_2c", "makeNonRiddleBg4_4_2a_2c", kEmpty},
    {"bg4-4-2a-3a.png", "makeRiddleBg4_4_2a_3a", "makeNonRiddleBg4_4_2a_3a", kBg4_4_2a_3a},
    {"bg4-4-2a-3d.png", "makeRiddleBg4_4_2a_3d", "makeNonRiddleBg4_4_2a_3d", kEmpty},
    {"bg4-4-3a.png", "makeRiddleBg4_4_3a", "makeNonRiddleBg4_4_3a", kBg4_4_3a},
    {"bg4-4-3a-1a.png", "makeRiddleBg4_4_3a_1a", "makeNonRiddleBg4_4_3a_1a", kEmpty},
    {"bg4-4-3a-2a.png", "makeRiddleBg4_4_3a_2a", "makeNonRiddleBg4_4_3a_2a", kEmpty},
    {"bg4-4-4a.png", "makeRiddleBg4_4_4a", "makeNonRiddleBg4_4_4a", kBg4_4_4a},
    {"bg4-4-4a-1a.png", "makeRiddleBg4_4_4a_1a", "makeNonRiddleBg4_4_4a_1a", kEmpty},
    {"bg4-4-4a-2a.png", "makeRiddleBg4_4_4a_2a", "makeNonRiddleBg4_4_4a_2a", kEmpty},
    // Room 5
    {"bg4-5a.png", "makeRiddleBg4_5a", "makeNonRiddleBg4_5a", kBg4_5a},
    {"bg4-5f.png", "makeRiddleBg4_5f", "makeNonRiddleBg4_5f", kBg4_5f},
    {"bg4-5z.png", "makeRiddleBg4_5z", "makeNonRiddleBg4_5z", kBg4_5z},
    {"bg4-5a-1a.png", "makeRiddleBg4_5a_1a", "makeNonRiddleBg4_5a_1a", kBg4_5a_1a},
    {"bg4-5a-1b.png", "makeRiddleBg4_5a_1b", "makeNonRiddleBg4_5a_1b", kBg4_5a_1b},
    {"bg4-5a-1c.png", "makeRiddleBg4_5a_1c", "makeNonRiddleBg4_5a_1c", kBg4_5a_1c},
    {"bg4-5a-1d.png", "makeRiddleBg4_5a_1d", "makeNonRiddleBg4_5a_1d", kBg4_5a_1d},
    {"bg4-5a-1d-1.png", "makeRiddleBg4_5a_1d_1", "makeNonRiddleBg4_5a_1d_1", kBg4_5a_1d_1},
    {"bg4-5a-2a.png", "makeRiddleBg4_5a_2a", "makeNonRiddleBg4_5a_2a", kBg4_5a_2a},
    {"bg4-5a-2a-1a.png", "makeRiddleBg4_5a_2a_1a", "makeNonRiddleBg4_5a_2a_1a", kBg4_5a_2a_1a},
    {"bg4-5a-2a-1b.png", "makeRiddleBg4_5a_2a_1b", "makeNonRiddleBg4_5a_2a_1b", kBg4_5a_2a_1b},
    {"bg4-5a-2a-1c.png", "makeRiddleBg4_5a_2a_1c", "makeNonRiddleBg4_5a_2a_1c", kBg4_5a_2a_1b},
    {"bg4-5a-2a-2a.png", "makeRiddleBg4_5a_2a_2a", "makeNonRiddleBg4_5a_2a_2a", kBg4_5a_2a_2a},
    {"bg4-5a-2a-2b.png", "makeRiddleBg4_5a_2a_2b", "makeNonRiddleBg4_5a_2a_2b", kEmpty},
    {"bg4-5a-2b.png", "makeRiddleBg4_5a_2b", "makeNonRiddleBg4_5a_2b", kBg4_5a_2b},
    {"bg4-5f-1a.png", "makeRiddleBg4_5f_1a", "makeNonRiddleBg4_5f_1a", kBg4_5f_1a},
    {"bg4-5f-1a-1a.png", "makeRiddleBg4_5f_1a_1a", "makeNonRiddleBg4_5f_1a_1a", kBg4_5f_1a_1a},
    {"bg4-5f-1a-2a.png", "makeRiddleBg4_5f_1a_2a", "makeNonRiddleBg4_5f_1a_2a", kBg4_5f_1a_2a},
    {"bg4-5f-1a-2a1.png", "makeRiddleBg4_5f_1a_2a1", "makeNonRiddleBg4_5f_1a_2a1", kBg4_5f_1a_2a1},
    {"bg4-5f-1a-2b.png", "makeRiddleBg4_5f_1a_2b", "makeNonRiddleBg4_5f_1a_2b", kBg4_5f_1a_2b},
    {"bg4-5f-1a-2c.png", "makeRiddleBg4_5f_1a_2c", "makeNonRiddleBg4_5f_1a_2c", kEmpty},
    {"bg4-5f-2a.png", "makeRiddleBg4_5f_2a", "makeNonRiddleBg4_5f_2a", kEmpty},
    // Room 6
    {"bg4-6.png", "makeRiddleBg4_6", "makeNonRiddleBg4_6", kBg4_6},
    {"bg4-6-1a.png", "makeRiddleBg4_6_1a", "makeNonRiddleBg4_6_1a", kBg4_6_1a},
    {"bg4-6-1b.png", "makeRiddleBg4_6_1b", "makeNonRiddleBg4_6_1b", kEmpty},
    {"bg4-6-2a.png", "makeRiddleBg4_6_2a", "makeNonRiddleBg4_6_2a", kBg4_6_2a},
    {"bg4-6-2d.png", "makeRiddleBg4_6_2d", "makeNonRiddleBg4_6_2d", kBg4_6_2d},
    {"bg4-6-2f-1.png", "makeRiddleBg4_6_2f_1", "makeNonRiddleBg4_6_2f_1", kBg4_6_2f_1},
    {"bg4-6-2f-2.png", "makeRiddleBg4_6_2f_2", "makeNonRiddleBg4_6_2f_2", kBg4_6_2f_2},
    {"bg4-6-2f-3.png", "makeRiddleBg4_6_2f_3", "makeNonRiddleBg4_6_2f_3", kEmpty},
    // Room 7
    {"bg4-7.png", "makeRiddleBg4_7", "makeNonRiddleBg4_7", kBg4_7},
    {"bg4-7-1a.png", "makeRiddleBg4_7_1a", "makeNonRiddleBg4_7_1a", kBg4_7_1a},
    {"bg4-7-1a-1.png", "makeRiddleBg4_7_1a_1", "makeNonRiddleBg4_7_1a_1", kBg4_7_1a_1},
    {"bg4-7-1b.png", "makeRiddleBg4_7_1b", "makeNonRiddleBg4_7_1b", kBg4_7_1b},
    {"bg4-7-1c.png", "makeRiddleBg4_7_1c", "makeNonRiddleBg4_7_1c", kEmpty},
    {"bg4-7-2a.png", "makeRiddleBg4_7_2a", "makeNonRiddleBg4_7_2a", kBg4_7_2a},
    {"bg4-7-2b.png", "makeRiddleBg4_7_2b", "makeNonRiddleBg4_7_2b", kBg4_7_2b},
    {"bg4-7-2c.png", "makeRiddleBg4_7_2c", "makeNonRiddleBg4_7_2c", kBg4_7_2c},
    {"bg4-7-2d.png", "makeRiddleBg4_7_2d", "makeNonRiddleBg4_7_2d", kBg4_7_2d},
    {"bg4-7-2e.png", "makeRiddleBg4_7_2e", "makeNonRiddleBg4_7_2e", kBg4_7_2e},
    {"bg4-7-2e-1.png", "makeRiddleBg4_7_2e_1", "makeNonRiddleBg4_7_2e_1", kBg4_7_2e_1},
    {"bg4-7-3a.png", "makeRiddleBg4_7_3a", "makeNonRiddleBg4_7_3a", kBg4_7_3a},
    {"bg4-7-3b.png", "makeRiddleBg4_7_3b", "makeNonRiddleBg4_7_3b", kEmpty},
    // Room 8
    {"bg4-8.png", "makeRiddleBg4_8", "makeNonRiddleBg4_8", kBg4_8},
    {"bg4-8-1a.png", "makeRiddleBg4_8_1a", "makeNonRiddleBg4_8_1a", kBg4_8_1a},
    {"bg4-8-1a-1a.png", "makeRiddleBg4_8_1a_1a", "makeNonRiddleBg4_8_1a_1a", kBg4_8_1a_1a},
    {"bg4-8-1a-1b.png", "makeRiddleBg4_8_1a_1b", "makeNonRiddleBg4_8_1a_1b", kBg4_8_1a_1b},
    {"bg4-8-1a-1c.png", "makeRiddleBg4_8_1a_1c", "makeNonRiddleBg4_8_1a_1c", kBg4_8_1a_1b},
    {"bg4-8-1a-1d.png", "makeRiddleBg4_8_1a_1d", "makeNonRiddleBg4_8_1a_1d", kBg4_8_1a_1b},
    {"bg4-8-1a-2a.png", "makeRiddleBg4_8_1a_2a", "makeNonRiddleBg4_8_1a_2a", kBg4_8_1a_2a},
    {"bg4-8-1a-2a-1.png", "makeRiddleBg4_8_1a_2a_1", "makeNonRiddleBg4_8_1a_2a_1", kEmpty},
    {"bg4-8-1a-2b.png", "makeRiddleBg4_8_1a_2b", "makeNonRiddleBg4_8_1a_2b", kBg4_8_1a_2a},
    {"bg4-8-1a-2b-1.png", "makeRiddleBg4_8_1a_2b_1", "makeNonRiddleBg4_8_1a_2b_1", kBg4_8_1a_2b_1},
    {"bg4-8-1a-2b-2.png", "makeRiddleBg4_8_1a_2b_2", "makeNonRiddleBg4_8_1a_2b_2", kBg4_8_1a_2b_2},
    {"bg4-8-1a-2c.png", "makeRiddleBg4_8_1a_2c", "makeNonRiddleBg4_8_1a_2c", kBg4_8_1a_2c},
    {"bg4-8-2a.png", "makeRiddleBg4_8_2a", "makeNonRiddleBg4_8_2a", kBg4_8_2a},
    {"bg4-8-2b.png", "makeRiddleBg4_8_2b", "makeNonRiddleBg4_8_2b", kEmpty},
};

}  // namespace

std::span<const ViewRow> allViews() {
    return kViews;
}

const ViewRow* findView(std::string_view name) {
    for (const ViewRow& v : kViews) {
        if (name == v.name) return &v;
    }
    return nullptr;
}

std::span<const LayoutElement> layoutOf(std::string_view name) {
    const ViewRow* v = findView(name);
    return v ? v->layout : std::span<const LayoutElement>{};
}

std::optional<LayoutCall> findLayoutOperation(std::string_view operation) {
    for (const ViewRow& v : kViews) {
        if (operation == v.makeRiddle) return LayoutCall{&v, true};
        if (operation == v.makeNonRiddle) return LayoutCall{&v, false};
    }
    return std::nullopt;
}

std::uint8_t elementOpacity(const LayoutElement& element, const FlagReader& flag,
                            const IntReader& number) {
    if (element.kind == ElementKind::Hotspot) return 0;
    const OpacityRule& rule = element.opacity;
    if (!rule.flag) return rule.fixed;
    bool shown = flag(rule.flag, rule.flagDefault) == rule.shownWhen;
    if (shown && rule.intKey) shown = number(rule.intKey, rule.intDefault) == rule.intEquals;
    return shown ? 255 : 0;
}

pf::Rect hotspotTextureRect(const LayoutElement& element) {
    return {0, 0, kViewWidth * element.width, kViewHeight * element.height};
}

pf::Rect elementBounds(const LayoutElement& element) {
    const float w = kViewWidth * element.width;
    const float h = kViewHeight * element.height;
    const float px = kViewWidth * element.x;
    const float py = kViewHeight * element.y;
    // Clockwise rotation about the anchor, y up.
    const float rad = element.rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (float cx : {0.0f, w}) {
        for (float cy : {0.0f, h}) {
            const float lx = cx - element.anchorX * w;
            const float ly = cy - element.anchorY * h;
            const float x = px + lx * c + ly * s;
            const float y = py - lx * s + ly * c;
            if (first) {
                minX = maxX = x;
                minY = maxY = y;
                first = false;
            } else {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

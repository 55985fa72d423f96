// The page structure of every passage: who speaks, which portrait and pictures show, the music
// cues and notifications, page by page. The passage file must match it; its texts are free.
#include <algorithm>
#include <array>

#include "game/narrative/passages.h"

namespace narrative {

namespace {

// readPassages treats this list as the full set: a number outside it is a fault, and so is each
// one the file leaves out. The gaps are 411, 417, 439 and 459. Adding a number means raising the
// array size as well; a size larger than the list would fill up with zeros, and 0 would then be
// reported as missing.
constexpr std::array<int, 56> kNumbers = {
    401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 412, 413, 414, 415, 416, 418, 419, 420, 421,
    422, 423, 424, 425, 426, 427, 428, 429, 430, 431, 432, 433, 434, 435, 436, 437, 438, 440, 441,
    442, 443, 444, 445, 446, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 457, 458, 460};

// Page shorthands.
constexpr std::string_view kNarration = "";
// This is not the same as a page that names no portrait. It blanks the picture, while the other
// leaves the last one standing, and compareShape tells the two apart.
constexpr std::string_view kToumeiPage = "portrait=toumei.png";

// The passages of more than one page of narration; every other passage is one page of narration
// that posts nothing on closing.
const std::vector<PassageShape>& shapes() {
    // A row is the passage number, one string per page, and the closing. The strings use the
    // attribute syntax of the file's page and close lines, without the leading word, and go
    // through the same readers. Row 421 therefore asks for three pages: narration, カホル with
    // kahoru01.png, then カホル with no portrait attribute, which keeps the picture. Neighbouring
    // literals join, so the first page of 436 needs the space before its inner quote to separate
    // right= from music=. Reader faults in these strings are dropped, so a mistyped key just
    // vanishes from the comparison.
    static const std::vector<PassageShape> rows = {
        {401,
         {kNarration, kNarration,
          "speaker=カホル portrait=kahoru01.png centre=kahoru01h.png music=bgm_riddle6.mp3",
          kToumeiPage, "speaker=カホル portrait=kahoru02.png centre=kahoru02h.png", kToumeiPage,
          kNarration, "centre=toumei.png",
          "speaker=カホル portrait=kahoru04.png centre=kahoru04h.png",
          "speaker=カホル portrait=kahoru02.png centre=kahoru02h.png", kToumeiPage, kNarration,
          "centre=toumei.png"},
         "post=Escape1GameScenemakeHelpLayer story=0"},
        {418,
         {kNarration, kNarration, kNarration, kNarration, "speaker=カホル portrait=kahoru01.png",
          kNarration},
         ""},
        {421,
         {kNarration, "speaker=カホル portrait=kahoru01.png", "speaker=カホル"},
         "post=Escape1GameSceneMakeEscapeEvent404k"},
        {431, {kNarration, "speaker=アドム portrait=adom01.png"}, ""},
        {434, {kNarration, kNarration, "speaker=アドム portrait=adom01.png", "speaker=アドム"}, ""},
        {435,
         {"speaker=アドム portrait=adom04.png centre=adom04h.png",
          "speaker=アドム portrait=adom01.png centre=adom01h.png"},
         "post=Escape1GameSceneMakeEscapeEvent427b"},
        {436,
         {"speaker=ラバン portrait=laban01.png left=laban01h.png right=yaroku02h.png "
          "music=bgm_riddle7.mp3",
          "speaker=ヤロク portrait=yaroku02.png", kToumeiPage,
          "speaker=ラバン portrait=laban01.png", kToumeiPage,
          "speaker=ヤロク portrait=yaroku01.png right=yaroku01h.png",
          "speaker=ヤロク portrait=yaroku05.png right=yaroku05h.png", kToumeiPage},
         "music-stop music=bgm_riddle6.mp3 post=Escape1GameSceneMakeEscapeEvent427d"},
        {445,
         {"centre=tsuahobu02h.png music=bgm_riddle7.mp3",                     // 1
          "speaker=ツァホヴ portrait=tsuahobu02.png centre=tsuahobu02h.png",  // 2
          kToumeiPage,
          "centre=toumei.png",
          "centre=toumei.png",                                                // 3-5
          "speaker=ツァホヴ portrait=tsuahobu01.png centre=tsuahobu01h.png",  // 6
          "portrait=toumei.png centre=item4_21.png",
          kNarration,                                                // 7-8
          "centre=toumei.png left=item4_21.png right=item2_16.png",  // 9
          "speaker=ヤロク portrait=yaroku05.png",
          kToumeiPage,                                                        // 10-11
          "left=toumei.png right=toumei.png",                                 // 12
          "speaker=アドム portrait=adom03.png centre=adom03h.png",            // 13
          "speaker=ツァホヴ portrait=tsuahobu09.png centre=tsuahobu09h.png",  // 14
          "speaker=カホル portrait=kahoru02.png centre=kahoru02h.png",        // 15
          "portrait=toumei.png centre=toumei.png",                            // 16
          kNarration,
          kNarration,
          kNarration,
          kNarration,
          kNarration,  // 17-21
          "speaker=ラバン portrait=laban01.png",
          kToumeiPage,                                              // 22-23
          "speaker=アドム portrait=adom02.png centre=adom02h.png",  // 24
          "portrait=toumei.png centre=laban01h.png",                // 25
          "speaker=ラバン portrait=laban01.png",
          "speaker=ラバン",
          "speaker=ラバン",                        // 26-28
          "speaker=ヤロク portrait=yaroku02.png",  // 29
          "speaker=ラバン portrait=laban01.png",
          "speaker=ラバン",  // 30-31
          "portrait=toumei.png centre=laban03h.png",
          kNarration,  // 32-33
          "speaker=アドム portrait=adom04.png centre=adom04h.png",
          kToumeiPage,  // 34-35
          "speaker=アドム portrait=adom04.png",
          "speaker=アドム",
          kToumeiPage,  // 36-38
          kNarration,
          "centre=adom01h.png",
          "speaker=アドム portrait=adom01.png"},  // 39-41
         "music-stop music=bgm_riddle6.mp3 post=Escape1GameSceneMakeEscapeEvent437c"},
        {450, {kNarration, kNarration}, "post=Escape1GameSceneMakeEscapeEvent445d"},
        {451, {kNarration, kNarration, kNarration}, "post=Escape1GameSceneMakeEscapeEvent447c"},
        {452, {kNarration, kNarration}, "post=Escape1GameSceneMakeEscapeEvent448b"},
        {460,
         {"music=bgm_riddle7.mp3",                     // 1
          "post=makeEscapeEvent404iChangeBackGround",  // 2
          "speaker=アドム portrait=adom01.png centre=adom01h.png "
          "post=makeEscapeEvent404iaChangeBackGround",                           // 3
          kToumeiPage, "speaker=アドム portrait=adom01.png",                     // 4-5
          "portrait=toumei.png centre=toumei.png", "centre=adom01h.png",         // 6-7
          "speaker=アドム portrait=adom02.png centre=adom02h.png", kToumeiPage,  // 8-9
          "speaker=アドム portrait=adom02.png", kToumeiPage, kNarration,         // 10-12
          "speaker=アドム portrait=adom01.png centre=adom01h.png", kToumeiPage,  // 13-14
          "speaker=アドム portrait=adom01.png"},                                 // 15
         "music-stop music=bgm_riddle6.mp3 post=Escape1GameSceneMakeEscapeEvent404j"},
    };
    // The vector is const and built once, on the first call, so references into its rows stay
    // valid until the program ends.
    return rows;
}

}  // namespace

// The span views a constant with static storage, so it can be kept.
std::span<const int> passageNumbers() {
    return kNumbers;
}

// Does not check that the number is a passage at all: 402, which has no row, and an unknown number
// both get the one-page shape. readPassages compares only numbers it has accepted from
// passageNumbers().
const PassageShape& passageShape(int number) {
    for (const PassageShape& row : shapes()) {
        if (row.number == number) return row;
    }
    // Shared by all passages without a row, with number 0 rather than the one asked for, so take
    // the number from the request and not from the result. It is static because the function
    // returns a reference to it.
    static const PassageShape single{0, {kNarration}, ""};
    return single;
}

}  // namespace narrative

#include "game/exploration/events_table.h"

#include <algorithm>

namespace events {

namespace {

// --- step forms, as the table writes them -------------------------------------------------

constexpr Step lock() {
    return {.op = Op::Lock};
}
constexpr Step unlock() {
    return {.op = Op::Unlock};
}
constexpr Step touchOn() {
    return {.op = Op::TouchOn};
}
constexpr Step touchOff() {
    return {.op = Op::TouchOff};
}
constexpr Step returning() {
    return {.op = Op::Returning};
}
constexpr Step controlsOn() {
    return {.op = Op::ControlsOn};
}
constexpr Step controlsOff() {
    return {.op = Op::ControlsOff};
}
constexpr Step toMainView() {
    return {.op = Op::ToMainView};
}
constexpr Step after(float seconds, const char* next) {
    return {.op = Op::After, .next = next, .seconds = seconds};
}
constexpr Step repeat(int runs, float interval, float first, const char* next) {
    return {.op = Op::Repeat, .next = next, .seconds = interval, .delay = first, .number = runs};
}
constexpr Step run(const char* next) {
    return {.op = Op::Run, .next = next};
}
constexpr Step gain(const char* key) {
    return {.op = Op::Gain, .text = key};
}
constexpr Step add(const char* key) {
    return {.op = Op::Add, .text = key};
}
constexpr Step turn(const char* key) {
    return {.op = Op::Turn, .text = key};
}
constexpr Step popup(const char* key) {
    return {.op = Op::Popup, .text = key};
}
constexpr Step drop(const char* key) {
    return {.op = Op::Drop, .text = key};
}
constexpr Step view(const char* v) {
    return {.op = Op::View, .text = v};
}
constexpr Step hide(const char* v) {
    return {.op = Op::Hide, .text = v};
}
constexpr Step layout(const char* v) {
    return {.op = Op::Layout, .text = v};
}
constexpr Step picture(const char* v) {
    return {.op = Op::Picture, .text = v};
}
constexpr Step fade(const char* v) {
    return {.op = Op::Fade, .text = v};
}
constexpr Step hideTag(int tag) {
    return {.op = Op::HideTag, .number = tag};
}
constexpr Step message(int passage) {
    return {.op = Op::Message, .number = passage};
}
constexpr Step openMessage() {
    return {.op = Op::OpenMessage};
}
constexpr Step sound(const char* file) {
    return {.op = Op::Sound, .text = file};
}
constexpr Step stopMusic() {
    return {.op = Op::StopMusic};
}
constexpr Step logLine(const char* line) {
    return {.op = Op::Log, .text = line};
}
constexpr Step set(const char* flag, bool value) {
    return {.op = Op::SetFlag, .text = flag, .number = value ? 1 : 0};
}
constexpr Step setInt(const char* key, int value) {
    return {.op = Op::SetInt, .text = key, .number = value};
}
constexpr Step animationStep(int value) {
    return {.op = Op::AnimationStep, .number = value};
}
constexpr Step animationStart() {
    return {.op = Op::AnimationStart};
}
constexpr Step frames(const Animation* animation) {
    return {.op = Op::Frames, .frames = animation};
}
constexpr Step place(const char* key, const char* flag, const char* next) {
    return {.op = Op::Place, .text = key, .text2 = flag, .next = next};
}
constexpr Step place(ItemChoice item, const char* flag, const char* next) {
    return {.op = Op::Place, .text2 = flag, .next = next, .item = item};
}
constexpr Step take(const char* key, const char* flag, const char* next) {
    return {.op = Op::Take, .text = key, .text2 = flag, .next = next};
}
constexpr Step take(ItemChoice item, const char* flag, const char* next) {
    return {.op = Op::Take, .text2 = flag, .next = next, .item = item};
}
constexpr Step when(const Branch* branch) {
    return {.op = Op::If, .branch = branch};
}
constexpr Step clockCheck() {
    return {.op = Op::ClockCheck};
}
constexpr Step organCheck() {
    return {.op = Op::OrganCheck};
}
constexpr Step sequenceCheck() {
    return {.op = Op::SequenceCheck};
}
constexpr Step counterCheck(int event) {
    return {.op = Op::CounterCheck, .number = event};
}
constexpr Step openingFrame() {
    return {.op = Op::OpeningFrame};
}
constexpr Step backgroundHome() {
    return {.op = Op::BackgroundHome};
}
constexpr Step pourWine() {
    return {.op = Op::PourWine};
}

constexpr ItemChoice kChalice = ItemChoice::Chalice;
constexpr ItemChoice kWine = ItemChoice::Wine;

// --- frame animations ---------------------------------------------------------------------

constexpr Frame k404fFrames[] = {
    {"bg4-1-2a-2b.png", "se_riddle221.mp3"},
    {"bg4-1-2a-2c.png"},
    {"bg4-1-2a-2d.png"},
};
// The organ opens on its last picture, but the scene keeps the organ view's name until the
// story moves on (passage 421 leads to 404k).
constexpr Animation k404f{1,
                          k404fFrames,
                          {set("event404c", false), drop("item4_7"), drop("item4_7b"), run("404g")},
                          "bg4-1-2a-2e.png",
                          true};

constexpr Frame k407Frames[] = {
    {"bg4-4-2a-3b.png"},
    {"bg4-4-2a-3c.png", "se_riddle118.mp3"},
};
// The popup of item4_4 gives the controls back when it closes.
constexpr Animation k407{
    1, k407Frames, {layout("bg4-4-2a-3d.png"), run("407a")}, "bg4-4-2a-3d.png"};

constexpr Frame k411bFrames[] = {
    {"bg4-1-3a-7f.png", "se_riddle221.mp3", "bg4-1-3a-7e.png"},
    {"bg4-1-3a-7g.png"},
    {"bg4-1-3a-7h.png"},
};
constexpr Animation k411b{
    1,
    k411bFrames,
    {set("event411a", false), layout("bg4-1-3a-7i.png"), unlock(), run("411c")},
    "bg4-1-3a-7i.png"};

constexpr Frame k416aFrames[] = {
    {"bg4-6-2b.png", "se_riddle221.mp3", "bg4-6-2a.png"},
    {"bg4-6-2c.png"},
};
constexpr Animation k416a{
    1, k416aFrames, {set("event416a", false), layout("bg4-6-2d.png"), unlock()}, "bg4-6-2d.png"};

constexpr Frame k427Frames[] = {
    {"bg4-5a-2a.png", "se_riddle221.mp3"},
    {"bg4-5a-2a-1.png"},
    {"bg4-5a-2a-2.png"},
};
// The first item in the case turns the story (passage 435 leads to 427b); later ones only
// show the open case.
constexpr Branch k427FirstTime{
    {{{"event427a", true, true}}},
    {set("event427a", false), run("427a")},
    {layout("bg4-5a-2b.png"), unlock(), run("427f")},
};
constexpr Animation k427{1, k427Frames, {when(&k427FirstTime)}, "bg4-5a-2b.png"};

constexpr Frame k427eFrames[] = {
    {"bg4-5a-2b.png", "se_riddle221.mp3"},
    {"bg4-5a-2a-2.png"},
    {"bg4-5a-2a-1.png"},
};
constexpr Animation k427e{
    1, k427eFrames, {layout("bg4-5a-2a.png"), unlock(), run("427g")}, "bg4-5a-2a.png"};

constexpr Frame k428bFrames[] = {
    {"bg4-4-1a-1c.png", "se_riddle307.mp3"},
    {"bg4-4-1a-1d.png", "se_riddle307.mp3"},
    {"bg4-1-4a-1a2.png", "se_riddle221.mp3"},
    {"bg4-1-4a-1a3.png"},
    {"bg4-1-4a-1a4.png"},
    {"bg4-1-4a-1b.png"},
};
constexpr Animation k428b{1,
                          k428bFrames,
                          {set("event428b", false), layout("bg4-4-1a-1b.png"), unlock()},
                          "bg4-4-1a-1b.png"};

constexpr Frame k433Frames[] = {
    {"bg4-2-4a-3a.png", nullptr, "bg4-2-4a-3a-1.png"},
};
constexpr Animation k433{1,
                         k433Frames,
                         {sound("se_riddle104.mp3"), layout("bg4-2-4a-3b.png"), unlock()},
                         "bg4-2-4a-3b.png"};

constexpr Frame k437FailureFrames[] = {
    {"bg4-1-3a-7i2.png", "se_riddle109.mp3"},
};
constexpr Animation k437Failure{
    1, k437FailureFrames, {layout("bg4-1-3a-7i.png"), unlock(), run("437a")}, "bg4-1-3a-7i.png"};

constexpr Frame k437SuccessFrames[] = {
    {"bg4-1-3a-7i2.png", "se_riddle109.mp3"},
    {"bg4-5c.png", "se_riddle221.mp3"},
    {"bg4-5d.png"},
    {"bg4-5e.png"},
};
constexpr Animation k437Success{
    1,
    k437SuccessFrames,
    {set("event437a", false), layout("bg4-1-3a-7i.png"), unlock(), run("437e")},
    "bg4-1-3a-7i.png"};

// The apples: the red one must stand at spot 435 and the blue one at spot 436 (their
// placement flags false); anything else, swapped apples too, is the failure.
constexpr Branch kApples{
    {{{"event435item4_15", true, false}, {"event436item4_18", true, false}}},
    {frames(&k437Success)},
    {frames(&k437Failure)},
};

constexpr Frame k445Frames[] = {
    {"bg4-1-3a-7k.png", "se_riddle119.mp3"},
    {"bg4-1-3a-7l.png"},
    {"bg4-1-3a-7m.png"},
    {"bg4-1-3a-7n.png"},
    {"bg4-1-3a-7o.png"},
    {"bg4-1-3a-7p.png"},
};
constexpr Animation k445{2,
                         k445Frames,
                         {set("event445a", false), layout("bg4-1-3a-7p.png"), unlock()},
                         "bg4-1-3a-7p.png"};

constexpr Frame k448Frames[] = {
    {"bg4-1-3a-7k.png", "se_riddle406.mp3"},
    {"bg4-1-3a-7l.png"},
    {"bg4-1-3a-7m.png"},
    {"bg4-1a.png"},
    {"bg4-1b.png"},
    {"bg4-1c.png"},
    {"bg4-1d.png"},
    {"bg4-1e.png"},
    {"bg4-1f.png"},
};
constexpr Animation k448{2,
                         k448Frames,
                         {sound("se_riddle120.mp3"), set("event448a", false), layout("bg4-1g.png"),
                          toMainView(), unlock()},
                         "bg4-1g.png"};

// The altar takes the atomizer and the hammer only when nothing needs them any more: the
// bandage still to be wetted needs the one, the five-button lock still shut the other.
constexpr Branch k411cAtomizer{{{{"item4_9b", false, true}}}, {drop("item4_5"), drop("item4_5b")}};
constexpr Branch k411cHammer{{{{"event424a", true, false}}}, {drop("item4_12"), drop("item4_12b")}};

// --- the event table: one row per event operation -----------------------------------------

constexpr EventRow kEvents[] = {
    // The opening of a new game.
    {"makeEscapeEvent401a", {sound("se_riddle407.mp3"), after(3.5f, "401b")}},
    {"makeEscapeEvent401b", {sound("se_riddle136.mp3"), after(3, "401")}},
    {"makeEscapeEvent401",
     {fade("bg4-10-1.png"), setInt("messageProgress", 401), animationStep(1),
      sound("se_riddle138.mp3"), repeat(2, 0.7f, 2, "1ChangeBackGround")}},
    {"makeEscapeEvent1ChangeBackGround",
     {hide("bg4-1.png"), sound("se_riddle138.mp3"), openingFrame()}},
    {"makeEscapeEvent1aChangeBackGround",
     {sound("se_riddle138.mp3"), backgroundHome(), layout("bg4-1.png"), fade("bg4-1.png"),
      openMessage()}},

    // 402: the clock dial.
    {"makeEscapeEvent402", {clockCheck()}},
    {"makeEscapeEvent402a",
     {hideTag(141), hideTag(142), lock(), sound("se_riddle102.mp3"), after(6, "402b")}},
    {"makeEscapeEvent402b", {message(404), unlock(), set("event402a", false)}},
    {"makeEscapeEvent402c", {lock(), sound("se_riddle111.mp3"), after(1, "402d")}},
    {"makeEscapeEvent402d", {gain("item4_17")}},

    {"makeEscapeEvent403", {lock(), after(1, "403a")}},
    {"makeEscapeEvent403a", {gain("item4_1")}},

    // 404: the organ, and the turn of the story it opens.
    {"makeEscapeEvent404", {organCheck()}},
    {"makeEscapeEvent404f", {frames(&k404f)}},
    {"makeEscapeEvent404g", {message(421)}},
    {"makeEscapeEvent404a", {lock(), after(1, "404b")}},
    {"makeEscapeEvent404b", {gain("item4_2")}},
    {"makeEscapeEvent404c", {lock(), sound("se_riddle401.mp3"), after(2, "404d")}},
    {"makeEscapeEvent404d",
     {hide("bg4-1-2a-1a-1b.png"), view("bg4-1-2a-1a-2a.png"), after(0.5f, "404e")}},
    {"makeEscapeEvent404e", {message(420), unlock()}},
    {"makeEscapeEvent404k",
     {stopMusic(), fade("background0.png"), sound("se_riddle407.mp3"), after(3.5f, "404h")}},
    {"makeEscapeEvent404h",
     {sound("se_riddle136.mp3"), fade("bg4-7.png"), touchOff(), after(3, "404i")}},
    {"makeEscapeEvent404i", {message(460)}},
    {"makeEscapeEvent404iChangeBackGround", {picture("bg4-5z.png")}},
    {"makeEscapeEvent404iaChangeBackGround", {picture("bg4-7.png")}},
    {"makeEscapeEvent404j",
     {setInt("stageProgress", 2), toMainView(), layout("bg4-7.png"), unlock()}},

    // 405: the riddle1 counters.
    {"makeEscapeEvent405", {counterCheck(405)}},
    {"makeEscapeEvent405a",
     {sound("se_riddle117.mp3"), hide("bg4-2-2a-2a-1.png"), view("bg4-2-2a-2b.png"), touchOn(),
      controlsOn()}},
    {"makeEscapeEvent405b", {lock(), after(1, "405c")}},
    {"makeEscapeEvent405c", {gain("item4_7")}},

    {"makeEscapeEvent406", {lock(), after(1, "406a")}},
    {"makeEscapeEvent406a", {gain("item4_3")}},
    {"makeEscapeEvent407", {lock(), drop("item4_2"), frames(&k407)}},
    {"makeEscapeEvent407a", {gain("item4_4")}},
    {"makeEscapeEvent408", {lock(), after(1, "408a")}},
    {"makeEscapeEvent408a", {gain("item4_6")}},
    {"makeEscapeEvent409", {lock(), after(1, "409a")}},
    {"makeEscapeEvent409a", {gain("item4_5")}},
    {"makeEscapeEvent410", {after(1, "410a")}},
    {"makeEscapeEvent410a", {turn("item4_7"), popup("item4_7b")}},

    // 411: the four stone fragments and the medal.
    {"makeEscapeEvent411", {lock(), after(1, "411a")}},
    {"makeEscapeEvent411a", {message(419), unlock()}},
    {"makeEscapeEvent411b", {lock(), frames(&k411b)}},
    {"makeEscapeEvent411c", {message(444), when(&k411cAtomizer), when(&k411cHammer)}},

    {"makeEscapeEvent413", {lock(), sound("se_riddle111.mp3"), after(1, "413a")}},
    {"makeEscapeEvent413a", {gain("item4_11")}},

    // 414: the chalice and wine placement spot of room 8.
    {"makeEscapeEvent414", {place(kChalice, "event414item4_3", "414a")}},
    {"makeEscapeEvent414a", {sound("se_riddle133.mp3"), view("bg4-8-1a-2b.png"), unlock()}},
    {"makeEscapeEvent414b", {take(kChalice, "event414item4_3", "414c")}},
    {"makeEscapeEvent414c", {sound("se_riddle133.mp3"), view("bg4-8-1a-2a.png"), unlock()}},
    {"makeEscapeEvent414d", {place(kWine, "event414item4_24", "414e")}},
    {"makeEscapeEvent414e", {sound("se_riddle133.mp3"), view("bg4-8-1a-2c.png"), unlock()}},
    {"makeEscapeEvent414f", {take(kWine, "event414item4_24", "414g")}},
    {"makeEscapeEvent414g", {sound("se_riddle133.mp3"), view("bg4-8-1a-2a.png"), unlock()}},

    {"makeEscapeEvent415", {lock(), after(1, "415a")}},
    {"makeEscapeEvent415a", {gain("item4_8")}},
    {"makeEscapeEvent416", {counterCheck(416)}},
    {"makeEscapeEvent416a", {frames(&k416a)}},
    {"makeEscapeEvent417", {lock(), after(1, "417a")}},
    {"makeEscapeEvent417a", {gain("item4_9")}},
    {"makeEscapeEvent418", {after(1, "418a")}},
    {"makeEscapeEvent418a", {turn("item4_9"), popup("item4_9b")}},
    {"makeEscapeEvent419",
     {lock(), sound("se_riddle126.mp3"), set("event419a", false), after(3, "419a")}},
    {"makeEscapeEvent419a", {view("bg4-5a-1b.png"), after(1, "419b")}},
    {"makeEscapeEvent419b", {message(428), drop("item4_9"), drop("item4_9b"), unlock()}},
    {"makeEscapeEvent420", {lock(), after(1, "420a")}},
    {"makeEscapeEvent420a", {gain("item4_10")}},
    {"makeEscapeEvent421",
     {lock(), picture("bg4-7-1a.png"), sound("se_riddle306.mp3"), set("event421a", false),
      after(2, "421a")}},
    {"makeEscapeEvent421a", {sound("se_riddle303.mp3"), view("bg4-7-1b.png"), unlock()}},
    {"makeEscapeEvent421b", {lock(), after(1, "421c")}},
    {"makeEscapeEvent421c", {gain("item4_12")}},
    {"makeEscapeEvent422",
     {lock(), sound("se_riddle403.mp3"), set("event422a", false), after(4, "422b")}},
    {"makeEscapeEvent422b",
     {sound("se_riddle402.mp3"), set("event422b", false), lock(), after(1, "422c")}},
    {"makeEscapeEvent422c", {sound("se_riddle304.mp3"), view("bg4-7-2c.png"), after(1, "422d")}},
    {"makeEscapeEvent422d", {message(431), drop("item4_10"), unlock()}},
    {"makeEscapeEvent423", {view("bg4-7-2e.png"), lock(), after(1, "423a")}},
    {"makeEscapeEvent423a", {gain("item4_13")}},

    // 424: the five-button lock.
    {"makeEscapeEvent424", {sequenceCheck()}},
    {"makeEscapeEvent424a", {set("event424a", false), lock(), after(2, "424b")}},
    {"makeEscapeEvent424b", {sound("se_riddle305.mp3"), view("bg4-5a-1c.png"), unlock()}},
    {"makeEscapeEvent424c", {lock(), after(1, "424d")}},
    {"makeEscapeEvent424d", {gain("item4_14")}},
    {"makeEscapeEvent425", {after(1, "425a")}},
    {"makeEscapeEvent425a", {turn("item4_14"), popup("item4_15")}},
    {"makeEscapeEvent426",
     {lock(), sound("se_riddle108.mp3"), set("event426a", false), after(1, "426a")}},
    {"makeEscapeEvent426a", {gain("item4_16")}},

    // 427: the case of room 5 and the turn of the story it opens.
    {"makeEscapeEvent427", {lock(), sound("se_riddle110.mp3"), frames(&k427)}},
    {"makeEscapeEvent427a", {message(435)}},
    {"makeEscapeEvent427f", {message(443)}},
    {"makeEscapeEvent427e", {lock(), sound("se_riddle110.mp3"), frames(&k427e)}},
    {"makeEscapeEvent427g", {message(442)}},
    {"makeEscapeEvent427b",
     {stopMusic(), fade("background0.png"), sound("se_riddle407.mp3"), touchOff(),
      after(3.5f, "427h")}},
    {"makeEscapeEvent427h", {fade("bg4-3.png"), after(1, "427c")}},
    {"makeEscapeEvent427c", {message(436)}},
    {"makeEscapeEvent427d",
     {setInt("stageProgress", 3), toMainView(), layout("bg4-3.png"), unlock()}},

    {"makeEscapeEvent428", {lock(), set("event428a", false), after(1, "428a")}},
    {"makeEscapeEvent428a",
     {sound("se_riddle110.mp3"), view("bg4-4-1a-1b.png"), drop("item4_11"), unlock()}},
    {"makeEscapeEvent428b", {lock(), sound("se_riddle306.mp3"), frames(&k428b)}},

    // 429: the chalice and wine placement spot of room 1.
    {"makeEscapeEvent429", {place(kChalice, "event429item4_3", "429a")}},
    {"makeEscapeEvent429a", {sound("se_riddle133.mp3"), view("bg4-1-4a-1b-2b.png"), unlock()}},
    {"makeEscapeEvent429b", {take(kChalice, "event429item4_3", "429c")}},
    {"makeEscapeEvent429c", {sound("se_riddle133.mp3"), view("bg4-1-4a-1b-2a.png"), unlock()}},
    {"makeEscapeEvent429d", {place(kWine, "event429item4_24", "429e")}},
    {"makeEscapeEvent429e", {sound("se_riddle133.mp3"), view("bg4-1-4a-1b-2c.png"), unlock()}},
    {"makeEscapeEvent429f", {take(kWine, "event429item4_24", "429g")}},
    {"makeEscapeEvent429g", {sound("se_riddle133.mp3"), view("bg4-1-4a-1b-2a.png"), unlock()}},

    {"makeEscapeEvent430", {lock(), sound("se_riddle215.mp3"), after(2, "430a")}},
    {"makeEscapeEvent430a", {turn("item4_17"), popup("item4_17b"), touchOn()}},

    // 431: the candle stand.
    {"makeEscapeEvent431", {place("item4_17", "event431item4_17", "431a")}},
    {"makeEscapeEvent431a", {sound("se_riddle111.mp3"), view("bg4-1-3a-3b.png"), unlock()}},
    {"makeEscapeEvent431b", {take("item4_17", "event431item4_17", "431c")}},
    {"makeEscapeEvent431c", {sound("se_riddle111.mp3"), view("bg4-1-3a-3a.png"), unlock()}},
    {"makeEscapeEvent431d", {place("item4_17b", "event431item4_17b", "431e")}},
    {"makeEscapeEvent431e", {sound("se_riddle111.mp3"), view("bg4-1-3a-3c.png"), unlock()}},
    {"makeEscapeEvent431f", {take("item4_17b", "event431item4_17b", "431g")}},
    {"makeEscapeEvent431g", {sound("se_riddle111.mp3"), view("bg4-1-3a-3a.png"), unlock()}},

    {"makeEscapeEvent432",
     {lock(), sound("se_riddle404.mp3"), set("event432a", false), after(2, "432a")}},
    {"makeEscapeEvent432a", {view("bg4-1-3a-4b.png"), unlock()}},
    {"makeEscapeEvent433", {counterCheck(433)}},
    {"makeEscapeEvent433a", {lock(), sound("se_riddle111.mp3"), after(1, "433b")}},
    {"makeEscapeEvent433b", {gain("item4_18")}},
    {"makeEscapeEvent434", {after(1, "434a")}},
    {"makeEscapeEvent434a", {set("event431item4_18b", true), add("item4_19"), popup("item4_19")}},

    // 435 and 436: the two apple stands.
    {"makeEscapeEvent435", {place("item4_15", "event435item4_15", "435a")}},
    {"makeEscapeEvent435a", {sound("se_riddle111.mp3"), view("bg4-1-4a-1b-1b.png"), unlock()}},
    {"makeEscapeEvent435b", {take("item4_15", "event435item4_15", "435c")}},
    {"makeEscapeEvent435c", {sound("se_riddle111.mp3"), view("bg4-1-4a-1b-1a.png"), unlock()}},
    {"makeEscapeEvent435d", {place("item4_18", "event435item4_18", "435e")}},
    {"makeEscapeEvent435e", {sound("se_riddle111.mp3"), view("bg4-1-4a-1b-1c.png"), unlock()}},
    {"makeEscapeEvent435f", {take("item4_18", "event435item4_18", "435g")}},
    {"makeEscapeEvent435g", {sound("se_riddle111.mp3"), view("bg4-1-4a-1b-1a.png"), unlock()}},
    {"makeEscapeEvent436", {place("item4_15", "event436item4_15", "436a")}},
    {"makeEscapeEvent436a", {sound("se_riddle111.mp3"), view("bg4-8-1a-1c.png"), unlock()}},
    {"makeEscapeEvent436b", {take("item4_15", "event436item4_15", "436c")}},
    {"makeEscapeEvent436c", {sound("se_riddle111.mp3"), view("bg4-8-1a-1b.png"), unlock()}},
    {"makeEscapeEvent436d", {place("item4_18", "event436item4_18", "436e")}},
    {"makeEscapeEvent436e", {sound("se_riddle111.mp3"), view("bg4-8-1a-1d.png"), unlock()}},
    {"makeEscapeEvent436f", {take("item4_18", "event436item4_18", "436g")}},
    {"makeEscapeEvent436g", {sound("se_riddle111.mp3"), view("bg4-8-1a-1b.png"), unlock()}},

    // 437: the apples, and what follows them.
    {"makeEscapeEvent437", {animationStart(), lock(), when(&kApples)}},
    {"makeEscapeEvent437a", {message(424)}},
    {"makeEscapeEvent437e", {message(457)}},
    {"makeEscapeEvent437b", {controlsOff(), set("event437b", false), message(445)}},
    {"makeEscapeEvent437c", {returning()}},
    {"makeEscapeEvent437f", {after(1, "437d")}},
    {"makeEscapeEvent437d", {gain("item4_20")}},

    {"makeEscapeEvent438", {counterCheck(438)}},
    {"makeEscapeEvent439", {lock(), sound("se_riddle210.mp3"), after(1, "439a")}},
    {"makeEscapeEvent439a", {turn("item4_3"), popup("item4_3b"), touchOn()}},
    {"makeEscapeEvent440",
     {lock(), sound("se_riddle207.mp3"), set("event440a", false), after(2, "440a")}},
    {"makeEscapeEvent440a", {view("bg4-1-3a-5b.png"), unlock()}},
    {"makeEscapeEvent440b",
     {lock(), sound("se_riddle207.mp3"), set("event440b", false), after(2, "440c")}},
    {"makeEscapeEvent440c", {view("bg4-1-3a-6b.png"), unlock()}},
    {"makeEscapeEvent440d", {lock(), after(1, "440e")}},
    {"makeEscapeEvent440e", {gain("item4_22")}},
    {"makeEscapeEvent441",
     {lock(), sound("se_riddle405.mp3"), set("event441a", false), after(3, "441a")}},
    {"makeEscapeEvent441a", {view("bg4-3-1a-1b.png"), unlock()}},
    {"makeEscapeEvent441b", {lock(), after(1, "441c")}},
    {"makeEscapeEvent441c", {gain("item4_23")}},
    {"makeEscapeEvent442", {after(1, "442a")}},
    {"makeEscapeEvent442a",
     {hide("bg4-5f-1a-2a.png"), view("bg4-5f-1a-2a1.png"), drop("item4_22"), drop("item4_23"),
      unlock()}},
    {"makeEscapeEvent442b", {lock(), after(1, "442c")}},
    {"makeEscapeEvent442c", {gain("item4_24")}},
    {"makeEscapeEvent443", {after(1, "443a")}},
    {"makeEscapeEvent443a", {turn("item4_24"), popup("item4_24b")}},
    {"makeEscapeEvent444", {after(1, "444a")}},
    {"makeEscapeEvent444a", {set("event444a", false), pourWine()}},

    // 445: the wine chalice on the altar.
    {"makeEscapeEvent445a", {lock(), message(450)}},
    {"makeEscapeEvent445d", {after(1, "445")}},
    {"makeEscapeEvent445",
     {sound("se_riddle408.mp3"), hide("bg4-1-3a-7i.png"), picture("bg4-1-3a-7j.png"),
      frames(&k445)}},
    {"makeEscapeEvent445b", {lock(), drop("item4_3c"), after(1, "445c")}},
    {"makeEscapeEvent445c", {gain("item4_25")}},
    {"makeEscapeEvent446", {lock(), after(1, "446a")}},
    {"makeEscapeEvent446a",
     {sound("se_riddle128.mp3"), set("event446a", false), view("bg4-3-2a.png"), unlock(),
      drop("item4_25")}},

    // 447: the knife and the blood.
    {"makeEscapeEvent447", {lock(), after(1, "447a")}},
    {"makeEscapeEvent447a",
     {sound("se_riddle302.mp3"), picture("bg4-6-2f-3.png"), after(2, "447b")}},
    {"makeEscapeEvent447b", {message(451)}},
    {"makeEscapeEvent447c", {lock(), after(1, "447d")}},
    {"makeEscapeEvent447d", {picture("bg4-6-2f-2.png"), popup("item4_3d"), touchOn()}},

    // 448: the blood chalice on the altar, the way to the true ending.
    {"makeEscapeEvent448a", {lock(), message(452), drop("item4_3d")}},
    {"makeEscapeEvent448b", {after(1, "448")}},
    {"makeEscapeEvent448",
     {sound("se_riddle408.mp3"), hide("bg4-1-3a-7i.png"), picture("bg4-1-3a-7j.png"),
      frames(&k448)}},

    {"makeEscapeEvent449", {after(1, "449a")}},
    {"makeEscapeEvent449a",
     {drop("item4_10"), drop("item4_12"), add("item4_12b"), popup("item4_12b")}},
};

// --- the puzzles' answers -----------------------------------------------------------------

// 6 clockwise, 9 counter-clockwise, 3 clockwise, each confirmed.
constexpr ClockStage kClockStages[] = {
    {6, false, "OK1"},
    {9, true, "OK2"},
    {3, true, "OK3"},
};
constexpr ClockPuzzle kClock{kClockStages, 140, "se_riddle109.mp3", "402a"};

constexpr int kMelody[] = {1, 3, 5, 3, 5, 6, 6};
constexpr OrganView kOrganViews[] = {
    {true, true, "bg4-1-2a-1a-1a.png"},
    {true, false, "bg4-1-2a-1a-1b.png"},
    {false, false, "bg4-1-2a-1a-2a.png"},
};
constexpr OrganPuzzle kOrgan{kMelody, kOrganViews, "event404c", "se_riddle109.mp3", "404f", 0.3f};

constexpr int kButtons[] = {1, 4, 2, 5};
constexpr SequencePuzzle kSequence{kButtons, 161, "bg4-5a-1b.png", "424a", 0.3f};

constexpr int kRiddle1[] = {2, 2, 1};
constexpr int kRiddle3[] = {5, 1, 3, 4, 9};
constexpr int kRiddle5[] = {1, 3, 0, 2};
constexpr int kRiddle6[] = {8, 19, 4, 17, 12, 6};
constexpr CounterPuzzle kCounterPuzzles[] = {
    {405,
     Counters::Riddle1,
     kRiddle1,
     {sound("se_riddle128.mp3"), set("event405a", false), lock(), logLine("正解だよ"),
      after(1, "405a")}},
    {416,
     Counters::Riddle3,
     kRiddle3,
     {sound("se_riddle109.mp3"), run("416a"), logLine("正解1だよ")}},
    {433,
     Counters::Riddle5,
     kRiddle5,
     {sound("se_riddle128.mp3"), set("event433a", false), frames(&k433), logLine("正解だよ")}},
    {438,
     Counters::Riddle6,
     kRiddle6,
     {sound("se_riddle128.mp3"), set("event438a", false), run("442"), logLine("正解だよ")}},
};

// bg4-10-1 is faded in by 401 itself; the two runs bring the next pictures, the second with
// the zoom back out, and hand over to 1aChangeBackGround.
constexpr OpeningFrame kOpeningFrames[] = {
    {1, "bg4-10-2.png", 2, 0, 0, {}},
    {2, "bg4-10-3.png", 3, 1.5f, 3, {animationStep(0), after(3, "1aChangeBackGround")}},
};

constexpr WinePour kWinePour{"item4_3d", {"item4_3c", "item4_3b", "item4_3"}, "item4_3c"};

}  // namespace

std::span<const EventRow> eventTable() {
    return kEvents;
}

const EventRow* findEvent(std::string_view fullName) {
    const auto it = std::find_if(std::begin(kEvents), std::end(kEvents),
                                 [&](const EventRow& row) { return fullName == row.name; });
    return it == std::end(kEvents) ? nullptr : &*it;
}

const ClockPuzzle& clockPuzzle() {
    return kClock;
}
const OrganPuzzle& organPuzzle() {
    return kOrgan;
}
const SequencePuzzle& sequencePuzzle() {
    return kSequence;
}
std::span<const CounterPuzzle> counterPuzzles() {
    return kCounterPuzzles;
}
const CounterPuzzle* findCounterPuzzle(int event) {
    for (const CounterPuzzle& puzzle : kCounterPuzzles) {
        if (puzzle.event == event) return &puzzle;
    }
    return nullptr;
}
std::span<const OpeningFrame> openingFrames() {
    return kOpeningFrames;
}
const WinePour& winePour() {
    return kWinePour;
}

}  // namespace events

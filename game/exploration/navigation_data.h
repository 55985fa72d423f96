// Arrow navigation as data: the main view of each room, the two rings the side arrows turn
// through, and the back rule of every close-up; plus the pure functions the three arrows ask.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/exploration/views_data.h"

// A test on the save state or on the scene's return view. Item keys read as obtained flags.
struct NavCondition {
    enum class Kind : std::uint8_t { Always, Flag, NotFlag, ReturnViewIs };
    Kind kind = Kind::Always;
    const char* key = nullptr;  // store key, or the view (picture file) for ReturnViewIs
    bool def = false;           // the default of the store read
};

// Where a rule leads.
struct NavTarget {
    enum class Kind : std::uint8_t {
        View,           // `view`
        Parent,         // the view named without its last "-" segment
        RoomMainView,   // the main view the main-view table selects for `room`
        Spot1_3Choice,  // the spot 1-3 choice
    };
    Kind kind = Kind::View;
    const char* view = nullptr;
    int room = 0;
};

// One branch: taken when both conditions hold (Always holds).
struct NavChoice {
    NavCondition when{};
    NavCondition andWhen{};
    NavTarget target{};
};

// A room's main view and when it is the one in use.
struct MainViewRow {
    int room;
    const char* view;
    NavCondition when{};
    NavCondition andWhen{};
};

struct RingRow {
    int room;
    int left;
    int right;
};

// The back arrow in one close-up: the first branch that holds decides.
struct BackRule {
    const char* view;
    std::array<NavChoice, 4> choices{};
    std::uint8_t count = 0;
    bool clearsReturnView = false;  // the rule consumes the return view
};

std::span<const MainViewRow> mainViewTable();
std::span<const RingRow> ringTable();
// One per close-up, 159 in all.
std::span<const BackRule> backRuleTable();
const BackRule* findBackRule(std::string_view view);

// The room (1 … 8) whose main view `view` is, or 0 for a close-up or an unknown name.
int roomOfMainView(std::string_view view);
bool isMainView(std::string_view view);
// The main view in use for a room, by the main-view table; null for a room that does not exist.
const char* mainViewOfRoom(int room, const FlagReader& flag);
// The spot 1-3 choice: which state of the spot 1-3 wall of room 1 is shown.
const char* spot1_3Choice(const FlagReader& flag);

// What an arrow does: hide the layout of `hide`, show `target` with changeBackGround1 and put its
// layout into play. `toMainView`: back arrow off, left and right arrows on, main-view flag 1.
// `clearReturnView`: the return view becomes "". Names are the views table's own constants.
struct NavStep {
    const char* hide = nullptr;
    const char* target = nullptr;
    bool toMainView = false;
    bool clearReturnView = false;
};

// Left and right from a main view (nothing from a close-up); back from a close-up (nothing from a
// main view, a key picture or an event picture).
std::optional<NavStep> backGroundLeftChangeImgCalc(std::string_view view, const FlagReader& flag);
std::optional<NavStep> backGroundRightChangeImgCalc(std::string_view view, const FlagReader& flag);
std::optional<NavStep> backGroundBottomChangeImgCalc(std::string_view view,
                                                     std::string_view returnView,
                                                     const FlagReader& flag);

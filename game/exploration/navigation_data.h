// Arrow navigation as data (content/navigation.txt): the main view of each room, the two rings
// the side arrows turn through, the back rule of every close-up, the named choices and the
// starting views; plus the pure functions the three arrows ask.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/content/condition.h"
#include "game/content/steps.h"
#include "game/exploration/views_data.h"

inline constexpr char kNavigationFile[] = "navigation.txt";
// The house's rooms, 1 … 8: each has its main view and its place in a ring.
inline constexpr int kRooms = 8;

// Where a rule leads.
struct NavTarget {
    enum class Kind : std::uint8_t {
        View,          // `view`
        Parent,        // the view named without its last "-" segment
        RoomMainView,  // the main view the main-view table selects for `room`
        Choice,        // the named choice `view` ("spot 1-3")
    };
    Kind kind = Kind::View;
    const char* view = nullptr;
    int room = 0;
};

// One branch of a decision: taken when its condition holds.
struct NavChoice {
    rules::Condition when;
    NavTarget target{};
};

// A room's main views, the first whose condition holds being the one in use.
struct MainViewRow {
    int room;
    std::vector<NavChoice> views;
};

struct RingRow {
    int room;
    int left;
    int right;
};

// The back arrow in one close-up: the first branch that holds decides.
struct BackRule {
    const char* view;
    std::vector<NavChoice> choices;
    std::uint8_t count = 0;         // choices.size()
    bool clearsReturnView = false;  // the rule consumes the return view
    int line = 0;                   // in navigation.txt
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
// A named choice of navigation.txt ("spot 7 open"); null for an unknown name.
const char* namedChoice(std::string_view name, const FlagReader& flag);
bool isChoice(std::string_view name);
// The view a continued game of `stage` starts on; null when the stage has no row.
const char* startingView(int stage, const FlagReader& flag);
// What was wrong in navigation.txt; empty when it read cleanly.
const std::vector<content::Fault>& navigationFaults();
// Holds the file against the views: every room has its main view and its ring row, every ring
// turns to a room that has one, and every close-up of views.txt has its back rule.
void crossCheckNavigation(content::Faults& faults);

// What an arrow does: hide the layout of `hide`, show `target` with changeBackGround1 and put its
// layout into play. `toMainView`: back arrow off, left and right arrows on, main-view flag 1.
// `clearReturnView`: the return view becomes "". Names are the views table's own constants.
struct NavStep {
    const char* hide = nullptr;
    const char* target = nullptr;
    bool toMainView = false;
    bool clearReturnView = false;
    // The same in the step language, for the scene to run: hide, layout, main view arrows,
    // the return view cleared, picture.
    steps::Steps steps() const;
};

// Left and right from a main view (nothing from a close-up); back from a close-up (nothing from a
// main view, a key picture or an event picture).
std::optional<NavStep> backGroundLeftChangeImgCalc(std::string_view view, const FlagReader& flag);
std::optional<NavStep> backGroundRightChangeImgCalc(std::string_view view, const FlagReader& flag);
std::optional<NavStep> backGroundBottomChangeImgCalc(std::string_view view,
                                                     std::string_view returnView,
                                                     const FlagReader& flag);

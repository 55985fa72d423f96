// The touch rule table: for every view with touch rules, its hotspot tests in order and what a
// hit does. The rows are the content file content/touch_rules.txt, read on first use into the
// structures below; the scene runs them (escape1_dispatch.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/exploration/condition.h"
#include "game/exploration/views_data.h"

namespace content {
struct Fault;
class Faults;
}  // namespace content

namespace touch {

inline constexpr char kRulesFile[] = "touch_rules.txt";

// Conditions are the exploration tables' one condition type.
using Term = rules::Term;
using Condition = rules::Condition;

// Where go / show / to main view lead when the target depends on the state of a spot.
enum class Choice { None, Spot1_3, Spot7Open, Spot7Closed };

// The puzzle helpers shared by families of tests; k is the test's place in its tag list.
enum class Template {
    OrganKey,
    CounterButton,
    SequenceButton,
    Socket,
    Socket5,
    ClockTurn,
    Chalice
};

struct Branch;

struct Action {
    enum class Kind {
        Go,
        ToMainView,
        Show,
        Picture,
        Hide,
        SetReturnView,
        Message,
        OnceMessage,
        Event,
        Sound,
        SetFlag,
        Add,
        Remove,
        Transform,
        ClearSelection,
        StoryScene,
        Decide,  // a nested decision, walked when the action's turn comes
        Puzzle,  // a template
    };
    Kind kind = Kind::Hide;
    const char* view = nullptr;  // the views table's own constant
    Choice choice = Choice::None;
    std::string text;          // event name, sound file, store key, item key
    int number = 0;            // message or story number; 1/0 for SetFlag; counter puzzle index
    bool keepIconAds = false;  // StoryScene
    Template puzzle = Template::OrganKey;
    std::vector<Branch> nested;  // Decide
};

// The first branch whose condition holds decides; its actions run in order.
struct Branch {
    Condition when;
    std::vector<Action> actions;
    bool continues = false;  // the pass goes on after this leaf
};

struct Test {
    int line = 0;  // in the content file
    int tag = 0;
    int k = 1;  // 1-based place of the tag in its line, for the templates
    std::vector<Branch> decision;
};

struct Entry {
    int line = 0;                // in the content file
    const char* view = nullptr;  // "bg4-1-3a-3a.png", the views table's constant
    std::vector<Test> tests;
};

// The whole table, in pass order; read on first use.
std::span<const Entry> table();
// Problems found while reading the table ("touch_rules.txt:12: unknown view bg4-9"); empty
// when clean.
std::span<const std::string> tableErrors();
const std::vector<content::Fault>& tableFaults();
// Reads rows written in the table's notation (the table itself, and tests).
std::vector<Entry> parseRules(std::string_view text, std::vector<std::string>* errors);

// Compares the rules with the other tables: every tag a rule tests is in its view's layout;
// every event it starts, flag it reads or writes and sound it plays exists.
void crossCheck(content::Faults& faults);

// The default of a flag read: its first-run value; item keys false, other flags true.
bool flagDefault(std::string_view key);

// --- named choices --------------------------------------------------------------
const char* spot7ClosedChoice(const FlagReader& flag);
const char* spot7OpenChoice(const FlagReader& flag);
// The first chalice form whose obtained flag is set; empty when none is held.
std::string_view currentChaliceForm(const FlagReader& flag);

// --- template parameters ----------------------------------------------------------
// Organ key k (1 … 12) plays its note.
std::string_view organKeySound(int k);

struct CounterPuzzle {
    const char* name;  // "riddle1"
    const char* view;
    int firstTag;
    int buttons;
    int top;           // the last value before the counter wraps to 0
    const char* stem;  // picture of button k at value c: stem + k + "count" + c + ".png"
    const char* event;
};
std::span<const CounterPuzzle> counterPuzzles();
// Index into counterPuzzles() by name; -1 when unknown.
int counterPuzzleIndex(std::string_view name);

struct Socket {
    const char* item;  // what has to be selected
    const char* flag;  // true until the socket is filled
    const char* event;
};
// Sockets 1 … 5 of the spot 7 fixture (tags 68 … 72).
std::span<const Socket> sockets();

}  // namespace touch

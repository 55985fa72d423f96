// The touch rule table: for every view with touch rules, its hotspot tests in order and what a
// hit does. The rows are the content file content/touch_rules.txt, read on first use into the
// structures below; the scene runs them (escape1_dispatch.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/condition.h"
#include "game/content/steps.h"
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

// The rules' steps are the exploration tables' one step language.
using Action = steps::Step;
using Branch = steps::Branch;
using Template = steps::Puzzle;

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

}  // namespace touch

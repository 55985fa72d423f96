// The names the C++ code gives the content files: the events it runs and the notifications it
// answers, the views and pictures it shows, the passages and items it names. They are gathered
// in one list (code_names.cpp, one row per table of the code that holds such names) and held
// against the files at every start, so a row the code needs cannot go missing unnoticed.
#pragma once

#include <string>
#include <vector>

namespace content {

struct Fault;

enum class CodeNameKind {
    Event,         // a row of events.txt
    View,          // a view of views.txt (with its layout)
    Picture,       // a picture of the pack
    Passage,       // a passage of passages.txt
    Item,          // an item of items.txt
    Notification,  // a name the exploration scene answers
};

struct CodeName {
    CodeNameKind kind;
    std::string name;    // "410", "bg4-1.png", "440", "item4_20"
    std::string usedBy;  // what in the code needs it, for the fault
};

// Every name the code gives the content, in the order of the tables that hold them.
std::vector<CodeName> codeNames();

// The file a name of that kind must be a row of.
const char* fileOf(CodeNameKind kind);

// Each code name checked against its file ("events.txt: no event 410, which the item box
// starts …"), and the names the content hands back to the code: every notification a passage
// posts is one the scene answers, every item a step gains has its popup.
std::vector<Fault> checkCodeNames();

}  // namespace content

// Reads the touch rule table (content/touch_rules.txt) and checks it against the other tables.
//
// Notation (docs/content.md), one view entry after another:
//   VIEW[, VIEW…]                  starts an entry (the picture file without ".png")
//   VIEW[, VIEW…]: same as OTHER   entries with the tests of an earlier entry
//     TAGS: DECISION               a test; TAGS is "58", "68, 69" or "29..40"
//     TAGS: as TAG                 the decision of an earlier test of the same entry
// A decision is branches separated by "|": "if COND: BODY", "with K[, K…]: BODY" (the selected
// item is one of them), "else: BODY", or a bare BODY. COND is terms joined by "and" / "or"
// ("and" binds tighter): "F", "not F", "KEY = N". A BODY is steps (steps.h) separated by ";",
// where "( DECISION )" is a nested decision and "continue" marks a leaf after which the pass
// goes on.
#include "game/exploration/touch_rules.h"

#include <set>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/exploration/events_table.h"
#include "game/exploration/navigation_data.h"
#include "game/state/flags.h"

namespace touch {

namespace {

using content::eat;
using content::trim;

std::vector<std::string_view> splitTop(std::string_view s, char sep) {
    return content::split(s, sep);
}

bool number(std::string_view s, int* out) {
    return content::integer(s, out);
}

// One Parser reads one text. parse sets line_ before handling each line, and error, header,
// testLine and parseDecision all take the line number from there, so the helpers depend on being
// called from that loop. The Faults object is held by pointer without a null check and must
// outlive the parser.
class Parser {
  public:
    explicit Parser(content::Faults* faults) : faults_(faults) {}

    // Indentation alone separates the two kinds of line: column zero is a header, anything deeper
    // is a test. A bad line is recorded and reading goes on, so one run can report several
    // mistakes and the result holds whatever could be read.
    std::vector<Entry> parse(std::string_view text) {
        std::vector<Entry> entries;
        std::size_t firstOfGroup = 0;  // the entries the current header started
        for (const content::Line& line : content::lines(text)) {
            line_ = line.number;
            if (line.indent == 0) {
                // The size is taken before header appends, so the entries from firstOfGroup to the
                // end are exactly the views this header added.
                firstOfGroup = entries.size();
                header(line.text, entries);
                continue;
            }
            // An empty range means that no header has come yet or that the last one added no view.
            // Stopping here also keeps entries.back() below from being called on an empty vector.
            if (firstOfGroup == entries.size()) {
                error("a test outside an entry");
                continue;
            }
            // A test line belongs to every view its header named.
            std::vector<Test> tests = testLine(line.text, entries.back());
            // Every view in the group receives its own copy of the tests, appended after those
            // taken over by "same as". A line that failed yields no tests and changes nothing.
            // Since the group grows in step, looking at the last entry alone is enough for
            // testLine.
            for (std::size_t i = firstOfGroup; i < entries.size(); ++i) {
                entries[i].tests.insert(entries[i].tests.end(), tests.begin(), tests.end());
            }
        }
        return entries;
    }

  private:
    void error(const std::string& what) { faults_->add(line_, what); }

    // Hands back the view table's own string and not a pointer into the rule text, so Entry::view
    // stays usable after the text is gone. An unknown name is reported and gives null, which
    // callers must test for.
    const char* viewName(std::string_view name) {
        std::string file = std::string(name) + ".png";
        const ViewRow* row = findView(file);
        if (!row) {
            error("unknown view " + std::string(name));
            return nullptr;
        }
        return row->name;
    }

    // Handles both header forms. A plain list starts entries without tests; for "bg4-1-3a2,
    // bg4-1-3b, bg4-1-3b2: same as bg4-1-3a" three entries are added, each starting with the tests
    // of bg4-1-3a. When the part after the colon is refused, no entry is added, and the test lines
    // that follow are reported as being outside an entry.
    void header(std::string_view line, std::vector<Entry>& entries) {
        std::string_view names = line;
        const Entry* same = nullptr;
        if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            names = trim(line.substr(0, colon));
            std::string_view rest = trim(line.substr(colon + 1));
            if (!eat(rest, "same as ")) {
                error("expected \"same as\" after the views");
                return;
            }
            const char* other = viewName(trim(rest));
            // The search covers entries read so far, so "same as" can point backwards but not
            // forwards. Wrapping the names in string_view compares their characters; comparing the
            // bare pointers would compare addresses. An unknown view leaves other null, which
            // matches nothing.
            for (const Entry& e : entries) {
                if (other && std::string_view(e.view) == other) same = &e;
            }
            if (!same) {
                error("no earlier entry " + std::string(rest));
                return;
            }
        }
        // The tests are copied out before the loop below, because push_back may move the entries
        // and leave same pointing at freed memory. The copies keep the line numbers of the tests
        // they came from, so later messages lead to the line where the rule is written.
        std::vector<Test> copied = same ? same->tests : std::vector<Test>{};
        for (std::string_view name : splitTop(names, ',')) {
            const char* view = viewName(name);
            if (!view) continue;
            // A repeated view is reported but still appended, so the test lines under it have an
            // entry to go to and do not set off further "outside an entry" messages. An unknown
            // view is left out and the rest of the list is still read.
            for (const Entry& e : entries) {
                if (std::string_view(e.view) == view)
                    error("a second entry for " + std::string(name));
            }
            entries.push_back({line_, view, copied});
        }
    }

    // Turns one line into one test per tag, all with the same decision. The entry passed in serves
    // to resolve "as TAG". Any bad tag drops the whole line, so a line never takes effect for part
    // of its tags.
    std::vector<Test> testLine(std::string_view line, const Entry& entry) {
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            error("expected TAGS: DECISION");
            return {};
        }
        std::vector<int> tags;
        for (std::string_view part : splitTop(line.substr(0, colon), ',')) {
            // A single tag is treated as a range of one, with to equal to from. A range counts
            // both ends: "29..40" gives the twelve tags 29 to 40. A reversed one such as "40..29"
            // is refused, as the loop below would otherwise add nothing without a message.
            int from = 0, to = 0;
            if (std::size_t dots = part.find(".."); dots != std::string_view::npos) {
                if (!number(part.substr(0, dots), &from) || !number(part.substr(dots + 2), &to) ||
                    to < from) {
                    error("bad tag range " + std::string(part));
                    return {};
                }
            } else if (number(part, &from)) {
                to = from;
            } else {
                error("bad tag " + std::string(part));
                return {};
            }
            for (int t = from; t <= to; ++t) tags.push_back(t);
        }

        std::string_view rest = trim(line.substr(colon + 1));
        std::vector<Branch> decision;
        int asTag = 0;
        // Both parts must hold: the word "as" and a number after it. If the number does not parse,
        // the text goes to the decision reader instead, which gets to judge it.
        if (rest.starts_with("as ") && number(rest.substr(3), &asTag)) {
            const Test* found = nullptr;
            // Tests of the current line are not in the entry yet, so "as" reaches earlier lines,
            // including tests brought in by "same as". If a tag occurs more than once, the latest
            // one wins because the loop does not stop at the first match.
            for (const Test& t : entry.tests) {
                if (t.tag == asTag) found = &t;
            }
            if (!found) {
                error("no earlier test " + std::to_string(asTag));
                return {};
            }
            decision = found->decision;
        } else {
            decision = parseDecision(rest);
        }
        std::vector<Test> tests;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            // The place k restarts at 1 on each line: "68, 69, 70, 71: socket" gives tag 68 with k
            // 1 up to tag 71 with k 4. Reordering the tags of a line therefore changes the k of
            // each. A test made with "as" gets the line and k of its own line and takes over just
            // the decision.
            tests.push_back({line_, tags[i], int(i) + 1, decision});
        }
        return tests;
    }

    // The context passes the fault list and the current line along, so mistakes inside a decision
    // are reported against the same rule line as those found here.
    std::vector<Branch> parseDecision(std::string_view text) {
        steps::ReadContext ctx{faults_, line_, &eventsUsed_, nullptr, false};
        return steps::readDecision(text, ctx);
    }

  public:
    std::vector<std::pair<int, std::string>> eventsUsed_;

  private:
    content::Faults* faults_;
    int line_ = 0;
};

// The reader handed to content::Loaded. It replaces the contents of entries and does not append to
// them.
void readTable(std::string_view text, std::vector<Entry>& entries, content::Faults& faults) {
    entries = Parser(&faults).parse(text);
}

// The static local is constructed on the first call, so nothing depends on the initialization
// order of other source files, and later calls share the same table.
content::Loaded<std::vector<Entry>>& loaded() {
    static content::Loaded<std::vector<Entry>> table(kRulesFile, &readTable);
    return table;
}

}  // namespace

// Parses a given text with its own fault list, leaving the shared table alone. Entries are
// returned even when there were errors, so callers who care must pass errors and look at it; null
// means that the messages are dropped. Messages are appended, and whatever the vector already held
// stays.
std::vector<Entry> parseRules(std::string_view text, std::vector<std::string>* errors) {
    content::Faults faults(kRulesFile);
    std::vector<Entry> entries = Parser(&faults).parse(text);
    if (errors) {
        for (const content::Fault& f : faults.list()) {
            errors->push_back("line " + std::to_string(f.line) + ": " + f.message);
        }
    }
    return entries;
}

// The span refers to the shared table and copies nothing.
std::span<const Entry> table() {
    return loaded().data();
}

// The texts live in one static vector that is cleared and refilled on each call. A span from an
// earlier call must not be used after the next one, so copy the strings to keep them.
std::span<const std::string> tableErrors() {
    static std::vector<std::string> texts;
    texts.clear();
    for (const content::Fault& f : loaded().faults()) texts.push_back(f.text());
    return texts;
}

const std::vector<content::Fault>& tableFaults() {
    return loaded().faults();
}

namespace {

// Walks every rule, reporting names no other table knows.
class Checker {
  public:
    explicit Checker(content::Faults& faults) : faults_(faults) {}

    // Collects the tags of the view's layout in a set first, then looks up each test's tag there.
    // line_ has to be set before anything is reported, as fault and the condition check both read
    // it. A view whose layout is empty gets a message for each tag it tests.
    void entry(const Entry& e) {
        std::set<int> layout;
        for (const LayoutElement& el : layoutOf(e.view)) layout.insert(el.tag);
        for (const Test& t : e.tests) {
            line_ = t.line;
            if (!layout.count(t.tag)) {
                fault("tag " + std::to_string(t.tag) + " is not in the layout of " + e.view);
            }
            decision(t.decision);
        }
    }

  private:
    // Reports a message once per line. This matters because tag lists and "same as" copy
    // decisions: the rules of bg4-1-3a are walked again for its three copies, and one unknown
    // event in them would otherwise be listed four times. The set takes a copy of the message
    // before the original is moved into the fault list.
    void fault(std::string message) {
        if (reported_.insert({line_, message}).second) faults_.add(line_, std::move(message));
    }

    // Null means that the step names no event, which is allowed. Rules write the name without its
    // prefix, so the prefix is put back before the lookup, while the message shows the name as
    // written.
    void event(const char* name) {
        if (name && !events::findEvent(events::kEventPrefix + std::string(name))) {
            fault("unknown event " + std::string(name));
        }
    }

    void decision(const std::vector<Branch>& branches) {
        for (const Branch& b : branches) {
            // The condition check writes to a temporary list, which is then passed through fault,
            // so that repeated condition messages are filtered like the others. Handing it faults_
            // directly would get round that filter.
            content::Faults found(faults_.file());
            rules::check(b.when, found, line_);
            for (const content::Fault& f : found.list()) fault(f.message);
            for (const Action& a : b.steps) action(a);
        }
    }

    void action(const Action& a) {
        switch (a.op) {
            case steps::Op::Event:
                event(a.text);
                break;
            // These steps carry their event in next and may go without one, whereas an Event step
            // has its name in text.
            case steps::Op::After:
            case steps::Op::Repeat:
            case steps::Op::Place:
            case steps::Op::Take:
                event(a.next);
                break;
            case steps::Op::OnceMessage: {
                // The flag name is built from the message number: 418 needs a flag called
                // message418Flag. Adding a "once message" step to the rules therefore also
                // requires that flag to be known to the content keys.
                const std::string flag = "message" + std::to_string(a.number) + "Flag";
                if (!content::keyType(flag)) fault("unknown flag " + flag);
                break;
            }
            case steps::Op::Decide:
                // A bracketed decision is walked by the same function, so names are checked at any
                // depth of nesting.
                decision(a.nested);
                break;
            default:
                break;
        }
    }

    content::Faults& faults_;
    int line_ = 0;
    std::set<std::pair<int, std::string>> reported_;
};

}  // namespace

// Reads the rule table if that has not happened yet, which in turn looks up views. One Checker
// serves all entries, so its filter for repeated messages works across views. Faults from reading
// the table are not passed on here; they come from tableFaults.
void crossCheck(content::Faults& faults) {
    Checker checker(faults);
    for (const Entry& e : table()) checker.entry(e);
}

bool flagDefault(std::string_view key) {
    return flags::defaultOf(key);
}

// The text is the lookup key and has to match the name of the choice. The rules write the same
// name in brackets, as in "go [spot 7 closed]".
const char* spot7ClosedChoice(const FlagReader& flag) {
    return namedChoice("spot 7 closed", flag);
}

const char* spot7OpenChoice(const FlagReader& flag) {
    return namedChoice("spot 7 open", flag);
}

}  // namespace touch

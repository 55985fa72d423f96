// Reads the touch rule table and holds the parameters of its named choices and templates.
//
// Notation, one view entry after another:
//   VIEW[, VIEW…]                  starts an entry (the picture file without ".png")
//   VIEW[, VIEW…]: same as OTHER   entries with the tests of an earlier entry
//     TAGS: DECISION               a test; TAGS is "58", "68, 69" or "29..40"
//     TAGS: as TAG                 the decision of an earlier test of the same entry
// A decision is branches separated by "|": "if COND: BODY", "with K[, K…]: BODY" (the selected
// item is one of them), "else: BODY", or a bare BODY. COND is terms joined by "and" / "or"
// ("and" binds tighter): "F", "not F", "KEY = N". A BODY is actions separated by ";", where
// "( DECISION )" is a nested decision and "continue" marks a leaf after which the pass goes on.
#include "game/exploration/touch_rules.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/exploration/events_table.h"
#include "game/exploration/navigation_data.h"
#include "game/state/flags.h"

namespace touch {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

bool eat(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Splits at `sep` outside parentheses.
std::vector<std::string_view> splitTop(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')') --depth;
        if (s[i] == sep && depth == 0) {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(trim(s.substr(start)));
    return parts;
}

bool number(std::string_view s, int* out) {
    s = trim(s);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool isKey(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The actions that start with fixed words, longest first where one begins another.
enum class Arg { None, Target, View, Number, Word, Sound, Story };
struct Form {
    std::string_view words;
    Action::Kind kind;
    Arg arg;
};
constexpr Form kForms[] = {
    {"hide", Action::Kind::Hide, Arg::None},
    {"clear selection", Action::Kind::ClearSelection, Arg::None},
    {"to main view ", Action::Kind::ToMainView, Arg::Target},
    {"go ", Action::Kind::Go, Arg::Target},
    {"show ", Action::Kind::Show, Arg::Target},
    {"picture ", Action::Kind::Picture, Arg::Target},
    {"return view := ", Action::Kind::SetReturnView, Arg::View},
    {"once message ", Action::Kind::OnceMessage, Arg::Number},
    {"message ", Action::Kind::Message, Arg::Number},
    {"event ", Action::Kind::Event, Arg::Word},
    {"sound ", Action::Kind::Sound, Arg::Sound},
    {"add ", Action::Kind::Add, Arg::Word},
    {"remove ", Action::Kind::Remove, Arg::Word},
    {"transform ", Action::Kind::Transform, Arg::Word},
    {"story scene ", Action::Kind::StoryScene, Arg::Story},
};

class Parser {
  public:
    explicit Parser(content::Faults* faults) : faults_(faults) {}

    std::vector<Entry> parse(std::string_view text) {
        std::vector<Entry> entries;
        std::size_t firstOfGroup = 0;  // the entries the current header started
        int lineNo = 0;
        while (!text.empty()) {
            std::size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            ++lineNo;
            line_ = lineNo;
            if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
                line = line.substr(0, hash);
            }
            if (trim(line).empty()) continue;

            if (line.front() != ' ' && line.front() != '\t') {
                firstOfGroup = entries.size();
                header(trim(line), entries);
                continue;
            }
            if (firstOfGroup == entries.size()) {
                error("a test outside an entry");
                continue;
            }
            // A test line belongs to every view its header named.
            std::vector<Test> tests = testLine(trim(line), entries.back());
            for (std::size_t i = firstOfGroup; i < entries.size(); ++i) {
                entries[i].tests.insert(entries[i].tests.end(), tests.begin(), tests.end());
            }
        }
        return entries;
    }

  private:
    void error(const std::string& what) { faults_->add(line_, what); }

    const char* viewName(std::string_view name) {
        std::string file = std::string(name) + ".png";
        const ViewRow* row = findView(file);
        if (!row) {
            error("unknown view " + std::string(name));
            return nullptr;
        }
        return row->name;
    }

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
            for (const Entry& e : entries) {
                if (other && std::string_view(e.view) == other) same = &e;
            }
            if (!same) {
                error("no earlier entry " + std::string(rest));
                return;
            }
        }
        std::vector<Test> copied = same ? same->tests : std::vector<Test>{};
        for (std::string_view name : splitTop(names, ',')) {
            const char* view = viewName(name);
            if (!view) continue;
            for (const Entry& e : entries) {
                if (std::string_view(e.view) == view)
                    error("a second entry for " + std::string(name));
            }
            entries.push_back({line_, view, copied});
        }
    }

    std::vector<Test> testLine(std::string_view line, const Entry& entry) {
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            error("expected TAGS: DECISION");
            return {};
        }
        std::vector<int> tags;
        for (std::string_view part : splitTop(line.substr(0, colon), ',')) {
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
        if (rest.starts_with("as ") && number(rest.substr(3), &asTag)) {
            const Test* found = nullptr;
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
            tests.push_back({line_, tags[i], int(i) + 1, decision});
        }
        return tests;
    }

    std::vector<Branch> parseDecision(std::string_view text) {
        std::vector<Branch> branches;
        for (std::string_view part : splitTop(text, '|')) {
            Branch b;
            std::string_view body = part;
            if (eat(part, "if ") || part.starts_with("with ")) {
                std::size_t colon = guardColon(part);
                if (colon == std::string_view::npos) {
                    error("a guard without ':' in " + std::string(part));
                    continue;
                }
                std::string_view guard = trim(part.substr(0, colon));
                body = part.substr(colon + 1);
                b.when = eat(guard, "with ") ? selection(guard) : condition(guard);
            } else if (eat(part, "else:")) {
                body = part;
            }
            b.actions = actions(body, &b.continues);
            branches.push_back(std::move(b));
        }
        return branches;
    }

    // The colon that ends a guard: the first one at depth 0 that is not ":=".
    static std::size_t guardColon(std::string_view s) {
        int depth = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '(') ++depth;
            if (s[i] == ')') --depth;
            if (s[i] == ':' && depth == 0 && (i + 1 == s.size() || s[i + 1] != '=')) return i;
        }
        return std::string_view::npos;
    }

    Condition selection(std::string_view keys) {
        return rules::parseSelection(keys, *faults_, line_);
    }

    Condition condition(std::string_view text) { return rules::parse(text, *faults_, line_); }

    std::vector<Action> actions(std::string_view body, bool* continues) {
        std::vector<Action> out;
        for (std::string_view text : splitTop(trim(body), ';')) {
            if (text.empty() || text == "nothing") continue;
            if (text == "continue") {
                *continues = true;
                continue;
            }
            Action a;
            if (action(text, &a)) out.push_back(std::move(a));
        }
        return out;
    }

    // A go / show / to main view / picture target: a view or a named choice.
    bool target(std::string_view s, Action* a) {
        s = trim(s);
        if (s == "[spot 1-3]") {
            a->choice = Choice::Spot1_3;
        } else if (s == "[spot 7 open]") {
            a->choice = Choice::Spot7Open;
        } else if (s == "[spot 7 closed]") {
            a->choice = Choice::Spot7Closed;
        } else {
            a->view = viewName(s);
            return a->view != nullptr;
        }
        if (a->kind == Action::Kind::Picture) {
            error("a picture needs a view: " + std::string(s));
            return false;
        }
        return true;
    }

    bool word(std::string_view s, std::string* out) {
        s = trim(s);
        if (!isKey(s)) {
            error("bad name " + std::string(s));
            return false;
        }
        *out = std::string(s);
        return true;
    }

    bool action(std::string_view s, Action* a) {
        if (s.front() == '(') {
            if (s.back() != ')') {
                error("unclosed ( in " + std::string(s));
                return false;
            }
            a->kind = Action::Kind::Decide;
            a->nested = parseDecision(s.substr(1, s.size() - 2));
            return true;
        }
        for (const Form& f : kForms) {
            if (f.arg == Arg::None ? s != f.words : !eat(s, f.words)) continue;
            a->kind = f.kind;
            return argument(f.arg, trim(s), a);
        }
        if (std::size_t assign = s.find(" := "); assign != std::string_view::npos) {
            a->kind = Action::Kind::SetFlag;
            std::string_view value = trim(s.substr(assign + 4));
            if (value != "true" && value != "false") {
                error("a flag takes true or false: " + std::string(s));
                return false;
            }
            a->number = value == "true" ? 1 : 0;
            return word(s.substr(0, assign), &a->text);
        }
        return puzzle(s, a);
    }

    bool argument(Arg arg, std::string_view s, Action* a) {
        switch (arg) {
            case Arg::None:
                return true;
            case Arg::Target:
                return target(s, a);
            case Arg::View:
                a->view = viewName(s);
                return a->view != nullptr;
            case Arg::Number:
                return messageNumber(s, a);
            case Arg::Word:
                return word(s, &a->text);
            case Arg::Sound:
                if (!word(s, &a->text)) return false;
                a->text += ".mp3";
                return true;
            case Arg::Story:
                if (std::size_t sp = s.find(' '); sp != std::string_view::npos) {
                    if (trim(s.substr(sp)) != "keeping icon ads") {
                        error("bad story scene " + std::string(s));
                        return false;
                    }
                    a->keepIconAds = true;
                    s = s.substr(0, sp);
                }
                return messageNumber(s, a);
        }
        return false;
    }

    bool messageNumber(std::string_view s, Action* a) {
        if (!number(s, &a->number)) {
            error("bad number " + std::string(s));
            return false;
        }
        return true;
    }

    bool puzzle(std::string_view s, Action* a) {
        a->kind = Action::Kind::Puzzle;
        if (s == "organ key") {
            a->puzzle = Template::OrganKey;
        } else if (eat(s, "counter ")) {
            a->puzzle = Template::CounterButton;
            a->number = counterPuzzleIndex(trim(s));
            if (a->number < 0) {
                error("unknown counter puzzle " + std::string(s));
                return false;
            }
        } else if (s == "sequence button") {
            a->puzzle = Template::SequenceButton;
        } else if (s == "socket") {
            a->puzzle = Template::Socket;
        } else if (s == "socket 5") {
            a->puzzle = Template::Socket5;
        } else if (s == "clock turn") {
            a->puzzle = Template::ClockTurn;
        } else if (s == "chalice") {
            a->puzzle = Template::Chalice;
        } else {
            error("unknown action " + std::string(s));
            return false;
        }
        return true;
    }

    content::Faults* faults_;
    int line_ = 0;
};

void readTable(std::string_view text, std::vector<Entry>& entries, content::Faults& faults) {
    entries = Parser(&faults).parse(text);
}

content::Loaded<std::vector<Entry>>& loaded() {
    static content::Loaded<std::vector<Entry>> table(kRulesFile, &readTable);
    return table;
}

constexpr std::string_view kOrganSounds[] = {
    "se_riddle107_1.mp3",  "se_riddle107_2.mp3",  "se_riddle107_3.mp3",  "se_riddle107_4.mp3",
    "se_riddle107_5.mp3",  "se_riddle107_6.mp3",  "se_riddle107_7.mp3",  "se_riddle107_8.mp3",
    "se_riddle107_1a.mp3", "se_riddle107_2a.mp3", "se_riddle107_4a.mp3", "se_riddle107_5a.mp3"};

constexpr CounterPuzzle kCounterPuzzles[] = {
    {"riddle1", "bg4-2-2a-2a-1.png", 103, 3, 2, "riddle1button", "405"},
    {"riddle5", "bg4-2-4a-3a-1.png", 116, 4, 3, "riddle5button", "433"},
    {"riddle6", "bg4-5f-1a-2a.png", 181, 6, 19, "riddle6button", "438"},
    {"riddle3", "bg4-6-2a.png", 192, 5, 9, "riddle3button", "416"},
};

constexpr Socket kSockets[] = {
    {"item4_1", "event411button1", "411"},   {"item4_8", "event411button2", "411"},
    {"item4_13", "event411button3", "411"},  {"item4_6", "event411button4", "411"},
    {"item4_16", "event411button5", "411b"},
};

// Newest form first.
constexpr std::string_view kChaliceForms[] = {"item4_3d", "item4_3c", "item4_3b", "item4_3"};

}  // namespace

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

std::span<const Entry> table() {
    return loaded().data();
}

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
    void fault(std::string message) {
        if (reported_.insert({line_, message}).second) faults_.add(line_, std::move(message));
    }

    void key(std::string_view k, content::KeyType type) {
        const auto known = content::keyType(k);
        if (!known) {
            fault("unknown flag " + std::string(k));
        } else if (*known != type) {
            fault(std::string(k) +
                  (type == content::KeyType::Int ? " is not a number" : " is not a flag"));
        }
    }

    void decision(const std::vector<Branch>& branches) {
        for (const Branch& b : branches) {
            content::Faults found(faults_.file());
            rules::check(b.when, found, line_);
            for (const content::Fault& f : found.list()) fault(f.message);
            for (const Action& a : b.actions) action(a);
        }
    }

    void action(const Action& a) {
        using K = Action::Kind;
        switch (a.kind) {
            case K::Event:
                if (!events::findEvent(events::kEventPrefix + a.text)) {
                    fault("unknown event " + a.text);
                }
                break;
            case K::Sound:
                if (!content::knownSound(a.text)) fault("unknown sound " + a.text);
                break;
            case K::SetFlag:
                key(a.text, content::KeyType::Bool);
                break;
            case K::OnceMessage:
                key("message" + std::to_string(a.number) + "Flag", content::KeyType::Bool);
                break;
            case K::Add:
            case K::Remove:
            case K::Transform:
                if (!content::isItem(a.text)) fault("unknown item " + a.text);
                break;
            case K::Decide:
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

void crossCheck(content::Faults& faults) {
    Checker checker(faults);
    for (const Entry& e : table()) checker.entry(e);
}

bool flagDefault(std::string_view key) {
    return flags::defaultOf(key);
}

const char* spot7ClosedChoice(const FlagReader& flag) {
    return namedChoice("spot 7 closed", flag);
}

const char* spot7OpenChoice(const FlagReader& flag) {
    return namedChoice("spot 7 open", flag);
}

std::string_view currentChaliceForm(const FlagReader& flag) {
    for (std::string_view form : kChaliceForms) {
        if (flag(form, false)) return form;
    }
    return {};
}

std::string_view organKeySound(int k) {
    if (k < 1 || k > int(std::size(kOrganSounds))) return {};
    return kOrganSounds[k - 1];
}

std::span<const CounterPuzzle> counterPuzzles() {
    return kCounterPuzzles;
}

int counterPuzzleIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kCounterPuzzles); ++i) {
        if (name == kCounterPuzzles[i].name) return int(i);
    }
    return -1;
}

std::span<const Socket> sockets() {
    return kSockets;
}

}  // namespace touch

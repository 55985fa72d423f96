// The story events, read from content/events.txt (the notation is described there and in
// docs/content.md), and the answers of the puzzles built into the views.
#include "game/exploration/events_table.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/exploration/condition.h"
#include "game/exploration/views_data.h"
#include "game/state/item_catalogue.h"

namespace events {

namespace {

// --- reading the file --------------------------------------------------------------------

struct Events {
    std::vector<EventRow> rows;
    std::map<std::string, std::size_t, std::less<>> byName;
    std::vector<CounterPuzzle> counters;
    std::deque<Animation> animations;
    std::deque<std::vector<Frame>> frames;
    std::deque<Branch> branches;
    std::deque<std::vector<int>> required;
};

enum class Arg : std::uint8_t {
    None,
    Next,       // an event
    After,      // T E
    Repeat,     // N every T first D E
    Item,       // an item key
    View,       // a view with a layout
    Picture,    // any picture
    Number,     // an integer
    Sound,      // a sound without ".mp3"
    Text,       // the rest of the line
    Animation,  // a frames block
    Placement,  // K flag F then E
};

// The step vocabulary: the words that start a step, what follows them, and the step made.
struct Form {
    std::string_view words;
    Op op;
    Arg arg;
};
constexpr Form kForms[] = {
    {"lock", Op::Lock, Arg::None},
    {"unlock", Op::Unlock, Arg::None},
    {"touch on", Op::TouchOn, Arg::None},
    {"touch off", Op::TouchOff, Arg::None},
    {"returning", Op::Returning, Arg::None},
    {"controls on", Op::ControlsOn, Arg::None},
    {"controls off", Op::ControlsOff, Arg::None},
    {"main view arrows", Op::ToMainView, Arg::None},
    {"after ", Op::After, Arg::After},
    {"repeat ", Op::Repeat, Arg::Repeat},
    {"event ", Op::Run, Arg::Next},
    {"gain ", Op::Gain, Arg::Item},
    {"add ", Op::Add, Arg::Item},
    {"transform ", Op::Turn, Arg::Item},
    {"popup ", Op::Popup, Arg::Item},
    {"remove ", Op::Drop, Arg::Item},
    {"view ", Op::View, Arg::View},
    {"hide tag ", Op::HideTag, Arg::Number},
    {"hide ", Op::Hide, Arg::View},
    {"layout ", Op::Layout, Arg::View},
    {"picture ", Op::Picture, Arg::Picture},
    {"fade ", Op::Fade, Arg::Picture},
    {"message ", Op::Message, Arg::Number},
    {"open message", Op::OpenMessage, Arg::None},
    {"sound ", Op::Sound, Arg::Sound},
    {"stop music", Op::StopMusic, Arg::None},
    {"log ", Op::Log, Arg::Text},
    {"animation step := ", Op::AnimationStep, Arg::Number},
    {"animation start", Op::AnimationStart, Arg::None},
    {"frames ", Op::Frames, Arg::Animation},
    {"place ", Op::Place, Arg::Placement},
    {"take ", Op::Take, Arg::Placement},
    {"clock check", Op::ClockCheck, Arg::None},
    {"organ check", Op::OrganCheck, Arg::None},
    {"sequence check", Op::SequenceCheck, Arg::None},
    {"counter check ", Op::CounterCheck, Arg::Number},
    {"opening frame", Op::OpeningFrame, Arg::None},
    {"background home", Op::BackgroundHome, Arg::None},
    {"pour wine", Op::PourWine, Arg::None},
};

class Reader {
  public:
    Reader(Events& events, content::Faults& faults) : ev_(events), faults_(faults) {}

    void read(std::string_view text) {
        Animation* open = nullptr;
        std::vector<Frame>* openFrames = nullptr;
        for (const content::Line& line : content::lines(text)) {
            line_ = line.number;
            if (line.indent > 0) {
                if (!open) {
                    fault("an indented line outside a frames block");
                    continue;
                }
                std::string_view t = line.text;
                if (content::eat(t, "last:")) {
                    steps(content::trim(t), &open->last);
                } else {
                    frame(t, openFrames);
                }
                continue;
            }
            open = nullptr;
            const std::size_t colon = line.text.find(':');
            if (colon == std::string_view::npos) {
                fault("expected NAME: STEPS");
                continue;
            }
            std::string_view head = content::trim(line.text.substr(0, colon));
            const std::string_view body = content::trim(line.text.substr(colon + 1));
            if (content::eat(head, "frames ")) {
                open = animation(head, body, &openFrames);
            } else if (content::eat(head, "counters ")) {
                counters(head, body);
            } else {
                event(head, body);
            }
        }
        // Frames blocks may come after the rows that run them: link them now that all is read.
        for (const auto& [line, name] : animationRefs_) {
            if (!animationByName_.count(name)) faults_.add(line, "unknown frames " + name);
        }
        for (EventRow& row : ev_.rows) link(row.steps);
        for (CounterPuzzle& p : ev_.counters) link(p.solved);
        for (Animation& a : ev_.animations) link(a.last);
        for (Branch& b : ev_.branches) {
            link(b.then);
            link(b.otherwise);
        }
        for (const auto& [line, name] : eventRefs_) {
            if (!ev_.byName.count(kEventPrefix + name)) faults_.add(line, "unknown event " + name);
        }
        for (const auto& [name, a] : animationByName_) {
            if (!usedAnimations_.count(name)) {
                faults_.add(animationLine_[name], "frames " + name + " are never run");
            }
        }
    }

  private:
    void fault(std::string message) { faults_.add(line_, std::move(message)); }

    void link(Steps& steps) {
        for (Step& s : steps) {
            if (s.op != Op::Frames || !s.text) continue;
            const auto it = animationByName_.find(s.text);
            // An unknown name is a fault already; the step then does nothing.
            if (it == animationByName_.end()) {
                s.op = Op::End;
            } else {
                s.frames = it->second;
            }
        }
    }

    const char* next(std::string_view name) {
        name = content::trim(name);
        if (!content::isName(name)) {
            fault("bad event name " + std::string(name));
            return nullptr;
        }
        eventRefs_.emplace_back(line_, std::string(name));
        return content::keep(name);
    }

    void event(std::string_view name, std::string_view body) {
        if (!content::isName(name)) {
            fault("bad event name " + std::string(name));
            return;
        }
        const std::string full = kEventPrefix + std::string(name);
        if (ev_.byName.count(full)) {
            fault("a second row for event " + std::string(name));
            return;
        }
        EventRow row{content::keep(full), {}};
        if (!steps(body, &row.steps)) return;
        ev_.byName.emplace(full, ev_.rows.size());
        ev_.rows.push_back(row);
    }

    void counters(std::string_view head, std::string_view body) {
        const std::size_t eq = head.find('=');
        CounterPuzzle p{0, Counters::Riddle1, {}, {}};
        if (eq == std::string_view::npos || !content::integer(head.substr(0, eq), &p.event)) {
            fault("expected counters EVENT = V1, V2, …: STEPS");
            return;
        }
        constexpr struct {
            int event;
            Counters which;
            std::size_t count;
        } kLocks[] = {{405, Counters::Riddle1, 3},
                      {416, Counters::Riddle3, 5},
                      {433, Counters::Riddle5, 4},
                      {438, Counters::Riddle6, 6}};
        std::size_t count = 0;
        bool found = false;
        for (const auto& lock : kLocks) {
            if (lock.event != p.event) continue;
            p.counters = lock.which;
            count = lock.count;
            found = true;
        }
        if (!found) {
            fault("no counter lock checks event " + std::to_string(p.event));
            return;
        }
        std::vector<int>& values = ev_.required.emplace_back();
        for (std::string_view v : content::split(head.substr(eq + 1), ',')) {
            int n = 0;
            if (!content::integer(v, &n)) {
                fault("bad value " + std::string(v));
                return;
            }
            values.push_back(n);
        }
        if (values.size() != count) {
            fault("the lock of " + std::to_string(p.event) + " has " + std::to_string(count) +
                  " counters");
            return;
        }
        p.required = values;
        if (!steps(body, &p.solved)) return;
        ev_.counters.push_back(p);
    }

    Animation* animation(std::string_view name, std::string_view body,
                         std::vector<Frame>** frames) {
        Animation a{0, {}, {}, nullptr, false};
        const auto parts = content::split(body, ',');
        std::string_view first = parts[0];
        std::string_view final = parts.size() > 1 ? parts[1] : std::string_view{};
        if (!content::eat(first, "first ") || !content::decimal(first, &a.firstDelay) ||
            !content::eat(final, "final ")) {
            fault("expected frames NAME: first D, final VIEW[, keeping the view name]");
            return nullptr;
        }
        a.finalView = picture(final);
        if (parts.size() > 2) {
            if (parts[2] != "keeping the view name") {
                fault("unexpected " + std::string(parts[2]));
                return nullptr;
            }
            a.keepViewName = true;
        }
        if (animationByName_.count(std::string(name))) {
            fault("a second frames block " + std::string(name));
            return nullptr;
        }
        *frames = &ev_.frames.emplace_back();
        Animation& made = ev_.animations.emplace_back(a);
        animationByName_.emplace(std::string(name), &made);
        animationLine_[std::string(name)] = line_;
        // The frames fill in as the block's lines are read.
        made.frames = **frames;
        current_ = &made;
        return &made;
    }

    void frame(std::string_view text, std::vector<Frame>* frames) {
        std::vector<std::string_view> words;
        for (std::string_view w : content::split(text, ' ')) {
            if (!w.empty()) words.push_back(w);
        }
        Frame f{picture(words[0])};
        for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
            if (words[i] == "sound") {
                f.sound = sound(words[i + 1]);
            } else if (words[i] == "hiding") {
                f.hideFirst = view(words[i + 1]);
            } else {
                fault("unexpected " + std::string(words[i]));
            }
        }
        if (words.size() % 2 == 0) fault("expected PICTURE [sound S] [hiding V]");
        frames->push_back(f);
        current_->frames = *frames;
    }

    bool steps(std::string_view text, Steps* out) {
        std::size_t n = 0;
        bool ok = true;
        for (std::string_view s : content::split(text, ';')) {
            if (s.empty()) continue;
            if (n == kMaxSteps) {
                fault("more than " + std::to_string(kMaxSteps) + " steps");
                return false;
            }
            ok = step(s, &(*out)[n]) && ok;
            ++n;
        }
        return ok;
    }

    const char* view(std::string_view name) {
        const ViewRow* v = findView(std::string(content::trim(name)) + ".png");
        if (!v) fault("unknown view " + std::string(name));
        return v ? v->name : nullptr;
    }

    const char* picture(std::string_view name) {
        const std::string file = std::string(content::trim(name)) + ".png";
        if (!content::knownPicture(file)) fault("unknown picture " + std::string(name));
        return content::keep(file);
    }

    const char* sound(std::string_view name) {
        const std::string file = std::string(content::trim(name)) + ".mp3";
        if (!content::knownSound(file)) fault("unknown sound " + file);
        return content::keep(file);
    }

    const char* item(std::string_view key) {
        key = content::trim(key);
        if (!ItemCatalogue::byKey(key)) fault("unknown item " + std::string(key));
        return content::keep(key);
    }

    bool flagKey(std::string_view key, content::KeyType type) {
        const auto known = content::keyType(key);
        if (!known) {
            fault("unknown flag " + std::string(key));
            return false;
        }
        if (*known != type) {
            fault(std::string(key) +
                  (type == content::KeyType::Int ? " is not a number" : " is not a flag"));
            return false;
        }
        return true;
    }

    bool branch(std::string_view text, Step* s) {
        // "if C: STEPS | else: STEPS", flags only, at most two joined by "and".
        const auto parts = content::split(text, '|');
        std::string_view yes = parts[0];
        if (!content::eat(yes, "if ") || parts.size() > 2) {
            fault("expected (if CONDITION: STEPS | else: STEPS)");
            return false;
        }
        const std::size_t colon = yes.find(':');
        if (colon == std::string_view::npos) {
            fault("a condition without ':'");
            return false;
        }
        const rules::Condition c = rules::parse(yes.substr(0, colon), faults_, line_);
        rules::check(c, faults_, line_);
        Branch& b = ev_.branches.emplace_back();
        if (c.anyOf.size() != 1 || c.anyOf[0].size() > b.all.size()) {
            fault("an event tests at most two flags joined by \"and\"");
            return false;
        }
        for (std::size_t i = 0; i < c.anyOf[0].size(); ++i) {
            const rules::Term& t = c.anyOf[0][i];
            if (t.kind != rules::Term::Kind::Flag) {
                fault("an event tests flags only");
                return false;
            }
            b.all[i] = {content::keep(t.key), false, !t.negate};
        }
        bool ok = steps(yes.substr(colon + 1), &b.then);
        if (parts.size() == 2) {
            std::string_view no = parts[1];
            if (!content::eat(no, "else:")) {
                fault("expected else: after |");
                return false;
            }
            ok = steps(no, &b.otherwise) && ok;
        }
        s->op = Op::If;
        s->branch = &b;
        return ok;
    }

    bool step(std::string_view text, Step* s) {
        if (text.front() == '(') {
            if (text.back() != ')') {
                fault("unclosed ( in " + std::string(text));
                return false;
            }
            return branch(content::trim(text.substr(1, text.size() - 2)), s);
        }
        for (const Form& f : kForms) {
            std::string_view rest = text;
            if (f.arg == Arg::None ? rest != f.words : !content::eat(rest, f.words)) continue;
            s->op = f.op;
            return argument(f.arg, content::trim(rest), s);
        }
        if (const std::size_t assign = text.find(" := "); assign != std::string_view::npos) {
            const std::string_view key = content::trim(text.substr(0, assign));
            const std::string_view value = content::trim(text.substr(assign + 4));
            s->text = content::keep(key);
            if (value == "true" || value == "false") {
                s->op = Op::SetFlag;
                s->number = value == "true" ? 1 : 0;
                return flagKey(key, content::KeyType::Bool);
            }
            s->op = Op::SetInt;
            if (!content::integer(value, &s->number)) {
                fault("a key takes true, false or a number: " + std::string(text));
                return false;
            }
            return flagKey(key, content::KeyType::Int);
        }
        fault("unknown step " + std::string(text));
        return false;
    }

    bool argument(Arg arg, std::string_view rest, Step* s) {
        switch (arg) {
            case Arg::None:
                return true;
            case Arg::Next:
                s->next = next(rest);
                return s->next != nullptr;
            case Arg::After: {
                const std::size_t sp = rest.find(' ');
                if (sp == std::string_view::npos ||
                    !content::decimal(rest.substr(0, sp), &s->seconds)) {
                    fault("expected after SECONDS EVENT");
                    return false;
                }
                s->next = next(rest.substr(sp + 1));
                return s->next != nullptr;
            }
            case Arg::Repeat: {
                // N every T first D E
                std::vector<std::string_view> w;
                for (std::string_view x : content::split(rest, ' ')) {
                    if (!x.empty()) w.push_back(x);
                }
                if (w.size() != 6 || !content::integer(w[0], &s->number) || w[1] != "every" ||
                    !content::decimal(w[2], &s->seconds) || w[3] != "first" ||
                    !content::decimal(w[4], &s->delay) || s->number < 1) {
                    fault("expected repeat N every T first D EVENT");
                    return false;
                }
                s->next = next(w[5]);
                return s->next != nullptr;
            }
            case Arg::Item:
                s->text = item(rest);
                return true;
            case Arg::View:
                s->text = view(rest);
                return s->text != nullptr;
            case Arg::Picture:
                s->text = picture(rest);
                return true;
            case Arg::Number:
                if (!content::integer(rest, &s->number)) {
                    fault("bad number " + std::string(rest));
                    return false;
                }
                return true;
            case Arg::Sound:
                s->text = sound(rest);
                return true;
            case Arg::Text:
                s->text = content::keep(rest);
                return true;
            case Arg::Animation:
                animationRefs_.emplace_back(line_, std::string(rest));
                s->text = content::keep(rest);
                usedAnimations_.insert(std::string(rest));
                return true;
            case Arg::Placement: {
                // K flag F then E
                const std::size_t flag = rest.find(" flag ");
                const std::size_t then = rest.find(" then ");
                if (flag == std::string_view::npos || then == std::string_view::npos ||
                    then < flag) {
                    fault("expected ITEM flag FLAG then EVENT");
                    return false;
                }
                const std::string_view what = rest.substr(0, flag);
                if (what == "[chalice]") {
                    s->item = ItemChoice::Chalice;
                } else if (what == "[wine]") {
                    s->item = ItemChoice::Wine;
                } else {
                    s->text = item(what);
                }
                const std::string_view key = content::trim(rest.substr(flag + 6, then - flag - 6));
                flagKey(key, content::KeyType::Bool);
                s->text2 = content::keep(key);
                s->next = next(rest.substr(then + 6));
                return s->next != nullptr;
            }
        }
        return false;
    }

    Events& ev_;
    content::Faults& faults_;
    int line_ = 0;
    Animation* current_ = nullptr;
    std::map<std::string, Animation*> animationByName_;
    std::map<std::string, int> animationLine_;
    std::set<std::string> usedAnimations_;
    std::vector<std::pair<int, std::string>> animationRefs_;
    std::vector<std::pair<int, std::string>> eventRefs_;
};

void readEvents(std::string_view text, Events& events, content::Faults& faults) {
    Reader(events, faults).read(text);
}

content::Loaded<Events>& table() {
    static content::Loaded<Events> loaded(kEventsFile, &readEvents);
    return loaded;
}

// --- the steps the puzzles' own rows use ----------------------------------------------------

constexpr Step after(float seconds, const char* next) {
    return {.op = Op::After, .next = next, .seconds = seconds};
}
constexpr Step animationStep(int value) {
    return {.op = Op::AnimationStep, .number = value};
}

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
// bg4-10-1 is faded in by 401 itself; the two runs bring the next pictures, the second with
// the zoom back out, and hand over to 1aChangeBackGround.
constexpr OpeningFrame kOpeningFrames[] = {
    {1, "bg4-10-2.png", 2, 0, 0, {}},
    {2, "bg4-10-3.png", 3, 1.5f, 3, {animationStep(0), after(3, "1aChangeBackGround")}},
};

constexpr WinePour kWinePour{"item4_3d", {"item4_3c", "item4_3b", "item4_3"}, "item4_3c"};

}  // namespace

std::span<const EventRow> eventTable() {
    return table().data().rows;
}

const EventRow* findEvent(std::string_view fullName) {
    const Events& all = table().data();
    const auto it = all.byName.find(fullName);
    return it == all.byName.end() ? nullptr : &all.rows[it->second];
}

const std::vector<content::Fault>& eventFaults() {
    return table().faults();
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
    return table().data().counters;
}
const CounterPuzzle* findCounterPuzzle(int event) {
    for (const CounterPuzzle& puzzle : counterPuzzles()) {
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

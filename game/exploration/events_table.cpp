// The story events, read from content/events.txt (the notation is described there and in
// docs/content.md).
#include "game/exploration/events_table.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/content/condition.h"
#include "game/content/content.h"
#include "game/content/names.h"
#include "game/exploration/views_data.h"
#include "game/state/item_catalogue.h"

namespace events {

namespace {

// --- reading the file --------------------------------------------------------------------

struct Events {
    // In file order. The vector may move its rows as it grows, so byName holds indexes into it
    // rather than pointers.
    std::vector<EventRow> rows;
    std::map<std::string, std::size_t, std::less<>> byName;
    // A deque leaves its elements in place when it grows at the end, so pointers to earlier blocks
    // stay good while later ones are added.
    std::deque<Animation> animations;
    std::map<std::string, const Animation*, std::less<>> animationByName;
    // Where each frames block begins, kept so that crossCheck can report an unused block at its
    // own line.
    std::map<std::string, int> animationLine;
};

// Reads the text in one pass, gathering the names that steps mention, then checks those names and
// links frames steps to their blocks. An instance serves a single read.
class Reader {
  public:
    Reader(Events& events, content::Faults& faults) : ev_(events), faults_(faults) {}

    void read(std::string_view text) {
        // The block that indented lines belong to. It is null after an event row or a refused
        // frames header, so indented lines there are reported instead of joining another block.
        Animation* open = nullptr;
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
                    frame(t, open);
                }
                continue;
            }
            // Closed before the line is examined, so that even a malformed line ends the block
            // above it.
            open = nullptr;
            // The first colon ends the name; later colons stay in the body for the step reader.
            const std::size_t colon = line.text.find(':');
            if (colon == std::string_view::npos) {
                fault("expected NAME: STEPS");
                continue;
            }
            std::string_view head = content::trim(line.text.substr(0, colon));
            const std::string_view body = content::trim(line.text.substr(colon + 1));
            if (content::eat(head, "frames ")) {
                open = animation(head, body);
            } else {
                event(head, body);
            }
        }
        // Frames blocks and events may come after the rows that use them: check and link
        // them now that all is read.
        for (const auto& [line, name] : framesUsed_) {
            if (!animationByName_.count(name)) faults_.add(line, "unknown frames " + name);
        }
        for (const auto& [line, name] : eventsUsed_) {
            // Steps mention an event by its short name, while byName is keyed by the full one,
            // hence the prefix.
            if (!ev_.byName.count(kEventPrefix + name)) faults_.add(line, "unknown event " + name);
        }
        for (EventRow& row : ev_.rows) link(row.steps);
        for (Animation& a : ev_.animations) link(a.last);
        for (const auto& [name, animation] : animationByName_) {
            ev_.animationByName.emplace(name, animation);
        }
    }

  private:
    void fault(std::string message) { faults_.add(line_, std::move(message)); }

    // Sets the frames pointer of each Frames step, going down into the branches of Decide steps,
    // whose own lists would otherwise stay unlinked.
    void link(Steps& list) {
        for (Step& s : list) {
            if (s.op == Op::Decide) {
                for (steps::Branch& b : s.nested) link(b.steps);
            }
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

    bool steps(std::string_view text, Steps* out) {
        // The context carries the current line for faults and the two lists that collect event and
        // frames names for the check at the end of read.
        steps::ReadContext ctx{&faults_, line_, &eventsUsed_, &framesUsed_};
        return steps::readSteps(text, out, nullptr, ctx);
    }

    void event(std::string_view name, std::string_view body) {
        if (!content::isName(name)) {
            fault("bad event name " + std::string(name));
            return;
        }
        // The row for "404f" is stored as "makeEscapeEvent404f", the form findEvent expects.
        const std::string full = kEventPrefix + std::string(name);
        if (ev_.byName.count(full)) {
            fault("a second row for event " + std::string(name));
            return;
        }
        // The row holds a bare pointer, so the name is kept outside the local string, which ends
        // with this call.
        EventRow row{content::keep(full), {}, line_};
        // The result is not tested: a row with faulty steps still enters the table, so rows that
        // refer to it do not also report an unknown event.
        steps(body, &row.steps);
        // The size before the push is the index the new row will get: with two rows stored, the
        // third is entered as 2.
        ev_.byName.emplace(full, ev_.rows.size());
        ev_.rows.push_back(std::move(row));
    }

    // Makes a block from its header and returns it for the indented lines that follow, or null
    // after a fault. "first 0.5, final bg4-1" gives a firstDelay of 0.5 and the final view
    // "bg4-1.png".
    Animation* animation(std::string_view name, std::string_view body) {
        Animation a;
        const auto parts = content::split(body, ',');
        std::string_view first = parts[0];
        // A missing second part becomes empty text, which then fails the "final " test and is
        // reported there.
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
        // Tested before anything is stored, so the first block keeps its frames and the second
        // one's indented lines are refused.
        if (animationByName_.count(std::string(name))) {
            fault("a second frames block " + std::string(name));
            return nullptr;
        }
        Animation& made = ev_.animations.emplace_back(std::move(a));
        animationByName_.emplace(std::string(name), &made);
        ev_.animationLine[std::string(name)] = line_;
        return &made;
    }

    void frame(std::string_view text, Animation* a) {
        std::vector<std::string_view> words;
        // Runs of spaces give empty pieces, which are dropped so that they do not upset the
        // pairing of words below.
        for (std::string_view w : content::split(text, ' ')) {
            if (!w.empty()) words.push_back(w);
        }
        Frame f{picture(words[0])};
        // After the picture, words go in pairs of keyword and value. The bound i + 1 keeps a last
        // keyword without a value from reading past the end.
        for (std::size_t i = 1; i + 1 < words.size(); i += 2) {
            if (words[i] == "sound") {
                f.sound = sound(words[i + 1]);
            } else if (words[i] == "hiding") {
                const ViewRow* v = findView(std::string(words[i + 1]) + ".png");
                if (!v) fault("unknown view " + std::string(words[i + 1]));
                f.hideFirst = v ? v->name : nullptr;
            } else {
                fault("unexpected " + std::string(words[i]));
            }
        }
        // One picture plus whole pairs is an odd count: "a sound b" has three words and passes, "a
        // sound" has two and is a fault.
        if (words.size() % 2 == 0) fault("expected PICTURE [sound S] [hiding V]");
        a->frames.push_back(f);
    }

    // Adds the extension, so the content file names pictures without it. An unknown picture is
    // reported, but its name is still returned.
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

    Events& ev_;
    content::Faults& faults_;
    int line_ = 0;
    // Pointers to non-const blocks, used while reading; read copies them into the const map that
    // findFrames searches.
    std::map<std::string, Animation*> animationByName_;
    std::vector<std::pair<int, std::string>> framesUsed_;
    std::vector<std::pair<int, std::string>> eventsUsed_;
};

void readEvents(std::string_view text, Events& events, content::Faults& faults) {
    Reader(events, faults).read(text);
}

content::Loaded<Events>& table() {
    // Made on the first call and shared by the lookups below, so the pointers they return lead
    // into one table.
    static content::Loaded<Events> loaded(kEventsFile, &readEvents);
    return loaded;
}

}  // namespace

std::span<const EventRow> eventTable() {
    return table().data().rows;
}

// Needs the name with its prefix; a short name such as "404f" finds nothing.
const EventRow* findEvent(std::string_view fullName) {
    const Events& all = table().data();
    const auto it = all.byName.find(fullName);
    return it == all.byName.end() ? nullptr : &all.rows[it->second];
}

const std::vector<content::Fault>& eventFaults() {
    return table().faults();
}

void crossCheck(content::Faults& faults, steps::StepWalker forEachStep) {
    // Frames run from the events and from the puzzles' rows.
    std::set<std::string, std::less<>> run;
    forEachStep([&](const steps::Step& s, const char*, int) {
        if (s.op == Op::Frames && s.text) run.insert(s.text);
    });
    for (const auto& [name, line] : table().data().animationLine) {
        if (!run.count(name)) faults.add(line, "frames " + name + " are never run");
    }
}

const Animation* findFrames(std::string_view name) {
    const Events& all = table().data();
    const auto it = all.animationByName.find(name);
    return it == all.animationByName.end() ? nullptr : it->second;
}

}  // namespace events

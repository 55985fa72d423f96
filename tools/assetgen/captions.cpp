// Where each hotspot leads, in a few words, read from the touch rule table.
#include <algorithm>

#include "game/exploration/puzzles.h"
#include "game/exploration/touch_rules.h"
#include "tools/assetgen/assetgen.h"

namespace assetgen {

namespace {

// "bg4-1-2a.png" -> "1-2a"; main views keep their prefix ("bg4-7"), which reads better.
std::string shortView(std::string_view view) {
    // Without ".png" in the name rfind gives npos, and substr then keeps the whole name.
    view = view.substr(0, view.rfind(".png"));
    std::string_view rest = view.starts_with("bg4-") ? view.substr(4) : view;
    // One or two characters after the prefix mark a main view: "bg4-10.png" leaves "10" and so
    // stays "bg4-10", while "bg4-1-2a.png" leaves four characters and loses its prefix.
    return std::string(rest.size() <= 2 ? view : rest);
}

// "item4_17b" -> "4_17b".
std::string shortItem(std::string_view key) {
    return std::string(key.starts_with("item") ? key.substr(4) : key);
}

// The words of one caption, gathered by kind and written in a fixed order.
struct Words {
    // `use` holds items that conditions ask to be selected, `pressUse` the items that sockets
    // take. They are kept apart because text() drops the first for a puzzle press and writes the
    // second.
    std::vector<std::string> to, use, ev, msg, story, puzzle, pressUse;
    bool press = false;  // the hotspot is a puzzle's key, dial or socket

    // Skips repeats but keeps the order of first appearance, so a caption follows the order of the
    // rule table.
    static void add(std::vector<std::string>& list, std::string w) {
        if (std::find(list.begin(), list.end(), w) == list.end()) list.push_back(std::move(w));
    }

    // Walks every branch without judging its condition, so the caption names all that a touch can
    // lead to. It and action() call each other for nested decisions, filling the same lists.
    void branches(const std::vector<touch::Branch>& decision, const touch::Test& test) {
        for (const touch::Branch& b : decision) {
            for (const auto& group : b.when.anyOf) {
                for (const touch::Term& t : group) {
                    // A negated term says that the item is not selected, so it names nothing to
                    // use here.
                    if (t.kind == touch::Term::Kind::Selected && !t.negate) {
                        add(use, shortItem(t.key));
                    }
                }
            }
            for (const touch::Action& a : b.steps) action(a, test);
        }
    }

    void action(const touch::Action& a, const touch::Test& test) {
        using K = steps::Op;
        switch (a.op) {
            case K::Go:
            case K::ToMainView:
            case K::Show:
            case K::Picture:
                // A step without a fixed view shows its `choice` instead, or "?" when it has
                // neither.
                add(to, a.view ? shortView(a.view) : std::string(a.choice ? a.choice : "?"));
                break;
            case K::Message:
            case K::OnceMessage:
                add(msg, std::to_string(a.number));
                break;
            case K::Event:
                add(ev, a.text);
                break;
            case K::StoryScene:
                add(story, std::to_string(a.number));
                break;
            case K::Decide:
                branches(a.nested, test);
                break;
            case K::Puzzle:
                puzzleWords(a, test);
                break;
            default:
                break;
        }
    }

    // A press on a puzzle is captioned as the puzzle's key or dial; what the press starts
    // besides is the puzzle's business.
    void puzzleWords(const touch::Action& a, const touch::Test& test) {
        const std::string n = std::to_string(test.k);
        // A string_view must not be built from a null pointer, so a step without a name looks up
        // the empty name.
        const std::string_view name = a.text ? a.text : "";
        switch (a.puzzle) {
            case steps::Puzzle::Key: {
                const puzzles::KeySequence* seq = puzzles::findSequence(name);
                // The key sounds decide the word: k = 3 is "key 3" for a sequence that has them,
                // "button 3" for one without them or for an unknown name.
                add(puzzle, (seq && !seq->keySounds.empty() ? "key " : "button ") + n);
                break;
            }
            case steps::Puzzle::Counter:
                add(puzzle, std::string(name) + " dial " + n);
                break;
            case steps::Puzzle::Socket:
                if (const puzzles::SocketSet* set = puzzles::findSocketSet(name)) {
                    for (size_t i = 0; i < set->sockets.size(); ++i) {
                        // Sockets are matched by the hotspot's tag, not by `k`; the number written
                        // is the place in the set, counted from 1.
                        if (set->sockets[i].tag != test.tag) continue;
                        add(puzzle, "socket " + std::to_string(i + 1));
                        add(pressUse, shortItem(set->sockets[i].item));
                    }
                }
                break;
            case steps::Puzzle::Turn:
                add(puzzle, "turn hand");
                break;
            default:  // checks, not presses: nothing to write on a hotspot
                // Returns instead of breaking so that `press` stays unset and the hotspot keeps
                // its ordinary words.
                return;
        }
        press = true;
    }

    std::string text() const {
        std::string out;
        auto part = [&](const char* head, const std::vector<std::string>& list, const char* sep) {
            if (list.empty()) return;
            // The comma depends on what is already written, so empty lists leave no stray
            // separators.
            if (!out.empty()) out += ", ";
            out += head;
            for (size_t i = 0; i < list.size(); ++i) out += (i ? sep : "") + list[i];
        };
        part("", puzzle, ", ");
        if (press) {
            part("use ", pressUse, "/");
            // A press ends here, and views, events and messages gathered beside it are left out:
            // "socket 2, use 4_17b".
            return out;
        }
        // For two views and one message this gives "→ 1-2a / 2-3b, msg 12".
        part("→ ", to, " / ");
        part("use ", use, "/");
        part("ev ", ev, "/");
        part("msg ", msg, "/");
        part("story ", story, "/");
        return out;
    }
};

}  // namespace

Captions touchRuleCaptions() {
    Captions captions;
    for (const touch::Entry& e : touch::table()) {
        for (const touch::Test& t : e.tests) {
            Words w;
            // Each test starts with fresh Words, so nothing carries over from one hotspot to the
            // next.
            w.branches(t.decision, t);
            std::string text = w.text();
            // A test without words gets no entry. When two tests share view and tag, the later
            // caption that is not empty replaces the earlier one.
            if (!text.empty()) captions[{e.view, t.tag}] = std::move(text);
        }
    }
    return captions;
}

}  // namespace assetgen

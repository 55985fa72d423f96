// Where each hotspot leads, in a few words, read from the touch rule table.
#include <algorithm>

#include "game/exploration/puzzles.h"
#include "game/exploration/touch_rules.h"
#include "tools/assetgen/assetgen.h"

namespace assetgen {

namespace {

// "bg4-1-2a.png" -> "1-2a"; main views keep their prefix ("bg4-7"), which reads better.
std::string shortView(std::string_view view) {
    view = view.substr(0, view.rfind(".png"));
    std::string_view rest = view.starts_with("bg4-") ? view.substr(4) : view;
    return std::string(rest.size() <= 2 ? view : rest);
}

// "item4_17b" -> "4_17b".
std::string shortItem(std::string_view key) {
    return std::string(key.starts_with("item") ? key.substr(4) : key);
}

// The words of one caption, gathered by kind and written in a fixed order.
struct Words {
    std::vector<std::string> to, use, ev, msg, story, puzzle;

    static void add(std::vector<std::string>& list, std::string w) {
        if (std::find(list.begin(), list.end(), w) == list.end()) list.push_back(std::move(w));
    }

    void branches(const std::vector<touch::Branch>& decision, const touch::Test& test) {
        for (const touch::Branch& b : decision) {
            for (const auto& group : b.when.anyOf) {
                for (const touch::Term& t : group) {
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
                puzzleWords(a, test.k);
                break;
            default:
                break;
        }
    }

    void puzzleWords(const touch::Action& a, int k) {
        const std::string n = std::to_string(k);
        switch (a.puzzle) {
            case touch::Template::OrganKey:
                add(puzzle, "key " + n);
                break;
            case touch::Template::CounterButton: {
                const auto puzzles = puzzles::counterLocks();
                const bool known = a.number >= 0 && static_cast<size_t>(a.number) < puzzles.size();
                add(puzzle, (known ? std::string(puzzles[static_cast<size_t>(a.number)].name) + " "
                                   : std::string()) +
                                "dial " + n);
                break;
            }
            case touch::Template::SequenceButton:
                add(puzzle, "button " + n);
                break;
            case touch::Template::Socket:
            case touch::Template::Socket5: {
                const auto sockets = puzzles::sockets();
                const int s = a.puzzle == touch::Template::Socket5 ? 5 : k;
                add(puzzle, "socket " + std::to_string(s));
                if (s >= 1 && static_cast<size_t>(s) <= sockets.size()) {
                    add(use, shortItem(sockets[static_cast<size_t>(s) - 1].item));
                }
                break;
            }
            case touch::Template::ClockTurn:
                add(puzzle, "turn hand");
                break;
            case touch::Template::Chalice:
                add(use, "4_20");
                break;
            default:  // checks, not presses: nothing to write on a hotspot
                break;
        }
    }

    std::string text() const {
        std::string out;
        auto part = [&](const char* head, const std::vector<std::string>& list, const char* sep) {
            if (list.empty()) return;
            if (!out.empty()) out += ", ";
            out += head;
            for (size_t i = 0; i < list.size(); ++i) out += (i ? sep : "") + list[i];
        };
        part("", puzzle, ", ");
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
            w.branches(t.decision, t);
            std::string text = w.text();
            if (!text.empty()) captions[{e.view, t.tag}] = std::move(text);
        }
    }
    return captions;
}

}  // namespace assetgen

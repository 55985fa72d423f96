// The one list of the names the code gives the content, and its check. A new table of names in
// the code is a new block in codeNames().
#include "game/registry/code_names.h"

#include <algorithm>
#include <set>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/events_table.h"
#include "game/items/item_box_rules.h"
#include "game/items/item_status_layer.h"
#include "game/narrative/passages.h"
#include "game/registry/tables.h"
#include "game/state/item_catalogue.h"
#include "game/state/notifications.h"

namespace content {

namespace {

using Kind = CodeNameKind;

// The event a "Escape1GameSceneMakeEscapeEvent…" notification names, or empty.
std::string eventOfNote(std::string_view note) {
    if (!note.starts_with(notes::kMakeEscapeEventPrefix)) return {};
    // A note that is the bare prefix also gives an empty name, so callers need only the one test
    // for empty.
    return std::string(note.substr(std::string_view(notes::kMakeEscapeEventPrefix).size()));
}

// Passage numbers travel as text in a CodeName, so they are parsed back here; text that is not a
// number counts as no passage.
bool hasPassage(std::string_view number) {
    int n = 0;
    return integer(number, &n) && narrative::findPassage(n) != nullptr;
}

std::string without(std::string_view name, std::string_view suffix) {
    if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return std::string(name);
}

}  // namespace

// Builds the list afresh on each call. The same name may be added by several blocks;
// checkCodeNames() reports it once, with the `usedBy` of the first, so the order of the blocks
// decides which use is named.
std::vector<CodeName> codeNames() {
    std::vector<CodeName> out;
    auto add = [&](Kind kind, std::string name, std::string usedBy) {
        out.push_back({kind, std::move(name), std::move(usedBy)});
    };

    // The exploration scene: where it opens, a new game's opening, and the notifications it
    // answers with a story event.
    add(Kind::View, Escape1GameScene::kFirstView, "the exploration scene opens on it");
    add(Kind::Picture, Escape1GameScene::kOpeningBackdrop, "a new game's opening fades in over it");
    add(Kind::Event, Escape1GameScene::kOpeningEvent,
        "the exploration scene starts a new game with it");
    add(Kind::Event, Escape1GameScene::kResumeEvent,
        "the exploration scene runs it when a game is continued");
    for (const Escape1GameScene::Observed& row : Escape1GameScene::observed()) {
        // A row without an event has nothing to look up here, but its name still counts as
        // answered in checkCodeNames().
        if (row.event) add(Kind::Event, row.event, "the scene runs it on \"" + row.name + "\"");
    }

    // The popup's follow-up (items/).
    add(Kind::Notification, notes::makeEscapeEvent(ItemStatusLayer::kFollowUpEvent),
        "the item popup posts it when the wine's popup closes");
    add(Kind::Item, std::string(ItemStatusLayer::kFollowUpKey), "the item popup follows it up");
    for (std::string_view key : ItemStatusLayer::popupKeys()) {
        add(Kind::Item, std::string(key), "the item popup has a popup for it");
    }

    // The passages the message layer plays (passage_shapes.cpp; the passage reader holds the
    // file to exactly these).
    for (int n : narrative::passageNumbers()) {
        add(Kind::Passage, std::to_string(n), "the message layer plays it");
    }
    return out;
}

// Gives the place a fault is reported under. A notification has no content file, so the scene that
// should answer it stands in for one.
const char* fileOf(Kind kind) {
    switch (kind) {
        case Kind::Event:
            return events::kEventsFile;
        case Kind::View:
            return "views.txt";
        case Kind::Picture:
            return "manifest.txt";
        case Kind::Passage:
            return narrative::kPassagesFile;
        case Kind::Item:
            return ItemCatalogue::kFile;
        case Kind::Notification:
            return "the exploration scene";
    }
    // Reached only by a value outside the enumerators; the switch has no default so that a
    // compiler can warn when a new kind lacks a case.
    return "";
}

// Checks both directions: first that what the code names exists in the content, then that what the
// content posts or asks for is handled by the code. An empty result means neither found anything.
std::vector<Fault> checkCodeNames() {
    // The names of the notifications the exploration scene observes; each check of a posted note
    // below looks here.
    std::set<std::string, std::less<>> answered;
    for (const Escape1GameScene::Observed& row : Escape1GameScene::observed()) {
        answered.insert(row.name);
    }

    std::vector<Fault> out;
    // The kind is part of the key, so an item and an event with the same name are both checked.
    std::set<std::pair<int, std::string>> seen;  // a name several tables give is named once
    for (const CodeName& c : codeNames()) {
        if (!seen.emplace(int(c.kind), c.name).second) continue;
        std::string missing;
        switch (c.kind) {
            case Kind::Event:
                if (!hasEvent(c.name)) missing = "no event " + c.name;
                break;
            case Kind::View:
                // The view is looked up under its full name; only the message drops ".png".
                if (!findView(c.name)) missing = "no view " + without(c.name, ".png");
                break;
            case Kind::Picture:
                if (!knownPicture(c.name)) missing = "no picture " + c.name;
                break;
            case Kind::Passage:
                // The passage reader already names every passage of the game that is missing.
                if (!hasPassage(c.name) && narrative::passageFaults().empty()) {
                    missing = "no passage " + c.name;
                }
                break;
            case Kind::Item:
                if (!isItem(c.name)) missing = "no item " + c.name;
                break;
            case Kind::Notification:
                if (!answered.count(c.name)) missing = "nothing answers \"" + c.name + "\"";
                break;
        }
        // The name comes from code, not from a line of the file, so the line is 0.
        if (!missing.empty()) out.push_back({fileOf(c.kind), 0, missing + ": " + c.usedBy});
    }

    // What the content hands back to the code.
    for (int n : narrative::passageNumbers()) {
        const narrative::Passage* passage = narrative::findPassage(n);
        // An absent passage is a matter for the checks above; here there is just nothing to walk
        // through.
        if (!passage) continue;
        auto answeredNote = [&](const std::string& note, int line) {
            // An empty note means the page or closing posts nothing.
            if (note.empty() || answered.count(note)) return;
            std::string what =
                "passage " + std::to_string(n) + " posts \"" + note + "\", which nothing answers";
            // Adds a likely cause: if the note is the make-event prefix followed by X and there is
            // no event X, the message says so too. A note without the prefix gets the plain
            // message.
            if (std::string event = eventOfNote(note); !event.empty() && !hasEvent(event)) {
                what += " (and events.txt has no event " + event + ")";
            }
            out.push_back({narrative::kPassagesFile, line, what});
        };
        for (const narrative::Page& page : passage->pages) answeredNote(page.post, page.line);
        answeredNote(passage->closing.post, passage->closing.line);
    }
    // The item box's outcomes start the scene's story events by notification.
    for (const itembox::TapRow& row : itembox::tapTable()) {
        const std::string& note = row.outcome->notification;
        // Same rule as for passages: an outcome with no notification has nothing to be answered.
        if (note.empty() || answered.count(note)) continue;
        out.push_back({itembox::kFile, row.outcome->line,
                       "the item box posts \"" + note + "\", which nothing answers"});
    }
    const std::span<const std::string_view> popups = ItemStatusLayer::popupKeys();
    forEachStep([&](const steps::Step& s, const char* file, int line) {
        // Only these two operations are held against the popup list.
        if (s.op != steps::Op::Gain && s.op != steps::Op::Popup) return;
        // Steps that choose their item in another way carry no key to check. The null test must
        // also come before the next line, which builds a string_view from the pointer.
        if (!s.text || s.item != steps::ItemChoice::Key) return;
        if (std::find(popups.begin(), popups.end(), std::string_view(s.text)) != popups.end()) {
            return;
        }
        // File and line come from the step walker, so the fault points at the step itself rather
        // than at the popup list.
        out.push_back({file, line, std::string("the item popup has no popup for ") + s.text});
    });
    return out;
}

}  // namespace content

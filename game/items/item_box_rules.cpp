// The item box's rules, read from content/item_box.txt, and their interpreters.
#include "game/items/item_box_rules.h"

#include <deque>
#include <map>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/state/flags.h"
#include "game/state/item_catalogue.h"
#include "game/state/keys.h"
#include "game/state/notifications.h"

namespace itembox {

namespace {

// Page, page count (0: any) → offset and the page after.
struct PageRow {
    int page;
    int pages;
    PageTurn turn;
};

// Each TapRow holds a bare pointer into `outcomes`, so an outcome must keep its address once the
// taps are resolved. A deque does not move its existing elements on push_back.
struct Rules {
    std::deque<Outcome> outcomes;
    std::vector<TapRow> taps;
    std::vector<PageRow> pages;
    std::vector<std::pair<int, std::string>> eventsUsed;
};

// 0 stands for an unknown key. tap() treats it as a failure, because 0 in a row's `selecting`
// already means that the selection stays unchanged.
int buttonTag(std::string_view key) {
    const ItemEntry* item = ItemCatalogue::byKey(key);
    return item ? item->buttonTag : 0;
}

// Reads the rules in one pass over the lines, then a second pass that links taps to outcomes. A
// line that does not parse is recorded and skipped, so one bad row does not cost the rest of the
// table.
class Reader {
  public:
    Reader(Rules& rules, content::Faults& faults) : rules_(rules), faults_(faults) {}

    // The kind of row is the word before the first colon, so neither a tap's condition nor an
    // outcome's name can contain a colon.
    void read(std::string_view text) {
        // Taps name outcomes that may come after them.
        std::vector<std::pair<std::size_t, std::string>> named;
        for (const content::Line& line : content::lines(text)) {
            line_ = line.number;
            std::string_view t = line.text;
            const std::size_t colon = t.find(':');
            if (colon == std::string_view::npos) {
                fault("expected tap, outcome or page ROW: …");
                continue;
            }
            std::string_view head = content::trim(t.substr(0, colon));
            const std::string_view body = content::trim(t.substr(colon + 1));
            if (content::eat(head, "tap ")) {
                tap(head, body, named);
            } else if (content::eat(head, "outcome ")) {
                outcome(head, body);
            } else if (content::eat(head, "page ")) {
                page(head, body);
            } else {
                fault("expected tap, outcome or page: " + std::string(head));
            }
        }
        // Resolved only now that every outcome is known. The stored indices are still right
        // because no tap has been removed yet; the erase below has to stay after this loop.
        for (const auto& [index, name] : named) {
            TapRow& row = rules_.taps[index];
            for (const Outcome& o : rules_.outcomes) {
                if (o.name == name) row.outcome = &o;
            }
            if (!row.outcome) faults_.add(row.line, "unknown outcome " + name);
        }
        // combine() passes the outcome pointers on and the layer dereferences them unchecked, so a
        // row without an outcome must not survive.
        std::erase_if(rules_.taps, [](const TapRow& r) { return !r.outcome; });
    }

  private:
    void fault(std::string message) { faults_.add(line_, std::move(message)); }

    void tap(std::string_view head, std::string_view body,
             std::vector<std::pair<std::size_t, std::string>>& named) {
        TapRow row;
        row.line = line_;
        // The condition's own faults go into the same list under this line number.
        row.when = rules::parse(head, faults_, line_);
        const auto parts = content::split(body, ',');
        if (parts.size() > 2 || parts[0].empty()) {
            fault("expected OUTCOME[, selecting K]");
            return;
        }
        if (parts.size() == 2) {
            std::string_view key = parts[1];
            // eat() strips the prefix, so buttonTag() sees just the item key. The assignment
            // inside the test both stores the tag and rejects an unknown key, whose tag is 0.
            if (!content::eat(key, "selecting ") || !(row.selecting = buttonTag(key))) {
                fault("expected selecting an item: " + std::string(parts[1]));
                return;
            }
        }
        // The size before the push is the index this row is about to get.
        named.emplace_back(rules_.taps.size(), std::string(parts[0]));
        rules_.taps.push_back(std::move(row));
    }

    void outcome(std::string_view name, std::string_view body) {
        Outcome o;
        o.name = content::keep(name);
        o.line = line_;
        for (const Outcome& other : rules_.outcomes) {
            // The first outcome of a name wins; the later one is reported and dropped.
            if (other.name == o.name) return fault("a second outcome " + std::string(name));
        }
        for (std::string_view part : content::split(body, ',')) {
            if (part == "close-up") {
                o.closeUp = true;
            } else if (part == "hiding the handle spots") {
                o.hidesHandleSpots = true;
            } else if (content::eat(part, "sound ")) {
                const std::string file = std::string(part) + ".mp3";
                // An unknown sound or picture is reported but the outcome is still kept, unlike a
                // syntax fault, which returns and drops it.
                if (!content::knownSound(file)) fault("unknown sound " + file);
                o.sound = content::keep(file);
            } else if (content::eat(part, "picture ")) {
                const std::string file = std::string(part) + ".png";
                if (!content::knownPicture(file)) fault("unknown picture " + std::string(part));
                o.picture = content::keep(file);
            } else if (content::eat(part, "after ")) {
                const auto w = content::words(part);
                // For example "after 1.5 event 437f" gives three words: the delay becomes 1.5 and
                // the event is 437f. The count is tested first, so the indexing behind it stays in
                // range.
                if (w.size() != 3 || !content::decimal(w[0], &o.delay) || w[1] != "event" ||
                    !content::isName(w[2])) {
                    return fault("expected after T event E");
                }
                o.notification = notes::makeEscapeEvent(w[2]);
                // The bare event name is kept beside the formed notification, because crossCheck()
                // looks events up without the prefix.
                rules_.eventsUsed.emplace_back(line_, std::string(w[2]));
            } else {
                return fault("unexpected " + std::string(part));
            }
        }
        // runOutcome() hands `picture` straight to the sprite unless the outcome is the close-up,
        // so one of the two is required.
        if (!o.closeUp && !o.picture) return fault("an outcome shows a picture or the close-up");
        rules_.outcomes.push_back(std::move(o));
    }

    void page(std::string_view head, std::string_view body) {
        PageRow row{0, 0, {0, 1}};
        // In "2 of 3: offset 1.7, next 3" the row gets page 2, count 3, offset 1.7 and next page
        // 3. Without " of " the whole head is the page, and the count stays 0, which matches any.
        const std::size_t of = head.find(" of ");
        const auto parts = content::split(body, ',');
        // With the wrong number of parts both views stay empty, so the eat() tests below fail and
        // the row ends in the one common fault.
        std::string_view offset = parts.size() == 2 ? parts[0] : "";
        std::string_view next = parts.size() == 2 ? parts[1] : "";
        if (!content::integer(head.substr(0, of), &row.page) ||
            (of != std::string_view::npos && !content::integer(head.substr(of + 4), &row.pages)) ||
            !content::eat(offset, "offset ") ||
            !content::decimal(offset, &row.turn.offsetOfFrameWidth) ||
            !content::eat(next, "next ") || !content::integer(next, &row.turn.page) ||
            row.page < 1 || row.page > 4 || row.turn.page < 1 || row.turn.page > 4) {
            return fault("expected page P[ of N]: offset X, next Q (pages 1 … 4)");
        }
        // File order matters: nextPage() takes the first match, so a row for a specific count has
        // to stand before the row for any count.
        rules_.pages.push_back(row);
    }

    Rules& rules_;
    content::Faults& faults_;
    int line_ = 0;
};

void readRules(std::string_view text, Rules& rules, content::Faults& faults) {
    Reader(rules, faults).read(text);
}

content::Loaded<Rules>& loaded() {
    static content::Loaded<Rules> table(kFile, &readRules);
    return table;
}

std::string keyOf(int buttonTag) {
    const ItemEntry* item = ItemCatalogue::byButtonTag(buttonTag);
    return item ? std::string(item->key) : std::string(keys::kNoSelection);
}

}  // namespace

std::span<const TapRow> tapTable() {
    return loaded().data().taps;
}

const std::vector<content::Fault>& faults() {
    return loaded().faults();
}

// Kept apart from reading because it needs other tables. The event lookup comes in as a function,
// and the findings go to the caller's list, not to faults().
void crossCheck(content::Faults& faults, bool (*hasEvent)(std::string_view name)) {
    for (const TapRow& row : tapTable()) rules::check(row.when, faults, row.line);
    for (const auto& [line, name] : loaded().data().eventsUsed) {
        if (!hasEvent(name)) {
            faults.add(line, "unknown event " + name);
        }
    }
}

// Works on a copy of the selection and changes nothing itself; the caller stores `selected` and
// runs the outcomes. With nothing enlarged it returns the selection as it came and no outcomes.
Result combine(const Tap& tap) {
    Result out{tap.selected, {}};
    if (tap.enlarged == 0) return out;
    rules::State state = flags::storeState();
    state.enlarged = keyOf(tap.enlarged);
    state.spot = tap.spot;
    for (const TapRow& row : tapTable()) {
        // Set anew for each row, since an earlier row may have changed the selection. If row one
        // selects 316, row two's condition is tested with the handle's key. The flags, by
        // contrast, are read once before the loop.
        state.selected = out.selected ? keyOf(out.selected) : keys::kNoSelection;
        if (!rules::holds(row.when, state)) continue;
        if (row.selecting != 0) out.selected = row.selecting;
        out.outcomes.push_back(row.outcome);
    }
    return out;
}

// Rounds up to whole pages of five: 6 gives 10 / 5 = 2, 11 gives 15 / 5 = 3, 20 gives 24 / 5 = 4.
// An empty box still has one page, and so does a count outside 0 to 20.
int pageCount(int items) {
    if (items >= 0 && items <= 5) return 1;
    if (items >= 6 && items <= 20) return (items + 4) / 5;
    return 1;
}

PageTurn nextPage(int page, int pages) {
    for (const PageRow& row : loaded().data().pages) {
        if (row.page == page && (row.pages == 0 || row.pages == pages)) return row.turn;
    }
    // With no matching row the strip goes back to its start and to page 1.
    return {0, 1};
}

}  // namespace itembox

// The views and their layouts, read from content/views.txt (the notation is described there).
#include "game/exploration/views_data.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/content/condition.h"
#include "game/content/content.h"
#include "game/state/flags.h"

namespace {

// Holds the rows in file order, an index from file name to row, and the element lists. byName
// stores positions because rows may move while it grows; its std::less<> allows lookups by
// string_view without building a string. Several rows can share one element list. The lists sit in
// a deque because adding one at the end leaves references to the others valid, which readViews
// relies on.
struct Views {
    std::vector<ViewRow> rows;
    std::map<std::string, std::size_t, std::less<>> byName;
    std::deque<std::vector<LayoutElement>> layouts;
};

// "bg4-1-2a" -> "Bg4_1_2a", the part of the layout operations' names after make(Non)Riddle.
std::string operationStem(std::string_view stem) {
    std::string out(stem);
    std::replace(out.begin(), out.end(), '-', '_');
    // The empty check guards out[0]. The cast is needed because toupper is undefined for negative
    // values, which a plain char may hold.
    if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// Numbers between the words: "0.25 x 0.3 at 0.5, 0.8 rot 20" -> the tokens.
std::vector<std::string_view> tokens(std::string_view s) {
    // Spaces and commas both separate and runs of them count as one, so "0.5, 0.8" gives two
    // tokens and no empty one. The comment's example yields eight: 0.25, x, 0.3, at, 0.5, 0.8,
    // rot, 20. The tokens point into s, so its text must outlive them.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == ',')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != ',') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Reads one element line. read splits it into toks_, and word, expect and number then consume the
// tokens from left to right through next_, so the order of those calls is the grammar. Each
// failure goes through bad, which records the message and returns false.
class ElementReader {
  public:
    ElementReader(content::Faults& faults, int line) : faults_(faults), line_(line) {}

    // Fills e step by step, so after a false return it may be half filled and must be thrown away.
    // For "0.25 x 0.3 at 0.5, 0.8 rot 20" after the kind, width is 0.25, height 0.3, x 0.5, y 0.8
    // and rotation 20. Sizes and positions are fractions of the view, as elementBounds shows.
    bool read(std::string_view text, LayoutElement* e) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos || !content::integer(text.substr(0, colon), &e->tag)) {
            return bad("expected TAG: hotspot … or TAG: picture …");
        }
        if (e->tag < 25 || e->tag > 283)
            return bad("tag " + std::to_string(e->tag) + " is outside 25-283");
        std::string_view rest = content::trim(text.substr(colon + 1));
        std::string_view opacity;
        // The opacity condition is cut off before the rest is split, because its words are not
        // layout tokens and would be refused as unexpected. The 10 is the length of " shown if "
        // with both spaces.
        if (const std::size_t at = rest.find(" shown if "); at != std::string_view::npos) {
            opacity = rest.substr(at + 10);
            rest = rest.substr(0, at);
        }
        toks_ = tokens(rest);
        next_ = 0;
        const std::string_view kind = word();
        if (kind == "hotspot") {
            e->kind = ElementKind::Hotspot;
        } else if (kind == "picture") {
            e->kind = ElementKind::Picture;
            const std::string_view file = word();
            if (!content::isName(file)) return bad("bad picture " + std::string(file));
            e->file = content::keep(std::string(file) + ".png");
        } else {
            return bad("unknown element " + std::string(kind));
        }
        // The chain stops at the first part that does not fit, and the calls must stay in this
        // order as each one uses up a token.
        if (!number(&e->width) || !expect("x") || !number(&e->height) || !expect("at") ||
            !number(&e->x) || !number(&e->y)) {
            return bad("expected W x H at X, Y");
        }
        // The options may come in any order, and a repeated one overwrites the earlier value.
        // anchor, z and opacity apply to pictures; on a hotspot they end up in the last branch as
        // unexpected.
        while (next_ < toks_.size()) {
            const std::string_view w = word();
            if (w == "rot") {
                if (!number(&e->rotation)) return bad("bad rotation");
            } else if (w == "anchor" && e->kind == ElementKind::Picture) {
                if (!number(&e->anchorX) || !number(&e->anchorY)) return bad("bad anchor");
            } else if (w == "z" && e->kind == ElementKind::Picture) {
                float z = 0;
                if (!number(&z)) return bad("bad z");
                // The fraction is cut off, so 2.7 becomes 2.
                e->firstZ = int(z);
            } else if (w == "opacity" && e->kind == ElementKind::Picture) {
                float o = 0;
                // The range has to be checked before the cast, since converting a float that does
                // not fit into eight bits is undefined. Fractions are dropped: 127.5 is stored as
                // 127.
                if (!number(&o) || o < 0 || o > 255) return bad("opacity takes 0 to 255");
                e->opacity.fixed = std::uint8_t(o);
            } else {
                return bad("unexpected " + std::string(w));
            }
        }
        if (!opacity.empty()) return shownIf(opacity, e);
        return true;
    }

  private:
    bool bad(std::string message) {
        faults_.add(line_, std::move(message));
        return false;
    }
    // Past the last token this gives an empty view, which no expected word equals, so a line that
    // is too short is refused and nothing is read beyond the vector.
    std::string_view word() { return next_ < toks_.size() ? toks_[next_++] : std::string_view{}; }
    bool expect(std::string_view w) { return word() == w; }
    bool number(float* out) { return content::decimal(word(), out); }

    // "[not] FLAG [and KEY = N] [on every show]"
    bool shownIf(std::string_view text, LayoutElement* e) {
        if (e->kind != ElementKind::Picture) return bad("only pictures have an opacity rule");
        constexpr std::string_view kEveryShow = " on every show";
        // The suffix is removed before parsing because it is not part of the condition.
        if (text.ends_with(kEveryShow)) {
            e->opacity.everyShow = true;
            text.remove_suffix(kEveryShow.size());
        }
        const rules::Condition c = rules::parse(text, faults_, line_);
        rules::check(c, faults_, line_);
        // anyOf is a list of alternatives, each a list of terms joined by "and". Exactly one
        // alternative with one or two terms is accepted, so "or" is refused, as is "not" on the
        // number. The size tests must come first, because the later ones index into the lists.
        if (c.anyOf.size() != 1 || c.anyOf[0].empty() || c.anyOf[0].size() > 2 ||
            c.anyOf[0][0].kind != rules::Term::Kind::Flag ||
            (c.anyOf[0].size() == 2 &&
             (c.anyOf[0][1].kind != rules::Term::Kind::IntEquals || c.anyOf[0][1].negate))) {
            return bad("an opacity rule is [not] FLAG [and KEY = N]");
        }
        const rules::Term& flag = c.anyOf[0][0];
        OpacityRule& r = e->opacity;
        // The condition is local to this function, so its keys are stored through content::keep
        // before the rule points at them. A flag that is not null is also what makes
        // elementOpacity use the rule and not the fixed value.
        r.flag = content::keep(flag.key);
        r.flagDefault = flags::defaultOf(flag.key);
        r.shownWhen = !flag.negate;
        if (c.anyOf[0].size() == 2) {
            const rules::Term& n = c.anyOf[0][1];
            r.intKey = content::keep(n.key);
            r.intDefault = flags::numberDefaultOf(n.key);
            r.intEquals = n.value;
        }
        return true;
    }

    content::Faults& faults_;
    int line_;
    std::vector<std::string_view> toks_;
    std::size_t next_ = 0;
};

// Works in two stages. The loop reads headers and elements, noting which list each row uses; the
// spans are set at the end. open points at the list of the view being read and is null when
// elements are not allowed. A bad line is reported and skipped, and reading continues.
void readViews(std::string_view text, Views& views, content::Faults& faults) {
    std::vector<LayoutElement>* open = nullptr;
    std::set<int> tags;
    // Views that share a layout point at the same elements.
    std::map<std::string, std::size_t, std::less<>> layoutOf;
    // Pairs a row with its list by position. If the second view is "same as" the first, the pairs
    // are (0, 0) and (1, 0).
    std::vector<std::pair<std::size_t, std::size_t>> rowLayout;  // row -> layout index
    for (const content::Line& line : content::lines(text)) {
        if (line.indent > 0) {
            // open is null before the first view, under a "same as" view, and after a header that
            // was refused. Elements below a bad header are therefore reported and do not slip into
            // the view before it.
            if (!open) {
                faults.add(line.number, "an element outside a view, or under a \"same as\" view");
                continue;
            }
            // A new element for each line, so no value from the previous one carries over.
            LayoutElement e;
            if (!ElementReader(faults, line.number).read(line.text, &e)) continue;
            // Tags need to be unique within one layout, not across views. The first element with a
            // tag stays and the repeat is dropped.
            if (!tags.insert(e.tag).second) {
                faults.add(line.number, "tag " + std::to_string(e.tag) + " twice in one layout");
                continue;
            }
            open->push_back(e);
            continue;
        }
        // Closing the list and forgetting its tags comes before any check of the header, so each
        // refusal below leaves the state closed.
        open = nullptr;
        tags.clear();
        std::string_view name = line.text;
        std::string_view same;
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
            same = content::trim(name.substr(colon + 1));
            name = content::trim(name.substr(0, colon));
            if (!content::eat(same, "same as ")) {
                faults.add(line.number, "expected VIEW or VIEW: same as OTHER");
                continue;
            }
            same = content::trim(same);
        }
        constexpr std::string_view kUnreached = " unreached";
        // The mark is looked for after the colon part is gone, so it belongs to the view's own
        // name: "VIEW unreached: same as OTHER" is the accepted order.
        const bool unreached = name.ends_with(kUnreached);
        if (unreached) name = content::trim(name.substr(0, name.size() - kUnreached.size()));
        if (!content::isName(name) || !name.starts_with("bg")) {
            faults.add(line.number, "bad view name " + std::string(name));
            continue;
        }
        const std::string file = std::string(name) + ".png";
        // Checked before a list is created, so a refused repeat leaves no empty list behind and
        // the first entry stands.
        if (views.byName.count(file)) {
            faults.add(line.number, "a second entry for " + std::string(name));
            continue;
        }
        std::size_t layout = 0;
        if (!same.empty()) {
            // layoutOf holds all views accepted so far, including those that are "same as"
            // another, so a chain of such views ends at the same list. The source has to stand
            // earlier in the file.
            const auto it = layoutOf.find(std::string(same) + ".png");
            if (it == layoutOf.end()) {
                faults.add(line.number, "no earlier view " + std::string(same));
                continue;
            }
            layout = it->second;
        } else {
            // The index is taken before the list is added, so it is the position of the new one.
            // open can keep pointing at it because later additions to the deque do not move it.
            layout = views.layouts.size();
            views.layouts.emplace_back();
            open = &views.layouts.back();
        }
        layoutOf.emplace(file, layout);
        const std::string op = operationStem(name);
        // Must come before the push_back: the current size is the position the new row is about to
        // get.
        views.byName.emplace(file, views.rows.size());
        views.rows.push_back({content::keep(file),
                              content::keep("makeRiddle" + op),
                              content::keep("makeNonRiddle" + op),
                              {},
                              unreached});
        rowLayout.emplace_back(views.rows.size() - 1, layout);
    }
    // Spans once every layout is complete (the deque keeps them where they are).
    for (const auto& [row, layout] : rowLayout) views.rows[row].layout = views.layouts[layout];
}

// The views file is read on the first call, and all the lookups below go through this one table.
content::Loaded<Views>& views() {
    static content::Loaded<Views> table(kViewsFile, &readViews);
    return table;
}

}  // namespace

std::span<const ViewRow> allViews() {
    return views().data().rows;
}

const std::vector<content::Fault>& viewFaults() {
    return views().faults();
}

// Names are stored with their ending, so callers must ask for "bg4-1.png" and not "bg4-1". Returns
// null for an unknown name.
const ViewRow* findView(std::string_view name) {
    const Views& all = views().data();
    const auto it = all.byName.find(name);
    return it == all.byName.end() ? nullptr : &all.rows[it->second];
}

// A known view yields the table's own string, so asking twice for it gives the same pointer. Any
// other name is handed to content::keep.
const char* internViewName(std::string_view name) {
    if (const ViewRow* view = findView(name)) return view->name;
    return content::keep(name);
}

// An unknown view gives an empty span, which callers cannot tell from a view without elements.
std::span<const LayoutElement> layoutOf(std::string_view name) {
    const ViewRow* v = findView(name);
    return v ? v->layout : std::span<const LayoutElement>{};
}

// Compares the name with both operation names of each row, so the cost grows with the number of
// views. "makeNonRiddleBg4_1_2a" finds the row of bg4-1-2a.png with false as the second value, and
// the makeRiddle form gives true. Names that match nothing return nullopt.
std::optional<LayoutCall> findLayoutOperation(std::string_view operation) {
    for (const ViewRow& v : allViews()) {
        if (operation == v.makeRiddle) return LayoutCall{&v, true};
        if (operation == v.makeNonRiddle) return LayoutCall{&v, false};
    }
    return std::nullopt;
}

// Hotspots are invisible, so they give 0 whatever their rule says. Without a flag the fixed value
// applies; with one the result is either 255 or 0. For a rule "not item4_5 and stageProgress = 3",
// the picture shows when item4_5 reads false and stageProgress reads 3.
std::uint8_t elementOpacity(const LayoutElement& element, const FlagReader& flag,
                            const IntReader& number) {
    if (element.kind == ElementKind::Hotspot) return 0;
    const OpacityRule& rule = element.opacity;
    if (!rule.flag) return rule.fixed;
    bool shown = flag(rule.flag, rule.flagDefault) == rule.shownWhen;
    // The number is read only if the flag already matches, and it can hide the picture but never
    // show it by itself.
    if (shown && rule.intKey) shown = number(rule.intKey, rule.intDefault) == rule.intEquals;
    return shown ? 255 : 0;
}

// Gives the size alone, with the corner at zero: a hotspot of 0.25 x 0.3 covers a quarter of the
// view's width and three tenths of its height. Position and rotation play no part.
pf::Rect hotspotTextureRect(const LayoutElement& element) {
    return {0, 0, kViewWidth * element.width, kViewHeight * element.height};
}

// Finds the upright box around the element by rotating its four corners about the anchor and
// taking the extremes. With the anchor in the middle, a 100 by 40 element turned by 90 degrees has
// corners 20 to either side and 50 above and below, so the box is 40 by 100.
pf::Rect elementBounds(const LayoutElement& element) {
    const float w = kViewWidth * element.width;
    const float h = kViewHeight * element.height;
    const float px = kViewWidth * element.x;
    const float py = kViewHeight * element.y;
    // Clockwise rotation about the anchor, y up.
    const float rad = element.rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (float cx : {0.0f, w}) {
        for (float cy : {0.0f, h}) {
            // Corners are measured from the anchor, given as a fraction of the element's size,
            // because the anchor is the point that lands on px, py and stays fixed during
            // rotation.
            const float lx = cx - element.anchorX * w;
            const float ly = cy - element.anchorY * h;
            // At 90 degrees c is 0 and s is 1, so a corner straight above the anchor moves to its
            // right. Swapping the signs of the two s terms would turn the element the other way.
            const float x = px + lx * c + ly * s;
            const float y = py - lx * s + ly * c;
            // The first corner sets all four limits. Starting from the zeros above would stretch
            // the box to the origin for an element that lies away from it.
            if (first) {
                minX = maxX = x;
                minY = maxY = y;
                first = false;
            } else {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // With y pointing up, the returned corner is the lower left one.
    return {minX, minY, maxX - minX, maxY - minY};
}

// The views table held against the room lists, the layout tables and the touch rules.
#include "game/exploration/views_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/exploration/touch_rules.h"
#include "platform/ref.h"
#include "platform/sprite.h"

namespace {

// Walks the rows of allViews() and holds each layout element to fixed expectations: counts, names,
// lookups, shared geometry, overlaps, sizes, bounds and opacity. The helpers build names and tag
// sets and compare or intersect elements. The tests reach elements either through the rows or by
// full view name, so a bare stem goes through png() first. Each test keeps its working state in
// locals, so none relies on another having run.
std::string png(std::string_view stem) {
    return std::string(stem) + ".png";
}

// Both ends are included, so range(29, 40) gives twelve tags; a first above last gives an empty
// set.
std::set<int> range(int first, int last) {
    std::set<int> s;
    for (int t = first; t <= last; ++t) s.insert(t);
    return s;
}

// The starred views of the room lists.
const char* const kEmptyViews[] = {
    "bg4-1-1a",      "bg4-1-3a-2b",   "bg4-1-3a-3c-2", "bg4-1-3a-3c-3",    "bg4-1-3a-4b-2",
    "bg4-1-3a-4b-3", "bg4-1-3a-5b",   "bg4-1-3a-6c",   "bg4-1-4a-1b-2a-1", "bg4-1-4a-2a",
    "bg4-1-4a-3a-d", "bg4-2-1b",      "bg4-2-2a-1a",   "bg4-2-2a-2c",      "bg4-2-3a-1a",
    "bg4-2-3a-2a",   "bg4-2-4a-1a",   "bg4-2-4a-2a",   "bg4-2-4a-3c",      "bg4-3-1a-1d",
    "bg4-3-1a-2a",   "bg4-3-3a-1a",   "bg4-4-2a-1a",   "bg4-4-2a-2c",      "bg4-4-2a-3d",
    "bg4-4-3a-1a",   "bg4-4-3a-2a",   "bg4-4-4a-1a",   "bg4-4-4a-2a",      "bg4-5a-2a-2b",
    "bg4-5f-1a-2c",  "bg4-5f-2a",     "bg4-6-1b",      "bg4-6-2f-3",       "bg4-7-1c",
    "bg4-7-3b",      "bg4-8-1a-2a-1", "bg4-8-2b",
};

// Floats are compared exactly, so matching elements must hold the very same values. The tag, kind,
// picture file and first z count as well, but the opacity rule does not: two elements differing
// only in opacity are the same here. A null file, as hotspots have, is read as an empty name
// because a string_view must not be built from null.
bool sameGeometry(const LayoutElement& a, const LayoutElement& b) {
    return a.tag == b.tag && a.kind == b.kind && a.width == b.width && a.height == b.height &&
           a.x == b.x && a.y == b.y && a.rotation == b.rotation && a.anchorX == b.anchorX &&
           a.anchorY == b.anchorY &&
           std::string_view(a.file ? a.file : "") == (b.file ? b.file : "") && a.firstZ == b.firstZ;
}

// A picture laid exactly over a spot draws that spot in a later state: it is no spot itself, and
// no part of the room lists' layouts.
bool overASpot(const ViewRow& v, const LayoutElement& e) {
    // The order matters for cost only: hotspots drop out before the layout is searched. A picture
    // counts only if its whole box equals a hotspot's box, so one that merely covers part of a
    // spot is still an element of its own.
    return e.kind == ElementKind::Picture &&
           std::any_of(v.layout.begin(), v.layout.end(), [&](const LayoutElement& h) {
               return h.kind == ElementKind::Hotspot && elementBounds(h) == elementBounds(e);
           });
}

// Overlap with some area: boxes that only touch along an edge do not count.
bool overlaps(const pf::Rect& a, const pf::Rect& b) {
    // The smaller right edge less the larger left edge is the shared width, negative when the
    // boxes stand apart. Boxes from 0 to 10 and from 10 to 20 give 0, which is no overlap; the
    // small margin keeps rounding in the edges from turning such neighbours into one. Both axes
    // must pass.
    constexpr float kEps = 0.01f;
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > kEps &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > kEps;
}

TEST(ViewsData, CountsMatchTheRoomLists) {
    const auto views = allViews();
    EXPECT_EQ(views.size(), 171u);

    // The eight room counts below add up to the 171 views, so a view moved between rooms shows
    // here even when the total stays right.
    std::map<char, int> perRoom;
    int empty = 0, elements = 0, hotspots = 0, pictures = 0;
    std::size_t largest = 0;
    std::set<int> tags;
    for (const ViewRow& v : views) {
        // Character 4 is the first one after "bg4-", so "bg4-5f-2a.png" counts for room '5'. Only
        // one digit is read.
        ++perRoom[v.name[4]];
        // Emptiness is judged on the raw layout, before pictures over spots are left out.
        if (v.layout.empty()) ++empty;
        std::size_t listed = 0;
        for (const LayoutElement& e : v.layout) {
            if (overASpot(v, e)) continue;
            ++listed;
            ++elements;
            (e.kind == ElementKind::Hotspot ? hotspots : pictures)++;
            // A tag used in several views counts once, which is why 295 elements yield only 207
            // tags.
            tags.insert(e.tag);
        }
        // Uses the filtered count, so a picture over a spot does not make its view look larger.
        largest = std::max(largest, listed);
    }
    EXPECT_EQ(perRoom, (std::map<char, int>{{'1', 62},
                                            {'2', 19},
                                            {'3', 16},
                                            {'4', 17},
                                            {'5', 22},
                                            {'6', 8},
                                            {'7', 13},
                                            {'8', 14}}));
    EXPECT_EQ(empty, 38);
    EXPECT_EQ(elements, 295);
    EXPECT_EQ(hotspots, 264);
    EXPECT_EQ(pictures, 31);
    EXPECT_EQ(tags.size(), 207u);
    // The set is sorted, so its first and last entries are the lowest and highest tag. The span
    // from 25 to 283 holds 259 numbers for 207 tags, so gaps in the numbering are expected.
    EXPECT_EQ(*tags.begin(), 25);
    EXPECT_EQ(*tags.rbegin(), 283);
    EXPECT_EQ(largest, 13u);

    // The count of 38 would not notice one view losing its elements while another gains some;
    // comparing the names in both directions does.
    std::set<std::string> emptyNames;
    for (const ViewRow& v : views) {
        if (v.layout.empty()) emptyNames.insert(v.name);
    }
    std::set<std::string> starred;
    for (const char* stem : kEmptyViews) starred.insert(png(stem));
    EXPECT_EQ(emptyNames, starred);
}

TEST(ViewsData, NamesAndOperationsFollowTheNamingRule) {
    std::set<std::string> seen;
    for (const ViewRow& v : allViews()) {
        const std::string name = v.name;
        // Stops the test on a bad name, because the cutting below relies on both the prefix and
        // the ending being there.
        ASSERT_TRUE(name.starts_with("bg4-") && name.ends_with(".png")) << name;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        // Drops "bg4" in front and ".png" behind, seven characters in all, and keeps the dash
        // between: "bg4-1-1a.png" becomes "-1-1a", then "_1_1a", which gives makeRiddleBg4_1_1a.
        std::string id = name.substr(3, name.size() - 7);
        std::replace(id.begin(), id.end(), '-', '_');
        EXPECT_EQ(std::string(v.makeRiddle), "makeRiddleBg4" + id);
        EXPECT_EQ(std::string(v.makeNonRiddle), "makeNonRiddleBg4" + id);
        // Compares addresses, so the lookup must return this very row of the table and not an
        // equal one elsewhere.
        EXPECT_EQ(findView(name), &v);

        const auto show = findLayoutOperation(v.makeRiddle);
        const auto hide = findLayoutOperation(v.makeNonRiddle);
        // Both results are dereferenced next, so a missing operation has to end the test here.
        ASSERT_TRUE(show && hide) << name;
        // Both operations lead to the same row; only the show flag tells them apart.
        EXPECT_TRUE(show->view == &v && show->show);
        EXPECT_TRUE(hide->view == &v && !hide->show);
    }
    EXPECT_EQ(std::string(findLayoutOperation("makeRiddleBg4_5f_1a_2a1")->view->name),
              "bg4-5f-1a-2a1.png");
    // Key pictures and event pictures have no layout.
    for (const char* other : {"bg4-1-2a-1a-1abutton7.png", "bg4-1a.png", "bg4-10-1.png",
                              "bg4-1-3a-7f.png", "background0.png", "bg4-1-2a"}) {
        // An unknown name gives null from findView but an empty layout from layoutOf. An empty
        // layout alone therefore does not tell an unknown name from a view without elements.
        EXPECT_EQ(findView(other), nullptr) << other;
        EXPECT_TRUE(layoutOf(other).empty()) << other;
    }
    EXPECT_FALSE(findLayoutOperation("makeRiddleBg4_9"));
}

// A spot the player can tap answers it: every hotspot of a layout is one its view's touch rules
// test (the clock hand is a picture, drawn and never tested), and a view has touch rules exactly
// when its layout is not empty.
TEST(ViewsData, EveryHotspotIsOneItsViewsRulesTest) {
    ASSERT_TRUE(touch::tableErrors().empty());
    // A view gets a key only when one of its entries has at least one test, so an entry without
    // tests counts as no rules.
    std::map<std::string, std::set<int>> tested;
    for (const touch::Entry& entry : touch::table()) {
        for (const touch::Test& t : entry.tests) tested[entry.view].insert(t.tag);
    }
    std::vector<std::string> dead;
    for (const ViewRow& v : allViews()) {
        // Equality checks both directions: rules without a layout fail just like a layout without
        // rules. This must come before the loop below, where tested[v.name] inserts an empty set
        // for a view that had no key.
        EXPECT_EQ(tested.count(v.name) == 1, !v.layout.empty()) << v.name;
        for (const LayoutElement& e : v.layout) {
            // Only hotspots without a test are gathered here. The reverse, a tested tag with no
            // element in its view, is covered by the TablesPlayable tests.
            if (e.kind == ElementKind::Hotspot && !tested[v.name].count(e.tag)) {
                dead.push_back(std::string(v.name) + " " + std::to_string(e.tag));
            }
        }
    }
    EXPECT_EQ(dead, std::vector<std::string>{});
}

TEST(ViewsData, TheElevenFamiliesAreIdentical) {
    const std::vector<std::vector<const char*>> families = {
        {"bg4-1", "bg4-1z"},
        {"bg4-1-3a", "bg4-1-3a2", "bg4-1-3b", "bg4-1-3b2"},
        {"bg4-1-3a-7a", "bg4-1-3a-7b", "bg4-1-3a-7c", "bg4-1-3a-7d"},
        {"bg4-1-4a", "bg4-1-4a2"},
        {"bg4-1-4a-1b-1a", "bg4-1-4a-1b-1b", "bg4-1-4a-1b-1c"},
        {"bg4-1-4a-1b-2a", "bg4-1-4a-1b-2b"},
        {"bg4-3-1a-1a", "bg4-3-1a-1b"},
        {"bg4-3-3a-2a", "bg4-3-3a-2b"},
        {"bg4-5a-2a-1b", "bg4-5a-2a-1c"},
        {"bg4-8-1a-1b", "bg4-8-1a-1c", "bg4-8-1a-1d"},
        {"bg4-8-1a-2a", "bg4-8-1a-2b"},
    };
    for (const auto& family : families) {
        // The first member is the pattern for the rest, itself included.
        const auto first = layoutOf(png(family[0]));
        // A misspelt name would give an empty layout, and a family of empty layouts would pass as
        // identical.
        ASSERT_FALSE(first.empty()) << family[0];
        for (const char* member : family) {
            const auto layout = layoutOf(png(member));
            // Guards the indexing of first[i] below. Elements are matched by position, so the same
            // elements in another order also fail.
            ASSERT_EQ(layout.size(), first.size()) << member;
            for (std::size_t i = 0; i < layout.size(); ++i) {
                EXPECT_TRUE(sameGeometry(layout[i], first[i]))
                    << member << " tag " << layout[i].tag;
            }
        }
    }
    // The keyboards share their twelve keys and differ in a thirteenth element.
    const auto bare = layoutOf("bg4-1-2a-1a-2a.png");
    ASSERT_EQ(bare.size(), 12u);
    for (const char* kb : {"bg4-1-2a-1a-1a.png", "bg4-1-2a-1a-1b.png"}) {
        const auto layout = layoutOf(kb);
        ASSERT_EQ(layout.size(), 13u);
        // Only indexes 0 to 11 are compared, so the shared keys must stand first and in the same
        // order, with the extra element last.
        for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(sameGeometry(layout[i], bare[i])) << kb;
    }
}

TEST(ViewsData, ReusedTagsKeepTheirGeometryExceptTag93) {
    std::map<int, const LayoutElement*> first;
    std::set<int> clashes;
    for (const ViewRow& v : allViews()) {
        for (const LayoutElement& e : v.layout) {
            // The first element seen with a tag stays as the pattern, and emplace hands it back
            // for later ones. Pictures over spots are not skipped, so one that shared its spot's
            // tag would clash on its kind.
            auto [it, fresh] = first.emplace(e.tag, &e);
            if (!fresh && !sameGeometry(*it->second, e)) clashes.insert(e.tag);
        }
    }
    EXPECT_EQ(clashes, std::set<int>{93});
    // Taken by position, so reordering either row breaks the checks below even if no value
    // changes; the tag checks show when that has happened.
    const LayoutElement& big = layoutOf("bg4-1-4a-3a.png")[1];
    const LayoutElement& small = layoutOf("bg4-1-4a-3a2.png")[0];
    EXPECT_EQ(big.tag, 93);
    EXPECT_EQ(small.tag, 93);
    EXPECT_FLOAT_EQ(big.width, 0.25f);
    EXPECT_FLOAT_EQ(big.height, 0.2f);
    EXPECT_FLOAT_EQ(small.width, 0.1f);
    EXPECT_FLOAT_EQ(small.height, 0.15f);
    // The two versions of tag 93 share their position and differ only in size.
    EXPECT_TRUE(big.x == small.x && big.y == small.y && big.x == 0.48f && big.y == 0.58f);
}

TEST(ViewsData, SpotsOfOneViewOnlyOverlapWhereTheArtOrARuleNeedsIt) {
    // view stem, then tags that may overlap one another within it.
    std::set<int> keyboard = range(29, 40);
    // One set serves all three keyboards: any two of its 14 tags may overlap in any of those
    // views.
    keyboard.insert({42, 258});
    // Tags are allowed only within one set. Listing {239, 68} and {239, 69} apart lets both
    // overlap 239 but not each other, which a single larger set would permit.
    const std::vector<std::pair<const char*, std::vector<std::set<int>>>> allowed = {
        {"bg4-1-2a-1a-1a", {keyboard}},
        {"bg4-1-2a-1a-1b", {keyboard}},
        {"bg4-1-2a-1a-2a", {keyboard}},
        // The sockets lie on the fixture; 74 continues into 25.
        {"bg4-1-3a-7e", {{239, 68}, {239, 69}, {239, 70}, {239, 71}, {239, 72}}},
        {"bg4-1-3a-7i", {{74, 25}}},
        {"bg4-2-2a-2a", {{102, 231}}},
        {"bg4-6-2a", {{244, 192}, {244, 193}, {244, 194}, {244, 195}, {244, 196}}},
        {"bg4-3-3a-2a-1a", {{227, 140}}},
    };
    auto isAllowed = [&](const std::string& view, int a, int b) {
        for (const auto& [stem, groups] : allowed) {
            if (png(stem) != view) continue;
            for (const auto& g : groups) {
                if (g.count(a) && g.count(b)) return true;
            }
        }
        return false;
    };
    for (const ViewRow& v : allViews()) {
        for (std::size_t i = 0; i < v.layout.size(); ++i) {
            // Starting after i meets each pair once, so isAllowed must give the same answer for
            // both orders of the tags, as it does.
            for (std::size_t j = i + 1; j < v.layout.size(); ++j) {
                const LayoutElement& a = v.layout[i];
                const LayoutElement& b = v.layout[j];
                // Such a picture covers its spot completely and would otherwise be reported each
                // time.
                if (overASpot(v, a) || overASpot(v, b)) continue;
                if (overlaps(elementBounds(a), elementBounds(b))) {
                    // Works one way only: a listed pair that no longer overlaps goes unnoticed, so
                    // stale entries in the list have to be removed by hand.
                    EXPECT_TRUE(isAllowed(v.name, a.tag, b.tag))
                        << v.name << ": " << a.tag << " overlaps " << b.tag;
                }
            }
        }
    }
}

// Returns a reference to the first element with the tag, not a copy, so callers can inspect its
// opacity rule and file in place.
const LayoutElement& element(std::string_view view, int tag) {
    for (const LayoutElement& e : layoutOf(view)) {
        if (e.tag == tag) return e;
    }
    ADD_FAILURE() << view << " has no tag " << tag;
    // A missing tag fails the test but does not stop it, so the caller still needs something to
    // read. The blank is static because the returned reference must outlive this call.
    static const LayoutElement none{};
    return none;
}

TEST(ViewsData, ContinuingRulesFindTheNextSpotUnderTheSamePoint) {
    // tag 58 of spot 3 leads on to 237 of spot 5; tag 171 of bg4-5a-2b on to 177 of -1c.
    const struct {
        const char* from;
        int fromTag;
        const char* to;
        int toTag;
    } cases[] = {
        {"bg4-1-3a-3a.png", 58, "bg4-1-3a-5a.png", 237},
        {"bg4-1-3a-3b.png", 58, "bg4-1-3a-5a.png", 237},
        {"bg4-1-3a-3c.png", 58, "bg4-1-3a-5a.png", 237},
        {"bg4-5a-2b.png", 171, "bg4-5a-2a-1c.png", 177},
    };
    for (const auto& c : cases) {
        // One tap point has to lie in both boxes for the second view's rule to take over, so a
        // shared edge is not enough.
        EXPECT_TRUE(overlaps(elementBounds(element(c.from, c.fromTag)),
                             elementBounds(element(c.to, c.toTag))))
            << c.from << " " << c.fromTag;
    }
}

TEST(ViewsData, SpotsAreSizedForAFinger) {
    // The keyboard's black keys, the narrow spots of the wall and the keyhole are set by the art.
    const std::set<int> tight = {37, 38, 39, 40, 50, 54, 74};
    for (const ViewRow& v : allViews()) {
        for (const LayoutElement& e : v.layout) {
            if (e.kind != ElementKind::Hotspot || tight.count(e.tag)) continue;
            // Sizes are fractions of the view, so the limits are 8% of its width and 12% of its
            // height. A size of exactly 0.08f or 0.12f passes.
            EXPECT_TRUE(e.width >= 0.08f && e.height >= 0.12f) << v.name << " tag " << e.tag;
            // Only the position must lie inside the view; the box itself may run past the edge.
            EXPECT_TRUE(e.x > 0 && e.x < 1 && e.y > 0 && e.y < 1) << v.name << " tag " << e.tag;
        }
    }
}

TEST(ViewsData, BoundsAgreeWithTheEngineSprite) {
    for (const ViewRow& v : allViews()) {
        for (const LayoutElement& e : v.layout) {
            pf::Sprite* s =
                pf::Sprite::createBlank({0, 0, kViewWidth * e.width, kViewHeight * e.height});
            s->setAnchorPoint({e.anchorX, e.anchorY});
            s->setPosition(kViewWidth * e.x, kViewHeight * e.y);
            // Tag 140, the clock hand, is turned a further 30 so that the comparison also covers a
            // rotated box whose anchor is far from its middle.
            s->setRotation(e.rotation + (e.tag == 140 ? 30.0f : 0.0f));
            LayoutElement turned = e;
            // Reads the angle back from the sprite so that both boxes are worked out from the same
            // value.
            turned.rotation = s->getRotation();
            const pf::Rect engine = s->getBoundingBox();
            const pf::Rect ours = elementBounds(turned);
            EXPECT_NEAR(engine.minX(), ours.minX(), 0.01f) << v.name << " " << e.tag;
            EXPECT_NEAR(engine.minY(), ours.minY(), 0.01f) << v.name << " " << e.tag;
            EXPECT_NEAR(engine.maxX(), ours.maxX(), 0.01f) << v.name << " " << e.tag;
            EXPECT_NEAR(engine.maxY(), ours.maxY(), 0.01f) << v.name << " " << e.tag;
        }
    }
    // The sprites come from a create function and are not released by hand; draining the pool
    // after the loop lets them go once none is in use.
    pf::AutoreleasePool::drain();

    // A tilted key hits in its whole enclosing box: key 29 reaches past where key 30 starts.
    const pf::Rect k29 = elementBounds(element("bg4-1-2a-1a-1a.png", 29));
    const pf::Rect k30 = elementBounds(element("bg4-1-2a-1a-1a.png", 30));
    EXPECT_NEAR(k29.size.width / kViewWidth, 0.152f, 0.001f);
    EXPECT_NEAR(k29.size.height / kViewHeight, 0.343f, 0.001f);
    // Key 29 ends at 0.196 of the width and key 30 starts at 0.160, so their boxes share about
    // 0.036. This is why the overlap test lets keyboard tags overlap.
    EXPECT_NEAR(k29.maxX() / kViewWidth, 0.196f, 0.001f);
    EXPECT_NEAR(k30.minX() / kViewWidth, 0.160f, 0.001f);
    // Unlike elementBounds, this rectangle carries no place in the view: its origin is 0, 0.
    EXPECT_EQ(hotspotTextureRect(element("bg4-1.png", 26)), pf::Rect(0, 0, 213.5f, 144));
}

TEST(ViewsData, PictureOpacityFollowsItsRule) {
    std::map<std::string, bool> flags;
    std::map<std::string, int> numbers;
    // An absent key returns the default passed in by the opacity rule, so leaving a key out tests
    // that default. The maps are captured by reference, so each change below shows at the next
    // call.
    const FlagReader flag = [&](std::string_view k, bool def) {
        auto it = flags.find(std::string(k));
        return it == flags.end() ? def : it->second;
    };
    const IntReader number = [&](std::string_view k, int def) {
        auto it = numbers.find(std::string(k));
        return it == numbers.end() ? def : it->second;
    };
    const auto opacity = [&](const char* view, int tag) {
        return elementOpacity(element(view, tag), flag, number);
    };

    // Sockets: hidden while their item is still to be placed; an absent flag reads as placed.
    const LayoutElement& socket3 = element("bg4-1-3a-7e.png", 70);
    EXPECT_STREQ(socket3.file, "riddle2button3.png");
    EXPECT_EQ(opacity("bg4-1-3a-7e.png", 70), 255);
    // The flag works against its effect: true gives 0, while false or no flag gives 255.
    flags["event411button3"] = true;
    EXPECT_EQ(opacity("bg4-1-3a-7e.png", 70), 0);
    flags["event411button3"] = false;
    EXPECT_EQ(opacity("bg4-1-3a-7e.png", 70), 255);
    // The socket's rule is not marked for reading on every show, unlike that of the clock buttons
    // below.
    EXPECT_FALSE(socket3.opacity.everyShow);

    // Clock buttons: shown while event402a holds in stage 3, asked again on every show.
    const struct {
        // An empty optional means the key is absent. With stage 3 and no event402a the expected
        // 255 shows that the flag defaults to true; with the flag set and no stage the expected 0
        // shows that the default stage is not 3.
        std::optional<bool> event402a;
        std::optional<int> stage;
        int expected;
    } clock[] = {{true, 3, 255}, {true, 2, 0}, {false, 3, 0}, {{}, 3, 255}, {true, {}, 0}};
    for (const auto& c : clock) {
        // Clears both keys first, or a case meant to test an absent value would see the one before
        // it.
        flags.erase("event402a");
        numbers.erase("stageProgress");
        if (c.event402a) flags["event402a"] = *c.event402a;
        if (c.stage) numbers["stageProgress"] = *c.stage;
        EXPECT_EQ(opacity("bg4-3-3a-2a-1a.png", 141), c.expected);
        EXPECT_EQ(opacity("bg4-3-3a-2a-1a.png", 142), c.expected);
    }
    EXPECT_TRUE(element("bg4-3-3a-2a-1a.png", 141).opacity.everyShow);

    // The hand: opaque, anchored near its foot, made at z 6; every other element at z 5.
    const LayoutElement& hand = element("bg4-3-3a-2a-1a.png", 140);
    EXPECT_STREQ(hand.file, "bg1-3-3a-2a-1a_item1.png");
    EXPECT_EQ(opacity("bg4-3-3a-2a-1a.png", 140), 255);
    EXPECT_EQ(hand.firstZ, 6);
    EXPECT_FLOAT_EQ(hand.anchorY, 0.08f);
    for (const ViewRow& v : allViews()) {
        for (const LayoutElement& e : v.layout) {
            if (e.tag != 140) {
                EXPECT_EQ(e.firstZ, kLayoutShownZ) << v.name << " " << e.tag;
            }
            if (e.kind == ElementKind::Hotspot) {
                // Hotspots are never drawn, though they still take taps. The readers here hold
                // whatever the last clock case left.
                EXPECT_EQ(elementOpacity(e, flag, number), 0);
            }
            // Holds both ways: every picture names a file and every hotspot has a null one, so
            // code reading file must check the kind or the pointer first.
            EXPECT_EQ(e.kind == ElementKind::Picture, e.file != nullptr) << v.name << " " << e.tag;
        }
    }

    // Counter and sequence pictures start transparent, on their first picture.
    for (const auto& [view, tag, file] : std::vector<std::tuple<const char*, int, const char*>>{
             {"bg4-2-2a-2a-1.png", 104, "riddle1button2count1.png"},
             {"bg4-2-4a-3a-1.png", 119, "riddle5button4count1.png"},
             {"bg4-5f-1a-2a.png", 186, "riddle6button6count1.png"},
             {"bg4-6-2a.png", 192, "riddle3button1count1.png"},
             {"bg4-5a-1b.png", 164, "riddle4button3.png"}}) {
        EXPECT_STREQ(element(view, tag).file, file);
        // These are pictures with a file, yet they start at 0 like a hotspot, so an opacity of 0
        // does not reveal an element's kind.
        EXPECT_EQ(opacity(view, tag), 0) << view << " " << tag;
    }
}

}  // namespace

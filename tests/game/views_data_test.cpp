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

#include "platform/ref.h"
#include "platform/sprite.h"

namespace {

std::string png(std::string_view stem) {
    return std::string(stem) + ".png";
}

std::set<int> tagsOf(std::string_view view) {
    std::set<int> tags;
    for (const LayoutElement& e : layoutOf(view)) tags.insert(e.tag);
    return tags;
}

std::set<int> range(int first, int last) {
    std::set<int> s;
    for (int t = first; t <= last; ++t) s.insert(t);
    return s;
}

// Every tag each view's touch rules test, entry by entry ("same as" entries spelled out).
const std::vector<std::pair<const char*, std::set<int>>>& testedTags() {
    static const std::set<int> keys = range(29, 40);
    static const std::set<int> wall = {46, 50, 54, 57, 60, 62};
    static const auto with = [](std::set<int> s, std::initializer_list<int> more) {
        s.insert(more);
        return s;
    };
    static const std::vector<std::pair<const char*, std::set<int>>> table = {
        {"bg4-1", {26, 27, 44, 77}},
        {"bg4-1z", {26, 27, 44, 77}},
        {"bg4-1g", {283}},
        {"bg4-1-2a", {28, 43, 123}},
        {"bg4-1-2a-1a", {41}},
        {"bg4-1-2a-1a-1a", with(keys, {258})},
        {"bg4-1-2a-1a-1b", with(keys, {42})},
        {"bg4-1-2a-1a-2a", keys},
        {"bg4-1-2a-2a", {254}},
        {"bg4-1-2a-2e", {199}},
        {"bg4-1-3a", wall},
        {"bg4-1-3a2", wall},
        {"bg4-1-3b", wall},
        {"bg4-1-3b2", wall},
        {"bg4-1-3a-1a", {235}},
        {"bg4-1-3a-2a", {259}},
        {"bg4-1-3a-3a", {236, 58, 47}},
        {"bg4-1-3a-3b", {275, 58, 47}},
        {"bg4-1-3a-3c", {275, 53, 58, 47}},
        {"bg4-1-3a-3c-1", {249}},
        {"bg4-1-3a-4a", {234, 61}},
        {"bg4-1-3a-4b", {56, 61}},
        {"bg4-1-3a-4b-1", {250}},
        {"bg4-1-3a-5a", {237}},
        {"bg4-1-3a-6a", {238}},
        {"bg4-1-3a-6b", {278}},
        {"bg4-1-3a-7a", {67}},
        {"bg4-1-3a-7b", {67}},
        {"bg4-1-3a-7c", {67}},
        {"bg4-1-3a-7d", {67}},
        {"bg4-1-3a-7e", {72, 63, 64, 68, 69, 70, 71, 239}},
        {"bg4-1-3a-7i", {74, 63, 64, 25}},
        {"bg4-1-3a-7p", {63, 64, 281}},
        {"bg4-1-3a-7q", {63, 64}},
        {"bg4-1-4a", {78, 90, 91}},
        {"bg4-1-4a2", {78, 90, 91}},
        {"bg4-1-4a-1a", {229}},
        {"bg4-1-4a-1b", {80, 83}},
        {"bg4-1-4a-1b-1a", {81}},
        {"bg4-1-4a-1b-1b", {81}},
        {"bg4-1-4a-1b-1c", {81}},
        {"bg4-1-4a-1b-2a", {87, 84}},
        {"bg4-1-4a-1b-2b", {87, 84}},
        {"bg4-1-4a-1b-2c", {87, 85}},
        {"bg4-1-4a-1b-2b-1", {248}},
        {"bg4-1-4a-1b-2c-1", {251}},
        {"bg4-1-4a-3a", {257, 93}},
        {"bg4-1-4a-3a2", {93}},
        {"bg4-1-4a-3a-a", {230}},
        {"bg4-1-4a-3a-b", {95}},
        {"bg4-1-4a-3a-c", {264}},
        {"bg4-2", {97, 99, 108, 111, 122}},
        {"bg4-2-2a", {100, 101}},
        {"bg4-2-2a-2a", {102, 231}},
        {"bg4-2-2a-2b", {266}},
        {"bg4-2-2a-2a-1", {103, 104, 105}},
        {"bg4-2-3a", {109, 110}},
        {"bg4-2-4a", {112, 113, 114}},
        {"bg4-2-4a-3a", {115, 232}},
        {"bg4-2-4a-3a-1", {116, 117, 118, 119}},
        {"bg4-2-4a-3b", {277}},
        {"bg4-2-5a", {255}},
        {"bg4-3", {125, 131, 134}},
        {"bg4-3-1a", {126, 130}},
        {"bg4-3-1a-1a", {276}},
        {"bg4-3-1a-1b", {276}},
        {"bg4-3-1a-1c", {279}},
        {"bg4-3-2a", {132}},
        {"bg4-3-2b", {282}},
        {"bg4-3-2a-1a", {133, 256}},
        {"bg4-3-3a", {135, 136}},
        {"bg4-3-3a-2a", {139, 137}},
        {"bg4-3-3a-2a-1a", {227, 142, 141}},
        {"bg4-3-3a-2b", {139, 137}},
        {"bg4-3-3a-2c", {139}},
        {"bg4-4", {145, 143, 147, 154, 157}},
        {"bg4-4-1a", {144, 253}},
        {"bg4-4-1a-1a", {228}},
        {"bg4-4-1a-1b", {146}},
        {"bg4-4-2a", {148, 149, 152}},
        {"bg4-4-2a-2a", {150}},
        {"bg4-4-2a-2b", {265}},
        {"bg4-4-2a-3a", {263}},
        {"bg4-4-3a", {155, 156}},
        {"bg4-4-4a", {158, 159}},
        {"bg4-5a", {160, 170, 212}},
        {"bg4-5z", {260, 160, 170, 212}},
        {"bg4-5a-1a", {242}},
        {"bg4-5a-1b", {162, 163, 164, 165, 166}},
        {"bg4-5a-1c", {273}},
        {"bg4-5a-1d", {169}},
        {"bg4-5a-1d-1", {247}},
        {"bg4-5a-2a", {171, 172}},
        {"bg4-5a-2b", {124, 171}},
        {"bg4-5a-2a-1a", {245}},
        {"bg4-5a-2a-1b", {177}},
        {"bg4-5a-2a-1c", {177}},
        {"bg4-5a-2a-2a", {269}},
        {"bg4-5f", {178, 170, 212}},
        {"bg4-5f-1a", {179, 180}},
        {"bg4-5f-1a-1a", {261}},
        {"bg4-5f-1a-2a", {181, 182, 183, 184, 185, 186, 187}},
        {"bg4-5f-1a-2a1", {187}},
        {"bg4-5f-1a-2b", {280}},
        {"bg4-6", {190, 191}},
        {"bg4-6-1a", {267}},
        {"bg4-6-2a", {192, 193, 194, 195, 196, 244}},
        {"bg4-6-2d", {198}},
        {"bg4-6-2f-1", {274}},
        {"bg4-6-2f-2", {262}},
        {"bg4-7", {200, 204, 210}},
        {"bg4-7-1a", {201}},
        {"bg4-7-1a-1", {202}},
        {"bg4-7-1b", {271}},
        {"bg4-7-2a", {243}},
        {"bg4-7-2b", {207}},
        {"bg4-7-2c", {208}},
        {"bg4-7-2d", {209, 272}},
        {"bg4-7-2e", {209}},
        {"bg4-7-2e-1", {246}},
        {"bg4-7-3a", {268}},
        {"bg4-8", {211, 205}},
        {"bg4-8-1a", {213, 216}},
        {"bg4-8-1a-1a", {270}},
        {"bg4-8-1a-1b", {214}},
        {"bg4-8-1a-1c", {214}},
        {"bg4-8-1a-1d", {214}},
        {"bg4-8-1a-2a", {217, 218}},
        {"bg4-8-1a-2b-1", {240}},
        {"bg4-8-1a-2b-2", {252}},
        {"bg4-8-1a-2b", {217, 218}},
        {"bg4-8-1a-2c", {217, 219}},
        {"bg4-8-2a", {241}},
    };
    return table;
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

bool sameGeometry(const LayoutElement& a, const LayoutElement& b) {
    return a.tag == b.tag && a.kind == b.kind && a.width == b.width && a.height == b.height &&
           a.x == b.x && a.y == b.y && a.rotation == b.rotation && a.anchorX == b.anchorX &&
           a.anchorY == b.anchorY &&
           std::string_view(a.file ? a.file : "") == (b.file ? b.file : "") && a.firstZ == b.firstZ;
}

// Overlap with some area: boxes that only touch along an edge do not count.
bool overlaps(const pf::Rect& a, const pf::Rect& b) {
    constexpr float kEps = 0.01f;
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > kEps &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > kEps;
}

TEST(ViewsData, CountsMatchTheRoomLists) {
    const auto views = allViews();
    EXPECT_EQ(views.size(), 171u);

    std::map<char, int> perRoom;
    int empty = 0, elements = 0, hotspots = 0, pictures = 0;
    std::size_t largest = 0;
    std::set<int> tags;
    for (const ViewRow& v : views) {
        ++perRoom[v.name[4]];
        if (v.layout.empty()) ++empty;
        largest = std::max(largest, v.layout.size());
        for (const LayoutElement& e : v.layout) {
            ++elements;
            (e.kind == ElementKind::Hotspot ? hotspots : pictures)++;
            tags.insert(e.tag);
        }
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
    EXPECT_EQ(*tags.begin(), 25);
    EXPECT_EQ(*tags.rbegin(), 283);
    EXPECT_EQ(largest, 13u);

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
        ASSERT_TRUE(name.starts_with("bg4-") && name.ends_with(".png")) << name;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        std::string id = name.substr(3, name.size() - 7);
        std::replace(id.begin(), id.end(), '-', '_');
        EXPECT_EQ(std::string(v.makeRiddle), "makeRiddleBg4" + id);
        EXPECT_EQ(std::string(v.makeNonRiddle), "makeNonRiddleBg4" + id);
        EXPECT_EQ(findView(name), &v);

        const auto show = findLayoutOperation(v.makeRiddle);
        const auto hide = findLayoutOperation(v.makeNonRiddle);
        ASSERT_TRUE(show && hide) << name;
        EXPECT_TRUE(show->view == &v && show->show);
        EXPECT_TRUE(hide->view == &v && !hide->show);
    }
    EXPECT_EQ(std::string(findLayoutOperation("makeRiddleBg4_5f_1a_2a1")->view->name),
              "bg4-5f-1a-2a1.png");
    // Key pictures and event pictures have no layout.
    for (const char* other : {"bg4-1-2a-1a-1abutton7.png", "bg4-1a.png", "bg4-10-1.png",
                              "bg4-1-3a-7f.png", "background0.png", "bg4-1-2a"}) {
        EXPECT_EQ(findView(other), nullptr) << other;
        EXPECT_TRUE(layoutOf(other).empty()) << other;
    }
    EXPECT_FALSE(findLayoutOperation("makeRiddleBg4_9"));
}

TEST(ViewsData, LayoutsHoldExactlyTheTagsTheTouchRulesTest) {
    EXPECT_EQ(testedTags().size(), 133u);
    std::set<std::string> withRules;
    for (const auto& [stem, tested] : testedTags()) {
        const std::string name = png(stem);
        withRules.insert(name);
        std::set<int> expected = tested;
        // The clock hand is drawn, never tested.
        if (name == "bg4-3-3a-2a-1a.png") expected.insert(140);
        EXPECT_EQ(tagsOf(name), expected) << name;
    }
    for (const ViewRow& v : allViews()) {
        EXPECT_EQ(withRules.count(v.name) == 1, !v.layout.empty()) << v.name;
    }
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
        const auto first = layoutOf(png(family[0]));
        ASSERT_FALSE(first.empty()) << family[0];
        for (const char* member : family) {
            const auto layout = layoutOf(png(member));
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
        for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(sameGeometry(layout[i], bare[i])) << kb;
    }
}

TEST(ViewsData, ReusedTagsKeepTheirGeometryExceptTag93) {
    std::map<int, const LayoutElement*> first;
    std::set<int> clashes;
    for (const ViewRow& v : allViews()) {
        for (const LayoutElement& e : v.layout) {
            auto [it, fresh] = first.emplace(e.tag, &e);
            if (!fresh && !sameGeometry(*it->second, e)) clashes.insert(e.tag);
        }
    }
    EXPECT_EQ(clashes, std::set<int>{93});
    const LayoutElement& big = layoutOf("bg4-1-4a-3a.png")[1];
    const LayoutElement& small = layoutOf("bg4-1-4a-3a2.png")[0];
    EXPECT_EQ(big.tag, 93);
    EXPECT_EQ(small.tag, 93);
    EXPECT_FLOAT_EQ(big.width, 0.25f);
    EXPECT_FLOAT_EQ(big.height, 0.2f);
    EXPECT_FLOAT_EQ(small.width, 0.1f);
    EXPECT_FLOAT_EQ(small.height, 0.15f);
    EXPECT_TRUE(big.x == small.x && big.y == small.y && big.x == 0.48f && big.y == 0.58f);
}

TEST(ViewsData, SpotsOfOneViewOnlyOverlapWhereTheArtOrARuleNeedsIt) {
    // view stem, then tags that may overlap one another within it.
    std::set<int> keyboard = range(29, 40);
    keyboard.insert({42, 258});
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
            for (std::size_t j = i + 1; j < v.layout.size(); ++j) {
                const LayoutElement& a = v.layout[i];
                const LayoutElement& b = v.layout[j];
                if (overlaps(elementBounds(a), elementBounds(b))) {
                    EXPECT_TRUE(isAllowed(v.name, a.tag, b.tag))
                        << v.name << ": " << a.tag << " overlaps " << b.tag;
                }
            }
        }
    }
}

const LayoutElement& element(std::string_view view, int tag) {
    for (const LayoutElement& e : layoutOf(view)) {
        if (e.tag == tag) return e;
    }
    ADD_FAILURE() << view << " has no tag " << tag;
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
            EXPECT_TRUE(e.width >= 0.08f && e.height >= 0.12f) << v.name << " tag " << e.tag;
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
            s->setRotation(e.rotation + (e.tag == 140 ? 30.0f : 0.0f));
            LayoutElement turned = e;
            turned.rotation = s->getRotation();
            const pf::Rect engine = s->getBoundingBox();
            const pf::Rect ours = elementBounds(turned);
            EXPECT_NEAR(engine.minX(), ours.minX(), 0.01f) << v.name << " " << e.tag;
            EXPECT_NEAR(engine.minY(), ours.minY(), 0.01f) << v.name << " " << e.tag;
            EXPECT_NEAR(engine.maxX(), ours.maxX(), 0.01f) << v.name << " " << e.tag;
            EXPECT_NEAR(engine.maxY(), ours.maxY(), 0.01f) << v.name << " " << e.tag;
        }
    }
    pf::AutoreleasePool::drain();

    // A tilted key hits in its whole enclosing box: key 29 reaches past where key 30 starts.
    const pf::Rect k29 = elementBounds(element("bg4-1-2a-1a-1a.png", 29));
    const pf::Rect k30 = elementBounds(element("bg4-1-2a-1a-1a.png", 30));
    EXPECT_NEAR(k29.size.width / kViewWidth, 0.171f, 0.001f);
    EXPECT_NEAR(k29.size.height / kViewHeight, 0.437f, 0.001f);
    EXPECT_NEAR(k29.maxX() / kViewWidth, 0.205f, 0.001f);
    EXPECT_NEAR(k30.minX() / kViewWidth, 0.153f, 0.001f);
    EXPECT_EQ(hotspotTextureRect(element("bg4-1.png", 26)), pf::Rect(0, 0, 213.5f, 144));
}

TEST(ViewsData, PictureOpacityFollowsItsRule) {
    std::map<std::string, bool> flags;
    std::map<std::string, int> numbers;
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
    flags["event411button3"] = true;
    EXPECT_EQ(opacity("bg4-1-3a-7e.png", 70), 0);
    flags["event411button3"] = false;
    EXPECT_EQ(opacity("bg4-1-3a-7e.png", 70), 255);
    EXPECT_FALSE(socket3.opacity.everyShow);

    // Clock buttons: shown while event402a holds in stage 3, asked again on every show.
    const struct {
        std::optional<bool> event402a;
        std::optional<int> stage;
        int expected;
    } clock[] = {{true, 3, 255}, {true, 2, 0}, {false, 3, 0}, {{}, 3, 255}, {true, {}, 0}};
    for (const auto& c : clock) {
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
                EXPECT_EQ(elementOpacity(e, flag, number), 0);
            }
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
        EXPECT_EQ(opacity(view, tag), 0) << view << " " << tag;
    }
}

}  // namespace

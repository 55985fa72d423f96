// The rule and event tables read as a player meets them: every tag a rule tests can be tapped
// somewhere (not only under a control or an earlier tested spot), every event a rule, an event,
// a puzzle, the item box or a passage starts exists, and every passage an event or a rule opens is
// one of the 56 there are.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/content/steps.h"
#include "game/exploration/events_table.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"
#include "game/items/item_box_rules.h"
#include "game/registry/tables.h"

namespace {

constexpr float kW = kViewWidth, kH = kViewHeight;

// The controls over a view, at their places, with the default pack's sizes: both menu buttons,
// and the side arrows on a main view or the back arrow in a close-up.
std::vector<pf::Rect> controlsOver(std::string_view view) {
    auto box = [](float fx, float fy, float w, float h) {
        return pf::Rect(fx * kW - w / 2, fy * kH - h / 2, w, h);
    };
    std::vector<pf::Rect> out = {box(0.925f, 0.29f, 100, 56), box(0.82f, 0.13f, 100, 56)};
    if (isMainView(view)) {
        out.push_back(box(0.07f, 0.5f, 80, 80));
        out.push_back(box(0.94f, 0.5f, 80, 80));
    } else {
        out.push_back(box(0.075f, 0.283f, 80, 80));
    }
    return out;
}

const LayoutElement* elementOf(std::string_view view, int tag) {
    for (const LayoutElement& e : layoutOf(view)) {
        if (e.tag == tag) return &e;
    }
    return nullptr;
}

bool endsThePass(const touch::Test& test) {
    for (const touch::Branch& b : test.decision) {
        if (b.continues) return false;
    }
    return true;
}

// The share of the tag's box, on the screen, that neither a control nor an earlier tested spot
// whose every leaf ends the pass takes first; and whether its centre is free.
struct Reach {
    float freeShare;
    bool centreFree;
};
Reach reachOf(const touch::Entry& entry, std::size_t index) {
    const std::string_view view = entry.view;
    const LayoutElement* e = elementOf(view, entry.tests[index].tag);
    if (!e) return {0, false};
    std::vector<pf::Rect> taken = controlsOver(view);
    for (std::size_t j = 0; j < index; ++j) {
        const LayoutElement* earlier = elementOf(view, entry.tests[j].tag);
        if (earlier && endsThePass(entry.tests[j])) taken.push_back(elementBounds(*earlier));
    }
    auto free = [&](pf::Vec2 p) {
        if (p.x < 0 || p.y < 0 || p.x > kW || p.y > kH) return false;
        for (const pf::Rect& r : taken) {
            if (r.contains(p)) return false;
        }
        return true;
    };
    const pf::Rect box = elementBounds(*e);
    constexpr int kSteps = 24;
    int freePoints = 0;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            const pf::Vec2 p(box.origin.x + box.size.width * (i + 0.5f) / kSteps,
                             box.origin.y + box.size.height * (j + 0.5f) / kSteps);
            freePoints += free(p) ? 1 : 0;
        }
    }
    return {float(freePoints) / (kSteps * kSteps), free(pf::Vec2(box.midX(), box.midY()))};
}

TEST(TablesPlayable, EveryTestedTagCanBeTappedWhereThePlayerSeesIt) {
    ASSERT_TRUE(touch::tableErrors().empty());
    std::vector<std::string> unreachable, centreTaken;
    for (const touch::Entry& entry : touch::table()) {
        for (std::size_t i = 0; i < entry.tests.size(); ++i) {
            const std::string where =
                std::string(entry.view) + " " + std::to_string(entry.tests[i].tag);
            ASSERT_NE(elementOf(entry.view, entry.tests[i].tag), nullptr) << where;
            const Reach reach = reachOf(entry, i);
            if (reach.freeShare < 0.1f) unreachable.push_back(where);
            if (!reach.centreFree) centreTaken.push_back(where);
        }
    }
    EXPECT_EQ(unreachable, std::vector<std::string>{});
    // Spots whose middle lies under an earlier spot, each with most of its box free: large
    // backgrounds behind a lock or the dials. No spot's middle lies under a control.
    EXPECT_EQ(centreTaken, (std::vector<std::string>{"bg4-2-2a-2a.png 231", "bg4-6-2a.png 244"}));
}

// Every step of every table, the steps of a frame animation's last run included.
void eachStep(const std::function<void(const steps::Step&, const std::string&)>& visit) {
    std::function<void(const steps::Step&, const std::string&)> step =
        [&](const steps::Step& s, const std::string& where) {
            visit(s, where);
            if (s.frames) {
                for (const steps::Step& last : s.frames->last) step(last, where + " (last frame)");
            }
        };
    content::forEachStep([&](const steps::Step& s, const char* file, int line) {
        step(s, std::string(file) + ":" + std::to_string(line));
    });
}

// Every event name a rule, another event or a puzzle leads to.
void eachEventNamed(const std::function<void(const std::string&, const std::string&)>& visit) {
    eachStep([&](const steps::Step& s, const std::string& where) {
        if (s.next) visit(s.next, where);
        if (s.op == steps::Op::Event && s.text) visit(s.text, where);
    });
}

TEST(TablesPlayable, EveryEventThatIsStartedExists) {
    std::vector<std::string> missing;
    auto check = [&](const std::string& name, const std::string& where) {
        if (!events::findEvent(events::kEventPrefix + name))
            missing.push_back(name + " @ " + where);
    };
    eachEventNamed(check);
    // What the item box posts when its combinations close it.
    for (const itembox::TapRow& row : itembox::tapTable()) {
        const std::string& name = row.outcome->notification;
        if (!name.empty())
            check(name.substr(std::string("Escape1GameSceneMakeEscapeEvent").size()), "item box");
    }
    // What passages and the item popup post when they close.
    for (const char* name : {"404k", "404j", "404iChangeBackGround", "404iaChangeBackGround",
                             "427b", "427d", "437c", "437f", "445d", "447c", "448b"}) {
        check(name, "a closing overlay");
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(TablesPlayable, EveryPassageOpenedIsOneOfTheFiftySix) {
    std::set<int> passages;
    for (int n = 401; n <= 460; ++n) {
        if (n != 411 && n != 417 && n != 439 && n != 459) passages.insert(n);
    }
    ASSERT_EQ(passages.size(), 56u);
    std::vector<std::string> unknown;
    eachStep([&](const steps::Step& s, const std::string& where) {
        const bool stores =
            s.op == steps::Op::Message || s.op == steps::Op::OnceMessage ||
            (s.op == steps::Op::SetInt && s.text && std::string_view(s.text) == "messageProgress");
        if (stores && !passages.count(s.number)) {
            unknown.push_back(std::to_string(s.number) + " @ " + where);
        }
    });
    EXPECT_EQ(unknown, std::vector<std::string>{});
}

}  // namespace

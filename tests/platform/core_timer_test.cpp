// Timers and actions on the virtual clock.
#include "core_fixture.h"
#include "platform/action.h"
#include "platform/deferred_removal.h"

namespace {

using coretest::CoreTest;
using coretest::Probe;
using pf::Node;
using pf::Vec2;

unsigned long frame() {
    return pf::Director::get().getFrameCount();
}

TEST_F(CoreTest, OnceTimerFiresOnTheFrameItIsDue) {
    Node* node = Node::create();
    scene_->addChild(node);
    std::vector<unsigned long> at;
    node->scheduleOnce([&] { at.push_back(frame()); }, 0.1f, "once");
    EXPECT_TRUE(node->isScheduled("once"));
    tick(30);
    EXPECT_EQ(at, (std::vector<unsigned long>{5}));  // counted before the frame ends: the 6th
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(CoreTest, RepeatingTimerRunsRepeatPlusOneTimesAfterItsFirstDelay) {
    struct Case {
        const char* name;
        float interval, delay;
        unsigned repeat;
        std::vector<unsigned long> frames;  // 1-based frame numbers of the runs
    } cases[] = {
        {"first delay", 0.25f, 0.5f, 2, {30, 45, 60}},
        {"no delay: first after the interval", 0.1f, 0, 2, {6, 12, 18}},
        {"once", 0.1f, 0.2f, 0, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        scene_->addChild(node);
        std::vector<unsigned long> runs;
        const unsigned long start = frame();
        node->schedule([&](float) { runs.push_back(frame() - start + 1); }, c.interval, c.repeat,
                       c.delay, "t");
        tick(120);
        EXPECT_EQ(runs, c.frames);
        EXPECT_FALSE(node->isScheduled("t"));
        node->removeFromParent();
    }
}

TEST_F(CoreTest, LongFramesCatchUp) {
    Node* node = Node::create();
    scene_->addChild(node);
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.1f, 2, 0, "t");
    pf::Director::get().tick(0.35f);
    EXPECT_EQ(runs, 3);
}

TEST_F(CoreTest, TimersStopWithTheirNodeAndWaitWhileItIsNotRunning) {
    bool gone = false;
    auto* node = pf::create<Probe<Node>>();
    node->destroyed = &gone;
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.1f, 2, 0.05f, "t");
    tick(60);  // not in the running scene: the clock does not advance for it
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(gone);  // the timer holds it
    scene_->addChild(node);
    tick(3);
    EXPECT_EQ(runs, 1);
    node->removeFromParent();
    EXPECT_TRUE(gone);
    tick(60);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(pf::Director::get().getScheduler().timerCount(), 0u);
}

TEST_F(CoreTest, CallbacksMayRescheduleCancelAndRemoveTheirOwnLayer) {
    // A chain: each run schedules the next under the same key.
    Node* chain = Node::create();
    scene_->addChild(chain);
    std::vector<unsigned long> at;
    std::function<void()> next = [&] {
        at.push_back(frame() + 1);
        if (at.size() < 3) chain->scheduleOnce(next, 0.1f, "next");
    };
    chain->scheduleOnce(next, 0.1f, "next");

    // A layer whose timer removes it, and cancels a sibling timer due in the same frame.
    bool gone = false;
    auto* layer = pf::create<Probe<pf::Layer>>();
    layer->destroyed = &gone;
    scene_->addChild(layer);
    int sibling = 0;
    layer->scheduleOnce([layer] { layer->removeFromParent(); }, 0.05f, "close");
    layer->scheduleOnce([&] { ++sibling; }, 0.05f, "sibling");
    tick(60);
    EXPECT_EQ(at, (std::vector<unsigned long>{6, 12, 18}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(sibling, 0);
}

TEST_F(CoreTest, ScheduleUpdateCallsUpdateEveryRunningFrame) {
    struct Counter : Node {
        float total = 0;
        int calls = 0;
        void update(float dt) override {
            total += dt;
            ++calls;
        }
    };
    auto* c = pf::create<Counter>();
    c->scheduleUpdate();
    scene_->addChild(c);
    tick(10);
    c->unscheduleUpdate();
    tick(10);
    EXPECT_EQ(c->calls, 10);
    EXPECT_NEAR(c->total, 10 * coretest::kFrame, 1e-6);
}

// --- actions -----------------------------------------------------------------------

TEST_F(CoreTest, TweensReachTheirEndOnTheLastFrame) {
    struct Case {
        const char* name;
        std::function<pf::Action*()> make;
        std::function<float(Node*)> read;
        float start, half, end;
    } cases[] = {
        {"fade to", [] { return pf::FadeTo::create(0.5f, 55); },
         [](Node* n) { return float(n->getOpacity()); }, 255, 155, 55},
        {"fade out", [] { return pf::FadeOut::create(0.5f); },
         [](Node* n) { return float(n->getOpacity()); }, 255, 128, 0},
        {"scale to", [] { return pf::ScaleTo::create(0.5f, 3); },
         [](Node* n) { return n->getScaleY(); }, 1, 2, 3},
        {"move to", [] { return pf::MoveTo::create(0.5f, Vec2(100, 40)); },
         [](Node* n) { return n->getPosition().x; }, 0, 50, 100},
        {"rotate to, the short way", [] { return pf::RotateTo::create(0.5f, 10); },
         [](Node* n) { return n->getRotation(); }, 330, 350, 10},
        {"rotate by", [] { return pf::RotateBy::create(0.5f, -90); },
         [](Node* n) { return n->getRotation(); }, 330, 285, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setRotation(330);
        scene_->addChild(node);
        node->runAction(c.make());
        EXPECT_NEAR(c.read(node), c.start, 0.5);
        tick(15);
        EXPECT_NEAR(c.read(node), c.half, 0.5);
        tick(14);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        tick(1);
        EXPECT_NEAR(c.read(node), c.end, 1e-4);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(CoreTest, SequenceHandsLeftoverTimeOnAndFiresCallbacksWhenReached) {
    Node* node = Node::create();
    scene_->addChild(node);
    std::vector<unsigned long> calls;
    node->runAction(pf::Sequence::create(
        {pf::MoveTo::create(0.1f, Vec2(10, 0)), pf::MoveTo::create(0.1f, Vec2(10, 10)),
         pf::CallFunc::create([&] { calls.push_back(frame() + 1); })}));
    pf::Director::get().tick(0.15f);
    EXPECT_NEAR(node->getPosition().x, 10, 1e-4);
    EXPECT_NEAR(node->getPosition().y, 5, 1e-3);
    EXPECT_TRUE(calls.empty());
    pf::Director::get().tick(0.05f);  // ends exactly on the boundary: the call-back fires now
    EXPECT_EQ(calls, (std::vector<unsigned long>{2}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Delay then call-back: the sixth 1/60 frame reaches 0.1 s.
    const unsigned long start = frame();
    calls.clear();
    node->runAction(pf::Sequence::create(
        {pf::DelayTime::create(0.1f), pf::CallFunc::create([&] { calls.push_back(frame()); })}));
    tick(10);
    EXPECT_EQ(calls, (std::vector<unsigned long>{start + 5}));
}

TEST_F(CoreTest, AnimateShowsEachFrameInTurnAndKeepsTheLast) {
    pf::Sprite* sprite = blank(5, 5);
    scene_->addChild(sprite);
    std::vector<pf::SpriteFrame> frames;
    for (float w : {10.0f, 20.0f, 30.0f}) frames.push_back({nullptr, pf::Rect(0, 0, w, w)});
    sprite->runAction(pf::Animate::create(frames, 0.1f));
    std::vector<float> widths;
    for (int i = 0; i < 24; ++i) {
        tick();
        widths.push_back(sprite->getContentSize().width);
    }
    // Frames 1-5 show the first picture, 6-11 the second, 12-17 the third, then it stays.
    for (int i = 0; i < 24; ++i) {
        const float expected = i < 5 ? 10 : i < 11 ? 20 : 30;
        EXPECT_EQ(widths[i], expected) << "frame " << i + 1;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(CoreTest, RepeatForeverRunsUntilStoppedAndActionsAreReleasedWhenDone) {
    Node* node = Node::create();
    scene_->addChild(node);
    int beats = 0;
    pf::RefPtr<pf::Action> loop(pf::RepeatForever::create(pf::Sequence::create(
        {pf::DelayTime::create(0.1f), pf::CallFunc::create([&] { ++beats; })})));
    node->runAction(loop.get());
    tick(35);
    EXPECT_EQ(beats, 5);
    pf::Director::get().tick(0.3f);  // one long frame: three more beats
    EXPECT_EQ(beats, 8);
    EXPECT_EQ(loop->referenceCount(), 2);  // ours and the running one's
    node->stopAllActions();
    EXPECT_EQ(loop->referenceCount(), 1);
    tick(30);
    EXPECT_EQ(beats, 8);

    pf::RefPtr<pf::Action> fade(pf::FadeIn::create(0.1f));
    node->runAction(fade.get());
    tick(1);
    EXPECT_EQ(fade->referenceCount(), 2);
    tick(5);
    EXPECT_EQ(fade->referenceCount(), 1);
}

TEST_F(CoreTest, ActionsWaitWhileTheNodeIsNotRunningAndGoWithIt) {
    bool gone = false;
    auto* node = pf::create<Probe<Node>>();
    node->destroyed = &gone;
    node->setOpacity(0);
    node->runAction(pf::FadeIn::create(0.5f));
    tick(60);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(gone);  // the running action holds it
    scene_->addChild(node);
    tick(15);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    // A call-back that removes its own node, mid-sequence.
    node->runAction(pf::Sequence::create(
        {pf::DelayTime::create(0.05f), pf::CallFunc::create([node] { node->removeFromParent(); }),
         pf::FadeOut::create(1)}));
    tick(3);
    EXPECT_TRUE(gone);
    tick(3);
}

}  // namespace

namespace {

// A call-back may run another walk of the same list; when the inner walk ends the outer one is
// still walking, so nothing may be swept from under it.
TEST(DeferredRemoval, NoSweepUntilTheOutermostWalkEnds) {
    pf::DeferredRemoval removal;
    int sweeps = 0;
    {
        pf::DeferredRemoval::Walk outer(removal);
        {
            pf::DeferredRemoval::Walk inner(removal);
            removal.died();
        }
        removal.settle([&] { ++sweeps; });
        EXPECT_EQ(sweeps, 0);
        EXPECT_TRUE(removal.busy());
    }
    removal.settle([&] { ++sweeps; });
    EXPECT_EQ(sweeps, 1);
    EXPECT_FALSE(removal.busy());
}

}  // namespace

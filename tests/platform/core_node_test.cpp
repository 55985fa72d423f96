// The scene graph: geometry, child order, lifetime and clean-up.
#include <cmath>

#include "core_fixture.h"
#include "platform/renderer.h"

namespace {

using coretest::CoreTest;
using coretest::Probe;
using pf::Node;
using pf::Rect;
using pf::Size;
using pf::Vec2;

struct BoxCase {
    const char* name;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scale;
    float rotation;
    Rect box;
};

TEST_F(CoreTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    const float w20 = 85.4f * std::cos(0.349066f) + 192 * std::sin(0.349066f);
    const float h20 = 85.4f * std::sin(0.349066f) + 192 * std::cos(0.349066f);
    const BoxCase cases[] = {
        {"plain", {100, 50}, {0.5f, 0.5f}, {200, 100}, 1, 0, {150, 75, 100, 50}},
        {"scaled corner", {100, 50}, {0, 0}, {10, 20}, 2, 0, {10, 20, 200, 100}},
        {"quarter turn", {100, 50}, {1, 1}, {0, 0}, 1, 90, {-50, 0, 50, 100}},
        {"20 degrees", {85.4f, 192}, {0.5f, 0.5f}, {0, 0}, 1, 20, {-w20 / 2, -h20 / 2, w20, h20}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = blank(c.size.width, c.size.height);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scale);
        n->setRotation(c.rotation);
        const Rect b = n->getBoundingBox();
        EXPECT_NEAR(b.minX(), c.box.minX(), 1e-3);
        EXPECT_NEAR(b.minY(), c.box.minY(), 1e-3);
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3);
        // Edges count as inside.
        EXPECT_TRUE(b.contains(Vec2(b.maxX(), b.maxY())));
    }
    // The figures the layouts were measured with.
    Node* n = blank(85.4f, 192);
    n->setRotation(20);
    EXPECT_NEAR(n->getBoundingBox().size.width, 145.9, 0.05);
    EXPECT_NEAR(n->getBoundingBox().size.height, 209.6, 0.05);
}

TEST_F(CoreTest, RotationIsClockwiseAndSpacesRoundTrip) {
    Node* parent = blank(200, 100, 300, 200);
    parent->setRotation(90);
    parent->setScale(2);
    Node* child = blank(10, 10, 50, 0);
    parent->addChild(child);
    scene_->addChild(parent);
    // Clockwise with y up: the parent's +x axis points down the screen.
    const Vec2 world = parent->convertToWorldSpace(Vec2(200, 50));  // right edge, middle
    EXPECT_NEAR(world.x, 300, 1e-3);
    EXPECT_NEAR(world.y, 0, 1e-3);
    const Vec2 p(3, 7);
    const Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
}

TEST_F(CoreTest, ChildrenOrderByZThenArrival) {
    Node* parent = Node::create();
    const int zs[] = {1, 0, 1, -1, 0};
    for (int tag = 0; tag < 5; ++tag) parent->addChild(Node::create(), zs[tag], tag);
    auto tags = [&] {
        std::vector<int> out;
        for (Node* c : parent->getChildren()) out.push_back(c->getTag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 4, 0, 2}));
    // A new z places it after the children already at that z.
    parent->getChildByTag(2)->setLocalZOrder(0);
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 4, 2, 0}));
    parent->getChildByTag(3)->setLocalZOrder(5);
    EXPECT_EQ(tags(), (std::vector<int>{1, 4, 2, 0, 3}));
}

// Records the order nodes draw in.
class DrawRecorder : public Node {
  public:
    std::vector<int>* order = nullptr;
    void draw(pf::Renderer&, const pf::Affine&) override { order->push_back(getTag()); }
};

TEST_F(CoreTest, VisitDrawsBackChildrenThenSelfThenFrontAndSkipsHidden) {
    std::vector<int> order;
    auto make = [&](int tag) {
        auto* n = pf::create<DrawRecorder>();
        n->order = &order;
        n->setTag(tag);
        return n;
    };
    DrawRecorder* root = make(0);
    root->addChild(make(2), 1, 2);
    root->addChild(make(1), -1, 1);
    DrawRecorder* hidden = make(3);
    hidden->addChild(make(4), 0, 4);
    hidden->setVisible(false);
    root->addChild(hidden, 2, 3);
    std::unique_ptr<pf::Renderer> renderer(pf::Renderer::createOffscreen(64, 64));
    ASSERT_NE(renderer, nullptr);
    root->visit(*renderer, pf::Affine{});
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
    EXPECT_FALSE(hidden->getChildByTag(4)->isVisibleInTree());
}

TEST_F(CoreTest, OpacityIsTheNodesOwn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(40);
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(CoreTest, UnretainedObjectsGoAtTheEndOfTheFrame) {
    bool looseGone = false, childGone = false;
    auto* loose = pf::create<Probe<Node>>();
    loose->destroyed = &looseGone;
    auto* child = pf::create<Probe<Node>>();
    child->destroyed = &childGone;
    scene_->addChild(child);
    EXPECT_FALSE(looseGone);
    tick();
    EXPECT_TRUE(looseGone);
    EXPECT_FALSE(childGone);
    EXPECT_EQ(child->referenceCount(), 1);
    child->removeFromParent();
    EXPECT_TRUE(childGone);
}

TEST_F(CoreTest, RemovalExitsChildrenFirstThenCleansUpAndReleases) {
    std::vector<std::string> journal;
    auto probe = [&](const char* name) {
        auto* p = pf::create<Probe<Node>>();
        p->journal = &journal;
        p->name = name;
        return p;
    };
    auto* parent = probe("parent");
    parent->addChild(probe("child"));
    scene_->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:enter", "child:enter"}));
    int posts = 0;
    pf::NotificationCenter::get().addObserver(parent->getChildren()[0], "ping",
                                              [&](pf::Ref*) { ++posts; });
    parent->getChildren()[0]->scheduleOnce([] {}, 1, "later");
    tick();  // the pool lets go; only the tree and the timer hold them now
    journal.clear();
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"child:exit", "parent:exit", "parent:cleanup",
                                                 "child:cleanup", "parent:dtor", "child:dtor"}));
    pf::NotificationCenter::get().post("ping");
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(pf::Director::get().getScheduler().timerCount(), 0u);
}

TEST_F(CoreTest, RemovingWithoutCleanupKeepsTimersForLater) {
    pf::RefPtr<Node> node(Node::create());
    scene_->addChild(node.get());
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.1f, "tick");
    node->removeFromParentAndCleanup(false);
    tick(12);
    EXPECT_EQ(runs, 0);  // not running, so not advancing
    scene_->addChild(node.get());
    tick(12);
    EXPECT_EQ(runs, 2);
}

TEST_F(CoreTest, DestroyedParentCleansUpChildrenKeptElsewhere) {
    pf::RefPtr<Node> child(Node::create());
    {
        Node* parent = Node::create();
        parent->addChild(child.get());
        child->scheduleOnce([] {}, 1, "later");
        ASSERT_TRUE(child->isScheduled("later"));
    }
    tick();  // the parent was only in the pool
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(child->isScheduled("later"));
}

class TitleLayer : public pf::Layer {};

TEST_F(CoreTest, ClassNameDropsNamespaces) {
    EXPECT_EQ(pf::create<TitleLayer>()->className(), "TitleLayer");
    EXPECT_EQ(pf::Scene::create()->className(), "Scene");
    EXPECT_EQ(pf::create<Probe<Node>>()->className(), "Probe<Node>");
}

TEST_F(CoreTest, LayersAndScenesCoverTheDesignArea) {
    for (Node* n : {static_cast<Node*>(pf::Layer::create()), static_cast<Node*>(scene_)}) {
        EXPECT_EQ(n->getContentSize(), Size(854, 480));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(n->getBoundingBox(), Rect(0, 0, 854, 480));
    }
    auto* tagged = pf::Layer::create();
    scene_->addChild(pf::Layer::create());
    EXPECT_EQ(scene_->mainLayer(), scene_->getChildren()[0]);
    scene_->addChild(tagged, 0, 1);
    EXPECT_EQ(scene_->mainLayer(), tagged);
}

}  // namespace

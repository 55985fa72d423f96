// Touch delivery: priorities, recency, swallowing, visibility; layers and menus.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>

#include "core_fixture.h"
#include "platform/assets.h"
#include "platform/menu.h"
#include "platform/texture.h"

namespace {

using coretest::CoreTest;
using coretest::GrabLayer;
using coretest::Probe;
using pf::Menu;
using pf::MenuItem;
using pf::Node;
using pf::Vec2;

// A bare handler with a node to gate it.
struct Handler : pf::TouchDelegate {
    std::string name;
    bool claims = false;
    // Has to point at a vector before the first touch arrives, since every callback writes through
    // it without a null check.
    std::vector<std::string>* journal = nullptr;
    // The handler owns this node and hands it out through touchNode(), so hiding the node is how a
    // test takes the handler out of play.
    pf::RefPtr<Node> node{Node::create()};
    // Optional hooks that run inside the delivery, after the journal entry is written; this lets a
    // test change the handler list while the dispatcher is walking it.
    std::function<void()> onBegan, onEnded;
    bool onTouchBegan(const pf::Touch&) override {
        journal->push_back(name + ".began");
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(const pf::Touch&) override { journal->push_back(name + ".moved"); }
    void onTouchEnded(const pf::Touch&) override {
        journal->push_back(name + ".ended");
        if (onEnded) onEnded();
    }
    void onTouchCancelled(const pf::Touch&) override { journal->push_back(name + ".cancelled"); }
    Node* touchNode() override { return node.get(); }
};

struct HandlerRow {
    const char* name;
    // Lower numbers are asked first: priorities 0, -5 and 3 for a, b and c give the order b, a, c.
    int priority;
    bool claims;
    // Has an effect only together with a claim: a handler that swallows but declines still lets
    // the touch go on to the next one.
    bool swallows;
    bool visible = true;
};

struct DispatchCase {
    const char* title;
    std::vector<HandlerRow> handlers;  // in registration order
    // Expected calls for one press, one move and one release. A handler that declined the press
    // appears with its "began" entry alone.
    std::vector<std::string> journal;
};

// Each row registers fresh handlers, plays the same three-step touch and compares the shared
// journal. In the row where claims pass on, b (-1) claims without swallowing, so a (0) is asked
// too; a claims and swallows, so c (1) is not asked. Moves and the end then go to b and a in that
// same order.
TEST_F(CoreTest, DispatcherAsksByPriorityThenRecencyAndStopsAtASwallowingClaim) {
    const DispatchCase cases[] = {
        {"priority first",
         {{"a", 0, false, true}, {"b", -5, false, true}, {"c", 3, false, true}},
         {"b.began", "a.began", "c.began"}},
        {"newest first among equals",
         {{"a", 0, false, true}, {"b", 0, false, true}, {"c", 0, false, true}},
         {"c.began", "b.began", "a.began"}},
        {"swallowing claim stops it",
         {{"a", 0, false, true}, {"b", -1, true, true}},
         {"b.began", "b.moved", "b.ended"}},
        {"claims without swallowing pass it on",
         {{"a", 0, true, true}, {"b", -1, true, false}, {"c", 1, true, true}},
         {"b.began", "a.began", "b.moved", "a.moved", "b.ended", "a.ended"}},
        {"hidden ones claim nothing",
         {{"a", 0, true, true}, {"b", -1, true, true, false}},
         {"a.began", "a.moved", "a.ended"}},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> journal;
        // Held by pointer because the dispatcher is given each handler's address, which has to
        // stay put while the vector grows.
        std::vector<std::unique_ptr<Handler>> handlers;
        for (const HandlerRow& s : c.handlers) {
            auto h = std::make_unique<Handler>();
            h->name = s.name;
            h->claims = s.claims;
            h->journal = &journal;
            h->node->setVisible(s.visible);
            touches().addHandler(h.get(), s.priority, s.swallows);
            handlers.push_back(std::move(h));
        }
        // One complete touch. The move and the release take the starting point first and the
        // current point second.
        press(Vec2(1, 1));
        move(Vec2(1, 1), Vec2(2, 2));
        release(Vec2(1, 1), Vec2(2, 2));
        EXPECT_EQ(journal, c.journal);
        // Empties the dispatcher before this row's handlers go out of scope and before the next
        // row registers its own.
        touches().removeAll();
    }
}

TEST_F(CoreTest, HandlersAddedOrRemovedDuringDeliveryWaitOrStopAtOnce) {
    std::vector<std::string> journal;
    Handler first, second, late;
    first.name = "first";
    second.name = "second";
    late.name = "late";
    for (Handler* h : {&first, &second, &late}) h->journal = &journal;
    // Registered before first but asked after it, because 0 is a higher number than -1.
    touches().addHandler(&second, 0, true);
    touches().addHandler(&first, -1, true);
    // Removes a handler that is still waiting its turn in this delivery. As first declines the
    // touch, second would be asked next, so its absence from the journal shows that the removal
    // counts at once.
    first.onBegan = [&] { touches().removeHandler(&second); };
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"first.began"}));
    EXPECT_FALSE(touches().hasHandler(&second));
    // Added during a delivery (here the ended one, like a menu opening a popup): it joins
    // with the next touch.
    first.onBegan = nullptr;
    // Without a claim there is no ended call, and the hook set below would not run.
    first.claims = true;
    // Priority -2 puts late ahead of first, yet the tap that adds it leaves no trace of it. On the
    // following tap late is asked first, declines, and first claims as before.
    first.onEnded = [&] { touches().addHandler(&late, -2, true); };
    journal.clear();
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"first.began", "first.ended"}));
    journal.clear();
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"late.began", "first.began", "first.ended"}));
}

// A plain menu item with a size: a blank sprite picture.
MenuItem* button(Vec2 at, int* fired) {
    // An 80 by 40 picture centred on the given point, so a button at (100, 100) covers x 60 to 140
    // and y 80 to 120. The callback keeps the counter's address, so the counter must outlive any
    // tap on the item.
    auto* normal = pf::Sprite::createBlank(pf::Rect(0, 0, 80, 40));
    auto* item = pf::MenuItemSprite::create(normal, nullptr, [fired](pf::Ref*) { ++*fired; });
    item->setPosition(at);
    return item;
}

TEST_F(CoreTest, OverlayAddedAfterAMenuBlocksItWhileItsOwnButtonsWork) {
    int under = 0, own = 0;
    auto* base = pf::Layer::create();
    base->addChild(Menu::create({button(Vec2(100, 100), &under)}));
    scene_->addChild(base);

    auto* overlay = GrabLayer::create();
    // Puts the overlay on the same priority as the menus, so recency alone decides: its own menu
    // is asked first, then the overlay, then the menu under it.
    overlay->setTouchPriority(Menu::kPriority);
    overlay->setTouchEnabled(true);
    overlay->addChild(Menu::create({button(Vec2(400, 100), &own)}));
    scene_->addChild(overlay);

    // The overlay's menu has no item here and declines; the overlay then claims the touch, and the
    // menu underneath is not reached.
    tap(Vec2(100, 100));
    EXPECT_EQ(under, 0);
    EXPECT_EQ(overlay->began, 1);
    tap(Vec2(400, 100));
    EXPECT_EQ(own, 1);
    EXPECT_EQ(overlay->began, 1);  // the button's menu swallowed it

    // Takes the overlay and its menu out together, after which the same tap reaches the lower
    // button again.
    overlay->removeFromParent();
    tap(Vec2(100, 100));
    EXPECT_EQ(under, 1);
}

TEST_F(CoreTest, HiddenOrDisabledMenusAndItemsTakeNoTouch) {
    struct Case {
        const char* name;
        // Breaks one condition for a hit and leaves the others intact, so a failing row points at
        // a single cause.
        std::function<void(pf::Layer*, Menu*, MenuItem*)> spoil;
    } cases[] = {
        {"menu hidden", [](pf::Layer*, Menu* m, MenuItem*) { m->setVisible(false); }},
        {"layer hidden", [](pf::Layer* l, Menu*, MenuItem*) { l->setVisible(false); }},
        {"item hidden", [](pf::Layer*, Menu*, MenuItem* i) { i->setVisible(false); }},
        {"item disabled", [](pf::Layer*, Menu*, MenuItem* i) { i->setEnabled(false); }},
        {"menu disabled", [](pf::Layer*, Menu* m, MenuItem*) { m->setEnabled(false); }},
    };
    // Stays in the scene through all the rows as a witness: a touch that the spoiled menu declines
    // has to arrive here.
    auto* below = GrabLayer::create();
    below->setTouchEnabled(true);
    scene_->addChild(below);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto* layer = pf::Layer::create();
        MenuItem* item = button(Vec2(100, 100), &fired);
        Menu* menu = Menu::create({item});
        layer->addChild(menu);
        scene_->addChild(layer);
        // Applied after the layer has joined the running scene, so the change has to work on a
        // menu that is already in place.
        c.spoil(layer, menu, item);
        // The witness counts across rows, so each row compares against its own starting value.
        const int before = below->began;
        tap(Vec2(100, 100));
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(below->began, before + 1);  // it went through to the layer below
        // The item points at this row's counter, so it must leave the scene before the counter
        // goes out of scope.
        layer->removeFromParent();
    }
}

TEST_F(CoreTest, ItemFiresOnlyWhenTheTouchEndsOnTheItemItBeganOn) {
    int a = 0, b = 0;
    MenuItem* itemA = button(Vec2(100, 100), &a);
    scene_->addChild(Menu::create({itemA, button(Vec2(300, 100), &b)}));
    struct Case {
        const char* name;
        // The first point is the press and the last is the release; a path of two points has no
        // moves.
        std::vector<Vec2> path;  // began, moved..., ended
        int a, b;
    } cases[] = {
        {"tap", {{100, 100}, {100, 100}}, 1, 0},
        {"edge of the box", {{140, 120}, {60, 80}}, 1, 0},
        {"ends off it", {{100, 100}, {200, 100}}, 0, 0},
        {"off and back", {{100, 100}, {200, 100}, {110, 95}}, 1, 0},
        {"ends on another", {{100, 100}, {300, 100}}, 0, 0},
        {"begins on nothing", {{200, 100}, {100, 100}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a = b = 0;
        press(c.path.front());
        // Sends just the points between the first and the last. For "off and back" that is the
        // single move to (200, 100); the return to (110, 95) comes with the release, so the
        // release point itself decides whether the item fires.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[0], c.path[i]);
        release(c.path[0], c.path.back());
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        // The highlight has to be gone after every path, whether or not the item fired.
        EXPECT_FALSE(itemA->isSelected());
    }
    // Selected while pressed on it, unselected once the touch moves off.
    press(Vec2(100, 100));
    EXPECT_TRUE(itemA->isSelected());
    move(Vec2(100, 100), Vec2(250, 100));
    EXPECT_FALSE(itemA->isSelected());
    move(Vec2(100, 100), Vec2(100, 100));
    EXPECT_TRUE(itemA->isSelected());
    release(Vec2(100, 100), Vec2(100, 100));
}

TEST_F(CoreTest, MenuHitsHonourScrollClipping) {
    // A node that clips its descendants to its left half, like a scroll view's window.
    struct Clipper : Node {
        // Returning true says that a clip applies. The rectangle is in world coordinates and ends
        // at x = 200, which cuts through the button below.
        bool clipRect(pf::Rect* world) const override {
            *world = pf::Rect(0, 0, 200, 480);
            return true;
        }
    };
    int fired = 0;
    auto* clip = pf::create<Clipper>();
    // The button covers x 150 to 230, so x = 210 is on it but outside the clip, while x = 170 is
    // inside both.
    clip->addChild(Menu::create({button(Vec2(190, 100), &fired)}));
    scene_->addChild(clip);
    tap(Vec2(210, 100));  // on the item, but clipped away
    EXPECT_EQ(fired, 0);
    tap(Vec2(170, 100));
    EXPECT_EQ(fired, 1);
}

TEST_F(CoreTest, HandlersThatRemoveTheirOwnLayerAreSafe) {
    bool grabGone = false, menuLayerGone = false;
    // The probe reports its destruction through the flag, which shows whether the layer is really
    // gone and not merely detached.
    auto* grab = pf::create<Probe<GrabLayer>>();
    grab->destroyed = &grabGone;
    grab->setTouchEnabled(true);
    int grabbed = 0;
    // Counts before removing, because the removal can destroy the layer that holds this very
    // closure.
    grab->onEnded = [grab, &grabbed] {
        ++grabbed;
        grab->removeFromParent();
    };
    scene_->addChild(grab);

    auto* menuLayer = pf::create<Probe<pf::Layer>>();
    menuLayer->destroyed = &menuLayerGone;
    int fired = 0;
    auto* item = pf::MenuItemSprite::create(pf::Sprite::createBlank(pf::Rect(0, 0, 80, 40)),
                                            nullptr, [&, menuLayer](pf::Ref*) {
                                                ++fired;
                                                menuLayer->removeFromParent();
                                            });
    item->setPosition(300, 300);
    menuLayer->addChild(Menu::create({item}));
    scene_->addChild(menuLayer);
    tick();  // only the tree holds them now

    tap(Vec2(300, 300));
    EXPECT_EQ(fired, 1);
    // Checked without another tick: the layer has to be gone by the time the tap returns, not at
    // some later frame.
    EXPECT_TRUE(menuLayerGone);
    EXPECT_FALSE(grabGone);
    tap(Vec2(300, 300));  // the menu went with its layer; the grabbing layer takes it
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(grabbed, 1);
    EXPECT_TRUE(grabGone);
    tap(Vec2(300, 300));  // nobody left: nothing happens
}

TEST_F(CoreTest, MenuItemImageShowsItsSelectedPictureOnlyWhilePressed) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tollmere-core-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The two sizes differ so that the content size below shows which picture the item takes its
    // box from.
    for (auto [name, w, h] : {std::tuple{"up.png", 60, 30}, std::tuple{"down.png", 10, 10}}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0);
        SDL_FreeSurface(s);
    }
    pf::Assets::get().setSearchPaths({dir.string()});
    int fired = 0;
    auto* item = pf::MenuItemImage::create("up.png", "down.png", [&](pf::Ref*) { ++fired; });
    item->setPosition(200, 200);
    scene_->addChild(Menu::create({item}));
    EXPECT_EQ(item->getContentSize(), pf::Size(60, 30));
    EXPECT_EQ(item->pictureName(), "up.png");
    item->setOpacity(90);
    // The opacity has to reach both pictures, including the one that is hidden at this moment.
    EXPECT_EQ(item->getSelectedImage()->getOpacity(), 90);
    EXPECT_EQ(item->getNormalImage()->getOpacity(), 90);
    auto shown = [&] {
        return std::pair(item->getNormalImage()->isVisible(),
                         item->getSelectedImage()->isVisible());
    };
    EXPECT_EQ(shown(), std::pair(true, false));
    // The item covers x 170 to 230 and y 185 to 215. The 10 by 10 pressed picture does not reach
    // this point, so firing on release shows that the hit box does not shrink with the picture
    // shown.
    press(Vec2(229, 214));  // just inside the top right corner
    EXPECT_EQ(shown(), std::pair(false, true));
    release(Vec2(229, 214), Vec2(229, 214));
    EXPECT_EQ(shown(), std::pair(true, false));
    EXPECT_EQ(fired, 1);

    // Drops the scene and then the cached textures before their files are deleted, and clears the
    // search path so that later tests do not look in a directory that no longer exists.
    pf::Director::get().reset();
    pf::TextureCache::get().removeAll();
    pf::Assets::get().setSearchPaths({});
    std::filesystem::remove_all(dir);
}

TEST_F(CoreTest, LayerRegistersWhileRunningAndTouchEnabled) {
    auto* layer = GrabLayer::create();
    layer->setTouchEnabled(true);
    // Being enabled is not enough: the layer registers once it also belongs to the running scene.
    EXPECT_FALSE(touches().hasHandler(layer));
    scene_->addChild(layer);
    EXPECT_TRUE(touches().hasHandler(layer));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches().hasHandler(layer));
    tap(Vec2(1, 1));
    EXPECT_EQ(layer->began, 0);
    // The layer is already running, so enabling it again registers it without a new addChild.
    layer->setTouchEnabled(true);
    tap(Vec2(1, 1));
    EXPECT_EQ(layer->began, 1);
    layer->removeFromParent();
    EXPECT_FALSE(touches().hasHandler(layer));

    // Registered by hand and never taken off: it goes with the layer.
    auto* byHand = GrabLayer::create();
    // This layer has no parent, and registration does not keep it alive, so the tick lets it go.
    // The tap afterwards checks that delivery still works without it.
    touches().addHandler(byHand, 0, true);
    tick();
    EXPECT_FALSE(touches().hasHandler(byHand));
    tap(Vec2(1, 1));
}

}  // namespace

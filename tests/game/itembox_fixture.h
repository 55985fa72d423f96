// The item box over a running exploration scene, opened with the scene's own item-box button,
// on pictures of the default pack's sizes: a strip frame 762 wide, 200-point items, the frames
// and buttons, so that pages, buttons and the enlarged picture can be hit where a player taps.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "game/exploration/views_data.h"
#include "game/items/menu_game2_layer.h"
#include "game/state/item_catalogue.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"
#include "scene_fixture.h"

namespace itemboxtest {

inline const std::string& assetDir() {
    static const scenetest::PictureDir dir("itembox", [] {
        std::vector<scenetest::Picture> pictures = scenetest::layoutPictures();
        for (const ItemEntry& item : ItemCatalogue::all()) {
            pictures.push_back({ItemCatalogue::picture(item.key), 200, 200});
        }
        for (const char* f : {"item4_11b.png", "item4_11c.png", "item2_1.png", "item_frame2.png"})
            pictures.push_back({f, 200, 200});
        for (const char* f : {"menubutton1.png", "menubutton2.png", "arrow_left.png",
                              "arrow_right.png", "arrow_bottom.png"})
            pictures.push_back({f, 80, 80});
        pictures.push_back({"mainframe2.png", 762, 150});
        pictures.push_back({"itemframe1.png", 600, 300});
        pictures.push_back({"menusubbutton5.png", 90, 40});
        pictures.push_back({"menusubbutton6.png", 90, 40});
        pictures.push_back({"item4_22l.png", 854, 480});
        pictures.push_back({"background0.png", 854, 480});
        return pictures;
    }());
    return dir.path();
}

}  // namespace itemboxtest

class ItemBoxMenuTest : public SceneTest {
  protected:
    static constexpr int kBoxTag = 9;
    static constexpr int kItemBoxButton = 4;

    ItemBoxMenuTest() : SceneTest(itemboxtest::assetDir()) {}

    void SetUp() override {
        SceneTest::SetUp();
        freshGame();
    }

    // The scene on room 1's main view with these items held.
    Escape1GameScene* start(const std::vector<std::string>& items) {
        setBox(items);
        for (const std::string& key : items) store().setBool(key, true);
        pf::Director::get().runWithScene(Escape1GameScene::scene());
        tick();
        return scene();
    }
    // Taps the scene's item-box button.
    MenuGame2Layer* open() {
        tap(centre(scene()->getChildByTag(kItemBoxButton)->getChildByTag(kItemBoxButton)));
        return boxLayer();
    }

    static Escape1GameScene* scene() {
        pf::Scene* running = pf::Director::get().getRunningScene();
        return running ? dynamic_cast<Escape1GameScene*>(running->mainLayer()) : nullptr;
    }
    static MenuGame2Layer* boxLayer() {
        Escape1GameScene* s = scene();
        return s ? dynamic_cast<MenuGame2Layer*>(s->getChildByTag(kBoxTag)) : nullptr;
    }
    static pf::Node* boxChild(int tag) {
        return boxLayer() ? boxLayer()->getChildByTag(tag) : nullptr;
    }

    // An item's button in the strip, by button tag.
    static pf::Node* button(int buttonTag) {
        pf::Node* container = scroll() ? scroll()->getContainer() : nullptr;
        if (!container) return nullptr;
        for (pf::Node* menu : container->getChildren()) {
            if (pf::Node* b = menu->getChildByTag(buttonTag)) return b;
        }
        return nullptr;
    }
    static pf::ScrollView* scroll() {
        return dynamic_cast<pf::ScrollView*>(boxChild(MenuGame2Layer::kScrollTag));
    }
    // The buttons whose centre lies inside the strip's window, by tag, left to right.
    static std::vector<int> shownButtons() {
        std::vector<int> tags;
        pf::Node* container = scroll() ? scroll()->getContainer() : nullptr;
        if (!container) return tags;
        for (pf::Node* menu : container->getChildren()) {
            for (pf::Node* b : menu->getChildren()) {
                if (b->isPointUnclipped(centre(b))) tags.push_back(b->getTag());
            }
        }
        return tags;
    }
    void tapButton(int buttonTag) {
        pf::Node* b = button(buttonTag);
        ASSERT_NE(b, nullptr) << buttonTag;
        tap(centre(b));
    }
    // A tap in the middle of the enlarged picture, or at an offset from it in points.
    void tapEnlarged(float dx = 0, float dy = 0) {
        pf::Vec2 c = centre(boxChild(MenuGame2Layer::kEnlargedTag));
        tap(pf::Vec2(c.x + dx, c.y + dy));
    }
    // The box's own close or page button.
    void tapBoxButton(int tag) { tap(centre(boxChild(tag)->getChildByTag(tag))); }

    // Selected, then enlarged.
    void enlarge(int buttonTag) {
        tapButton(buttonTag);
        tapButton(buttonTag);
    }

    static std::string enlargedPicture() {
        pf::Node* p = boxChild(MenuGame2Layer::kEnlargedTag);
        return p ? std::string(p->pictureName()) : std::string();
    }
    // The open popup's line, or empty.
    static std::string popupLine() {
        pf::Node* popup = scene()->getChildByTag(23);
        auto* label = popup ? dynamic_cast<pf::Label*>(popup->getChildByTag(4)) : nullptr;
        return popup && popup->isVisible() && label ? label->getString() : std::string();
    }
    // The description under the enlarged item, or empty when hidden.
    static std::string descriptionText() {
        auto* label = dynamic_cast<pf::Label*>(boxChild(MenuGame2Layer::kDescriptionTag));
        return label && label->isVisible() ? label->getString() : std::string();
    }
    static bool shown(pf::Node* n) { return n && n->isVisible(); }

    static std::string storeSnapshot() {
        std::string out;
        for (const auto& e : store().entries()) out += e.key + "=" + e.value + "\n";
        return out;
    }
};

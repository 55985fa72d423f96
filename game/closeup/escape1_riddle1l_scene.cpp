// The paper scrap's close-up: its large picture and a back button.
#include "game/closeup/escape1_riddle1l_scene.h"

#include "platform/director.h"
#include "platform/menu.h"
#include "platform/sprite.h"

namespace {

constexpr char kPicture[] = "item4_22l.png";
constexpr char kBackButton[] = "menusubbutton5.png";

}  // namespace

Escape1Riddle1LScene* Escape1Riddle1LScene::create() {
    return pf::create<Escape1Riddle1LScene>();
}

// Wraps a new layer in a scene of its own, which the director can push and pop; null if either
// cannot be created.
pf::Scene* Escape1Riddle1LScene::scene() {
    pf::Scene* scene = pf::Scene::create();
    Escape1Riddle1LScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 1, 1);
    return scene;
}

bool Escape1Riddle1LScene::init() {
    if (!pf::Layer::init()) return false;
    // Nothing here but the back button answers a touch.
    setTouchModeOneByOne();
    // This turns off touches on the layer itself; the back button gets its own through the menu.
    setTouchEnabled(false);

    const pf::Size win = pf::Director::get().getWinSize();
    if (pf::Sprite* picture = pf::Sprite::create(kPicture)) {
        picture->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(picture, 0, kPictureTag);
    }
    pf::MenuItemImage* back =
        pf::MenuItemImage::create(kBackButton, kBackButton, [this](pf::Ref*) { returnScene(); });
    if (back) {
        // Anchored at the middle of its right edge, so the button ends at 98% of the width
        // whatever its picture's size: 836.92 of 854.
        back->setAnchorPoint(pf::Vec2(1, 0.5f));
        back->setPosition(win.width * 0.98f, win.height * 0.9f);
        back->setTag(kBackTag);
        if (pf::Menu* menu = pf::Menu::create({back})) {
            // With the menu at the origin, the item's position counts from the window's corner.
            menu->setPosition(0, 0);
            addChild(menu, 3, kBackTag);
        }
    }
    return true;
}

void Escape1Riddle1LScene::returnScene() {
    // The button whose callback is running sits below this layer, so the layer must outlive the
    // removal and the pop.
    pf::RefPtr<Escape1Riddle1LScene> keep(this);  // removing it drops the scene's reference
    removeFromParentAndCleanup(true);
    pf::Director::get().popScene();
}

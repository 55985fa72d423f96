// A button as the overlays of the game scene make them: one menu item with the same picture for
// both states, alone in a menu at the origin.
#pragma once

#include <functional>

#include "platform/director.h"
#include "platform/menu.h"

namespace menu {

struct ButtonPlace {
    int itemTag;
    int menuTag;  // -1: the menu has no tag
    const char* picture;
    float x, y;  // fractions of the design size
    float anchorX = 0.5f, anchorY = 0.5f;
    float scale = 1;
};

inline pf::Menu* addButton(pf::Node* parent, int z, const ButtonPlace& place,
                           std::function<void()> onTap) {
    pf::MenuItemImage* item = pf::MenuItemImage::create(
        place.picture, place.picture, [onTap = std::move(onTap)](pf::Ref*) { onTap(); });
    if (!item) return nullptr;
    const pf::Size win = pf::Director::get().getWinSize();
    item->setAnchorPoint(pf::Vec2(place.anchorX, place.anchorY));
    item->setPosition(win.width * place.x, win.height * place.y);
    item->setScale(place.scale);
    item->setTag(place.itemTag);
    pf::Menu* m = pf::Menu::create({item});
    if (!m) return nullptr;
    m->setPosition(0, 0);
    parent->addChild(m, z, place.menuTag);
    return m;
}

}  // namespace menu

/*
 * Turns touches on a menu into selected and activated items. onTouchBegan claims a touch only when
 * it lands on a usable item, which it keeps in pressed_; moves then switch that item's selected
 * state, and the end of the touch activates it if the touch is still on it. pressed_ is a counted
 * reference shared by the touch handlers, and a null one makes the later handlers do nothing.
 */
#include "platform/menu.h"

#include "platform/director.h"

namespace pf {

// --- MenuItem -------------------------------------------------------------------

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);    // the call-back may remove the item, its menu or its layer
    Callback callback = callback_;  // and may replace its own call-back
    callback(this);
}

// --- MenuItemImage --------------------------------------------------------------

bool MenuItemImage::init(std::string_view normal, std::string_view selected, Callback cb) {
    normalImage_ = Sprite::create(normal);
    // The normal picture is required. The selected one is optional: if it fails to load, the item
    // still works and keeps its normal look.
    if (!normalImage_) return false;
    normalImage_->setAnchorPoint(Vec2(0, 0));
    addChild(normalImage_);
    if (!selected.empty()) {
        selectedImage_ = Sprite::create(selected);
        if (selectedImage_) {
            selectedImage_->setAnchorPoint(Vec2(0, 0));
            selectedImage_->setVisible(false);
            addChild(selectedImage_);
        }
    }
    setContentSize(normalImage_->getContentSize());
    callback_ = std::move(cb);
    return true;
}

void MenuItemImage::selected() {
    MenuItem::selected();
    // Without a second picture the normal one stays visible, so a pressed item does not vanish.
    if (selectedImage_) {
        selectedImage_->setVisible(true);
        normalImage_->setVisible(false);
    }
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    if (selectedImage_) selectedImage_->setVisible(false);
    normalImage_->setVisible(true);
}

std::string_view MenuItemImage::pictureName() const {
    return normalImage_->pictureName();
}

void MenuItemImage::setOpacity(std::uint8_t o) {
    MenuItem::setOpacity(o);
    // Handed to both pictures, the hidden one too, so the opacity stays the same when they switch.
    normalImage_->setOpacity(o);
    if (selectedImage_) selectedImage_->setOpacity(o);
}

// --- Menu -----------------------------------------------------------------------

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(kPriority);
    setTouchEnabled(true);
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    return true;
}

void Menu::registerWithTouchDispatcher() {
    // Replaces the layer's version: the handler is added as swallowing, whatever
    // setSwallowsTouches stored before.
    Director::get().getTouchDispatcher().addHandler(this, getTouchPriority(), true);
}

MenuItem* Menu::itemForTouch(const Touch& touch) {
    const Vec2 local = convertToNodeSpace(touch.location);
    const auto& children = getChildren();
    // Topmost first: the last drawn wins where items overlap.
    for (std::size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        // Skipping hidden and disabled items lets a usable one underneath take the touch.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The rectangle is tested in the menu's own space, while the clipping test takes the touch
        // location unconverted.
        if (item->rect().contains(local) && item->isPointUnclipped(touch.location)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch) {
    if (!enabled_ || !isVisibleInTree() || !isRunning()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    if (!pressed_) return;
    // Only the item the touch began on can fire; leaving it unselects it.
    const bool on = itemForTouch(touch) == pressed_.get();
    if (on && !pressed_->isSelected()) pressed_->selected();
    if (!on && pressed_->isSelected()) pressed_->unselected();
}

void Menu::onTouchEnded(const Touch& touch) {
    RefPtr<MenuItem> item;
    // Emptied before any call-back runs: if that removes the menu, onExit finds nothing left to
    // cancel. The local reference keeps the item alive until the end.
    item.swap(pressed_);
    if (!item) return;
    const bool on = itemForTouch(touch) == item.get();
    item->unselected();
    // enabled_ is read again because the menu may have been disabled since the touch began.
    if (on && enabled_) item->activate();
}

void Menu::onTouchCancelled(const Touch&) {
    RefPtr<MenuItem> item;
    item.swap(pressed_);
    if (item) item->unselected();
}

void Menu::onExit() {
    // Lets go of a held item, so it does not stay selected and a late end of the touch activates
    // nothing. The empty Touch is never read.
    onTouchCancelled(Touch{});
    Layer::onExit();
}

}  // namespace pf

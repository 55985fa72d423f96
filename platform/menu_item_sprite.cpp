// A menu item made from sprites the caller already has (pictures that arrived as bytes).
#include "platform/menu.h"

namespace pf {

namespace {
void placeImage(Node* item, Sprite* image) {
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(0, 0);
    item->addChild(image);
}
}  // namespace

bool MenuItemSprite::init(Sprite* normal, Sprite* selected, Callback cb) {
    if (!normal || !Node::init()) return false;
    // One sprite cannot be a child twice; without a second one the item just stays as it is.
    if (selected == normal) selected = nullptr;
    normal_ = normal;
    selected_ = selected;
    callback_ = std::move(cb);
    placeImage(this, normal_);
    if (selected_) {
        placeImage(this, selected_);
        selected_->setVisible(false);
    }
    setContentSize(normal_->getContentSize());
    return true;
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!selected_) return;
    normal_->setVisible(false);
    selected_->setVisible(true);
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    normal_->setVisible(true);
    if (selected_) selected_->setVisible(false);
}

std::string_view MenuItemSprite::pictureName() const {
    return normal_ ? normal_->pictureName() : std::string_view();
}

void MenuItemSprite::setOpacity(std::uint8_t o) {
    MenuItem::setOpacity(o);
    if (normal_) normal_->setOpacity(o);
    if (selected_) selected_->setOpacity(o);
}

}  // namespace pf

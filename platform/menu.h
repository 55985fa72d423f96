// Menus and their items. A menu takes touches at −128 and claims only touches that begin on
// one of its visible, enabled items; an item fires when the touch ends on the item it began on.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/layer.h"
#include "platform/sprite.h"

namespace pf {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback; the item is kept alive while it runs.
    virtual void activate();
    // Hit area: the bounding box in the menu's coordinates.
    Rect rect() const { return getBoundingBox(); }

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn with a normal picture and, while pressed, a selected picture.
class MenuItemImage : public MenuItem {
  public:
    static MenuItemImage* create(std::string_view normal, std::string_view selected, Callback cb) {
        return pf::create<MenuItemImage>(normal, selected, std::move(cb));
    }
    using Node::init;
    bool init(std::string_view normal, std::string_view selected, Callback cb);
    void selected() override;
    void unselected() override;
    Sprite* getNormalImage() const { return normalImage_; }
    Sprite* getSelectedImage() const { return selectedImage_; }
    std::string_view pictureName() const override;
    void setOpacity(std::uint8_t o) override;

  private:
    Sprite* normalImage_ = nullptr;    // child
    Sprite* selectedImage_ = nullptr;  // child, shown instead of the normal one while pressed
};

// An item drawn with two given sprites (downloaded pictures): the selected one shown while
// pressed, the content size and picture name of the normal one. Lives in menu_item_sprite.cpp.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Callback cb) {
        return pf::create<MenuItemSprite>(normal, selected, std::move(cb));
    }
    using Node::init;
    bool init(Sprite* normal, Sprite* selected, Callback cb);
    void selected() override;
    void unselected() override;
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    std::string_view pictureName() const override;
    void setOpacity(std::uint8_t o) override;

  private:
    Sprite* normal_ = nullptr;    // child
    Sprite* selected_ = nullptr;  // child, hidden unless pressed
};

class Menu : public Layer {
  public:
    static constexpr int kPriority = -128;
    static Menu* create(std::initializer_list<MenuItem*> items) {
        return pf::create<Menu>(std::vector<MenuItem*>(items));
    }
    static Menu* create(const std::vector<MenuItem*>& items) { return pf::create<Menu>(items); }
    using Layer::init;
    // A menu sits at the origin with anchor (0, 0); items keep their own positions.
    bool init(const std::vector<MenuItem*>& items);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void onExit() override;

  protected:
    void registerWithTouchDispatcher() override;

  private:
    MenuItem* itemForTouch(const Touch& touch);
    RefPtr<MenuItem> pressed_;  // the item the touch in progress began on
    bool enabled_ = true;
};

}  // namespace pf

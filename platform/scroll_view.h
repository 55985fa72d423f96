// A horizontal scroll view: a clipped window onto a container node. It scrolls only when told
// (content offset at once or over a duration); dragging does not scroll it and it takes no
// touches itself, so menus inside it work as usual within the visible window.
#pragma once

#include "platform/action.h"
#include "platform/layer.h"

namespace pf {

class ScrollView : public Layer {
  public:
    static ScrollView* create(Size viewSize, Node* container) {
        return pf::create<ScrollView>(viewSize, container);
    }
    using Layer::init;
    bool init(Size viewSize, Node* container);

    Size getViewSize() const { return viewSize_; }
    void setViewSize(Size s);
    Node* getContainer() const { return container_; }
    // Replaces the content; the old container is removed with clean-up.
    void setContainer(Node* container);
    // The container's position inside the view. With a duration it moves there over time.
    void setContentOffset(Vec2 offset, float duration = 0);
    Vec2 getContentOffset() const;
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    void setDirectionHorizontal() {}

    bool clipRect(Rect* world) const override;
    void visit(Renderer& renderer, const Affine& parent) override;

  private:
    void stopScroll();
    Size viewSize_;
    Node* container_ = nullptr;  // child
    RefPtr<Action> scroll_;      // the last animated scroll, stopped when a new offset comes
    bool bounceable_ = false;
};

}  // namespace pf

/*
 * Scrolls by changing the container's position, at once or through a MoveTo action, while the clip
 * rectangle stays with the view. A new offset or container first stops the last scroll, so two
 * never pull at the container. The offset methods need the container that init sets.
 */
#include "platform/scroll_view.h"

namespace pf {

bool ScrollView::init(Size viewSize, Node* container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    setContainer(container);
    return true;
}

void ScrollView::setViewSize(Size s) {
    viewSize_ = s;
    setContentSize(s);
}

void ScrollView::setContainer(Node* container) {
    // Null passes this test even when a container is set, and gets a fresh empty node below.
    if (container == container_ && container) return;
    if (container_) {
        // Must come before container_ changes, since stopScroll compares the action's target with
        // it.
        stopScroll();
        removeChild(container_, true);
    }
    container_ = container ? container : Node::create();
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
}

void ScrollView::stopScroll() {
    if (scroll_ && scroll_->getTarget() == container_) container_->stopAction(scroll_.get());
    scroll_.reset();
}

void ScrollView::setContentOffset(Vec2 offset, float duration) {
    stopScroll();
    if (duration > 0) {
        scroll_ = container_->runAction(MoveTo::create(duration, offset));
    } else {
        container_->setPosition(offset);
    }
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

bool ScrollView::clipRect(Rect* world) const {
    if (world)
        *world = nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
    return true;
}

void ScrollView::visit(Renderer& renderer, const Affine& parent) {
    // Node::visit pushes clipRect() around the children and pops it after, so drawing and hit
    // tests share one rectangle.
    Layer::visit(renderer, parent);
}

}  // namespace pf

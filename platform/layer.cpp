/*
 * Keeps a layer's touch handler in step with its time in the running scene, and sizes layers and
 * scenes to the director's window. Enabled state, priority and swallowing are stored at once, but
 * the dispatcher hears of changes only while it is concerned: registered_ records whether a
 * handler was added through onEnter or setTouchEnabled.
 */
#include "platform/layer.h"

#include "platform/director.h"

namespace pf {

// --- Layer ----------------------------------------------------------------------

Layer::~Layer() {
    Director::get().getTouchDispatcher().removeHandler(this);
}

bool Layer::init() {
    setAnchorPoint(Vec2(0, 0));
    setPosition(Vec2(0, 0));
    setContentSize(Director::get().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Outside the running scene only the wish is kept; onEnter acts on it later.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        registered_ = true;
    } else if (registered_) {
        Director::get().getTouchDispatcher().removeHandler(this);
        registered_ = false;
    }
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Before registration storing is enough, since registerWithTouchDispatcher hands over the
    // current value.
    if (registered_) Director::get().getTouchDispatcher().setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    swallows_ = swallows;
    if (registered_) Director::get().getTouchDispatcher().setSwallows(this, swallows);
}

void Layer::registerWithTouchDispatcher() {
    Director::get().getTouchDispatcher().addHandler(this, touchPriority_, swallows_);
}

void Layer::onEnter() {
    // Before the children enter: among equal priorities the menus inside come first.
    if (touchEnabled_ && !registered_) {
        registerWithTouchDispatcher();
        registered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    Node::onExit();
    // touchEnabled_ is left as it is, so a layer that enters again registers again.
    if (registered_) {
        Director::get().getTouchDispatcher().removeHandler(this);
        registered_ = false;
    }
}

// --- Scene ----------------------------------------------------------------------

bool Scene::init() {
    setAnchorPoint(Vec2(0, 0));
    setPosition(Vec2(0, 0));
    setContentSize(Director::get().getWinSize());
    return true;
}

Node* Scene::mainLayer() const {
    if (Node* tagged = getChildByTag(1)) return tagged;
    const auto& children = getChildren();
    return children.empty() ? nullptr : children.front();
}

}  // namespace pf

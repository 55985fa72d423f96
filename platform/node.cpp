/*
 * Keeps a tree of retained children sorted by z and runs enter, exit, cleanup and drawing down it.
 * A parent holds a reference to each child while parent_ is a bare pointer back, so detaching
 * clears parent_ and releases the child together. Adding to a running node enters the child at
 * once, and removing a running child exits it first. Transforms are worked out on demand from
 * position, anchor, scale, rotation and size, then multiplied up the parent chain. Timers and
 * actions are registered with the director's scheduler and action manager under the node.
 */
#include "platform/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "platform/action.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/renderer.h"

namespace pf {

namespace {

// Children are touched by callbacks while we walk them; walk a retained copy instead.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node::~Node() {
    // The list is emptied first and each child's parent_ cleared before its handler runs, so an
    // exiting child cannot reach this half-destroyed node through getParent().
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        if (child->running_) child->onExit();
        // One that someone else keeps must not keep our timers or actions running; one that
        // goes with us cleans up in its own destructor.
        if (child->referenceCount() > 1) child->cleanup();
        child->release();
    }
    if (usedTimersOrActions_) {
        Director::get().getScheduler().unscheduleAll(this);
        Director::get().getActionManager().removeAllFromTarget(this);
    }
}

// --- tree -------------------------------------------------------------------------

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // A child has one parent at a time. A refused child keeps its old place, z and tag; remove it
    // there first.
    if (child->parent_) {
        pf::log("addChild: %s already has a parent", child->className().c_str());
        return;
    }
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    // Newest arrival, so it goes after every child of the same z.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->z_; });
    children_.insert(at, child);
    if (running_) child->onEnter();
}

// Returns the first match in z order. Tags need not be unique and start at -1, so asking for -1
// finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Exit and cleanup run while the child is still listed and parent_ is set, so its handlers can
// look upward. They may also change the list, which would invalidate an iterator taken earlier,
// hence the search afterwards. With cleanup false, timers and actions stay registered for a child
// that will be added again.
void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);  // its exit handlers may drop the last other reference
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // a handler removed it meanwhile
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> old;
    // With the list swapped out, a handler that removes a sibling finds nothing to do, and a child
    // added by a handler lands in the new list and stays.
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
    if (children_.empty()) {
        old.clear();
        children_.swap(old);  // keep the capacity
    }
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again does not move the node behind its equals.
    if (z == z_) return;
    z_ = z;
    if (parent_) parent_->reorderChild(this);
}

// The child's z_ already holds the new value, so the list is out of order until the child is taken
// out; upper_bound needs the rest sorted. With z values 0, 1, 2 and the first changed to 1, the
// rest are 1, 2 and it lands between them.
void Node::reorderChild(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);  // erase + insert never grows the vector: no allocation
    child->arrival_ = nextArrival_++;
    auto at = std::upper_bound(children_.begin(), children_.end(), child->z_,
                               [](int value, const Node* n) { return value < n->z_; });
    children_.insert(at, child);
}

// --- properties -----------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    contentSize_ = s;
    markTransformDirty();
}

// --- geometry -------------------------------------------------------------------

const Affine& Node::nodeToParentTransform() const {
    // Recomputed only after a setter marked it dirty. Take size 100 x 40, anchor (0.5, 0.5),
    // position (200, 100), scale 2, no rotation: the anchor is (50, 20) locally, so tx = 200 - 100
    // = 100 and ty = 100 - 40 = 60, and the content covers (100, 60) to (300, 140).
    if (transformDirty_) {
        // p -> position + R(clockwise) * S * (p - anchor * size), y up.
        const double radians = double(rotation_) * M_PI / 180.0;
        const float cs = float(std::cos(radians));
        const float sn = float(std::sin(radians));
        Affine t;
        t.a = cs * scaleX_;
        t.b = -sn * scaleX_;
        t.c = sn * scaleY_;
        t.d = cs * scaleY_;
        const float ax = anchor_.x * contentSize_.width;
        const float ay = anchor_.y * contentSize_.height;
        t.tx = position_.x - (t.a * ax + t.c * ay);
        t.ty = position_.y - (t.b * ax + t.d * ay);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // The right-hand transform applies first, so each ancestor is multiplied on the left, up to
    // the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

bool Node::isPointUnclipped(Vec2 world) const {
    for (const Node* p = parent_; p; p = p->parent_) {
        Rect clip;
        if (p->clipRect(&clip) && !clip.contains(world)) return false;
    }
    return true;
}

// --- life in the running scene --------------------------------------------------

void Node::onEnter() {
    running_ = true;
    for (const RefPtr<Node>& child : snapshot(children_)) {
        // A handler may have removed it, or made this node leave again.
        if (child->parent_ == this && running_ && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    // Cleared only after the children have left, so their exit handlers still see a running
    // parent.
    running_ = false;
}

void Node::cleanup() {
    RefPtr<Node> self(this);  // its timers and actions may hold the last references
    if (usedTimersOrActions_) {
        stopAllActions();
        unscheduleAllCallbacks();
    }
    if (hasObservers_) NotificationCenter::get().removeAllObservers(this);
    if (children_.empty()) return;
    for (const RefPtr<Node>& child : snapshot(children_)) child->cleanup();
}

// --- timers ---------------------------------------------------------------------

void Node::scheduleOnce(std::function<void()> fn, float delay, std::string key) {
    // Set wherever something is registered: without it unschedule, isScheduled and the destructor
    // skip the scheduler.
    usedTimersOrActions_ = true;
    Director::get().getScheduler().schedule(
        this, [fn = std::move(fn)](float) { fn(); }, 0, 0, delay, std::move(key));
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    std::string key) {
    usedTimersOrActions_ = true;
    Director::get().getScheduler().schedule(this, std::move(fn), interval, repeat, delay,
                                            std::move(key));
}

void Node::unschedule(std::string_view key) {
    if (usedTimersOrActions_) Director::get().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (usedTimersOrActions_) Director::get().getScheduler().unscheduleAll(this);
}

bool Node::isScheduled(std::string_view key) const {
    return usedTimersOrActions_ && Director::get().getScheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
    usedTimersOrActions_ = true;
    Director::get().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (usedTimersOrActions_) Director::get().getScheduler().unscheduleUpdate(this);
}

// --- actions --------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    usedTimersOrActions_ = true;
    Director::get().getActionManager().add(action, this);
    return action;
}

void Node::stopAllActions() {
    if (usedTimersOrActions_) Director::get().getActionManager().removeAllFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (usedTimersOrActions_ && action) Director::get().getActionManager().remove(action);
}

std::size_t Node::getNumberOfRunningActions() const {
    return usedTimersOrActions_ ? Director::get().getActionManager().count(this) : 0;
}

// --- drawing --------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parent) {
    if (!visible_) return;
    const Affine world = parent * nodeToParentTransform();
    Rect clip;
    const bool clipped = clipRect(&clip);
    if (clipped) renderer.pushClip(clip);
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) {
        children_[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
    if (clipped) renderer.popClip();
}

// --- inspection -----------------------------------------------------------------

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The result is allocated with malloc and must be freed. On failure it is null, the mangled
    // name is used instead and free does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Strip every namespace, template arguments included: "Probe<game::TitleLayer>" reads
    // "Probe<TitleLayer>".
    const std::string_view anonymous = "(anonymous namespace)::";
    // Goes first because the loop below drops only letters, digits and underscores, and would stop
    // at the closing parenthesis.
    for (std::size_t at; (at = full.find(anonymous)) != std::string::npos;) {
        full.erase(at, anonymous.size());
    }
    std::string out;
    out.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // A name followed by "::" was a qualifier, so it is taken back out: "pf::MenuItem"
            // copies "pf", drops it and ends as "MenuItem".
            while (!out.empty() &&
                   (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_')) {
                out.pop_back();
            }
            ++i;
            continue;
        }
        out += full[i];
    }
    return out;
}

}  // namespace pf

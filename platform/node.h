// The scene graph node: tag, z, visibility, opacity, transform, children, timers, actions.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/ref.h"

namespace pf {

class Action;
class Renderer;

class Node : public Ref {
  public:
    static Node* create() { return pf::create<Node>(); }
    Node() = default;
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree ---------------------------------------------------------------
    // Children are kept ordered by z, then by the order they were added.
    virtual void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z) { addChild(child, z, child->getTag()); }
    void addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    // cleanup stops the child's actions, timers and observers, recursively.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren(bool cleanup = true);

    // --- properties -----------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return z_; }
    // Re-sorts the parent's children: it goes after the siblings already at that z.
    void setLocalZOrder(int z);
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    // Visible itself and through all ancestors.
    bool isVisibleInTree() const;
    // The node's own opacity; it does not cascade to children.
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s);

    // --- geometry -------------------------------------------------------------
    // Content rectangle after anchor, scale and rotation, in the parent's coordinates.
    Rect getBoundingBox() const;
    const Affine& nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // --- life in the running scene ------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();  // joins the running scene (children after the node itself)
    virtual void onExit();   // leaves it (children first)
    virtual void cleanup();  // exits for good: actions, timers, observers, recursively

    // --- timers -----------------------------------------------------------------
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Runs once, delay seconds from now. A later call with the same key replaces it.
    void scheduleOnce(std::function<void()> fn, float delay, std::string key);
    // Runs repeat + 1 times: first after delay (or after interval when delay is 0), then every
    // interval. kRepeatForever keeps it going until cancelled.
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  std::string key);
    void schedule(std::function<void(float)> fn, float interval, std::string key) {
        schedule(std::move(fn), interval, kRepeatForever, 0, std::move(key));
    }
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;
    // update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // --- actions ----------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    // --- drawing ----------------------------------------------------------------
    // Draws the node and its children in z order; invisible nodes and their children are
    // skipped. parent maps the parent's coordinates to design points.
    virtual void visit(Renderer& renderer, const Affine& parent);
    // Draws the node's own content; local coordinates are its content rectangle.
    virtual void draw(Renderer& /*renderer*/, const Affine& /*world*/) {}
    // A clip rectangle in world (design) coordinates that this node imposes on its
    // descendants, if any (scroll views). Hit tests honour it too.
    virtual bool clipRect(Rect* /*world*/) const { return false; }
    // True when a world point is inside every clip rectangle of the node's ancestors.
    bool isPointUnclipped(Vec2 world) const;
    // Marks an invisible touch region, so a host can outline it for the player on request.
    void setHotspot(bool on) { hotspot_ = on; }
    bool isHotspot() const { return hotspot_; }

    // --- inspection (the headless runner, tests) ----------------------------
    // Demangled class name without namespaces: "EscapeTitleScene".
    std::string className() const;
    // The picture file the node shows, by file name, or empty.
    virtual std::string_view pictureName() const { return {}; }
    // Named values a game layer offers to the runner ("view"); empty when unknown.
    virtual std::string inspect(std::string_view /*key*/) const { return {}; }

  protected:
    void markTransformDirty() { transformDirty_ = true; }

  private:
    friend class Director;
    // Moves a child whose z changed to its place (z, then arrival).
    void reorderChild(Node* child);
    void detachChild(Node* child, bool cleanup);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int tag_ = -1;
    int z_ = 0;
    unsigned arrival_ = 0;  // order of addition, for stable z sorting
    unsigned nextArrival_ = 0;
    bool visible_ = true;
    bool hotspot_ = false;
    bool running_ = false;
    bool usedTimersOrActions_ = false;  // only then does the destructor ask the director
    std::uint8_t opacity_ = 255;
    Color3B color_;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Size contentSize_;
    mutable Affine transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace pf

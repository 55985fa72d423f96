// Layers (touch handling), scenes, colour and gradient layers.
#pragma once

#include "platform/node.h"
#include "platform/touch.h"

namespace pf {

// A full-screen node at the origin (anchor 0,0, content = design size) that can take touches
// one at a time. Its handler is registered when it enters the running scene, before its
// children enter, and unregistered when it exits.
class Layer : public Node, public TouchDelegate {
  public:
    static Layer* create() { return pf::create<Layer>(); }
    // Drops its handler, even one registered by hand.
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Lower numbers are asked first; default 0.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // A swallowing layer that claims a touch keeps it from handlers after it. Default true.
    void setSwallowsTouches(bool swallows);
    // One touch at a time is the only mode; kept for readability at call sites.
    void setTouchModeOneByOne() {}
    void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void keyBackClicked() {}

    // TouchDelegate: by default a layer claims nothing.
    bool onTouchBegan(const Touch&) override { return false; }
    void onTouchMoved(const Touch&) override {}
    void onTouchEnded(const Touch&) override {}
    void onTouchCancelled(const Touch& t) override { onTouchEnded(t); }
    Node* touchNode() override { return this; }

    void onEnter() override;
    void onExit() override;

  protected:
    virtual void registerWithTouchDispatcher();

  private:
    bool touchEnabled_ = false;
    bool registered_ = false;
    bool keypadEnabled_ = false;
    bool swallows_ = true;
    int touchPriority_ = 0;
};

// The root of what the director shows.
class Scene : public Node {
  public:
    static Scene* create() { return pf::create<Scene>(); }
    bool init() override;
    // The main layer: the child with tag 1, else the first child; null when empty.
    Node* mainLayer() const;
};

class LayerColor : public Layer {
  public:
    static LayerColor* create(Color4B color) { return pf::create<LayerColor>(color); }
    static LayerColor* create(Color4B color, float width, float height) {
        return pf::create<LayerColor>(color, width, height);
    }
    using Layer::init;
    bool init(Color4B color);
    bool init(Color4B color, float width, float height);
    void draw(Renderer& renderer, const Affine& world) override;
};

// Linear gradient from the start colour to the end colour along a vector, each with its own
// alpha; the node's opacity multiplies both.
class LayerGradient : public Layer {
  public:
    static LayerGradient* create(Color4B start, Color4B end, Vec2 vector) {
        return pf::create<LayerGradient>(start, end, vector);
    }
    using Layer::init;
    bool init(Color4B start, Color4B end, Vec2 vector);
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }
    Vec2 getVector() const { return vector_; }
    void draw(Renderer& renderer, const Affine& world) override;

  private:
    Color4B start_, end_;
    Vec2 vector_{0, -1};
};

}  // namespace pf

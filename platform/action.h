// Timed actions run on nodes: fades, scale, move, rotate, delay, sequence, call-back,
// frame animation, repeat for ever. An action runs on one node at a time and is retained
// while it runs; it advances only while its node is in the running scene.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/deferred_removal.h"
#include "platform/geometry.h"
#include "platform/ref.h"
#include "platform/texture.h"

namespace pf {

class Node;

class Action : public Ref {
  public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }

  protected:
    Node* target_ = nullptr;  // not retained: the node owns its running actions
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }

  protected:
    float duration_ = 0;
};

// Interpolates update(t) for t in [0, 1] over the duration; a zero duration finishes at once.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_ && started_; }
    virtual void update(float t) = 0;
    float getElapsed() const { return elapsed_; }

  protected:
    bool initWithDuration(float d);
    float elapsed_ = 0;
    bool started_ = false;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float d, std::uint8_t opacity) { return pf::create<FadeTo>(d, opacity); }
    bool init(float d, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    std::uint8_t from_ = 0, to_ = 0;
};
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float d) { return pf::create<FadeIn>(d); }
    using FadeTo::init;
    bool init(float d) { return FadeTo::init(d, 255); }
};
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float d) { return pf::create<FadeOut>(d); }
    using FadeTo::init;
    bool init(float d) { return FadeTo::init(d, 0); }
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float d, float s) { return pf::create<ScaleTo>(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy) { return pf::create<ScaleTo>(d, sx, sy); }
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float d, Vec2 to) { return pf::create<MoveTo>(d, to); }
    bool init(float d, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 from_, to_;
};

// Degrees, clockwise; RotateTo takes the shorter way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float d, float angle) { return pf::create<RotateTo>(d, angle); }
    bool init(float d, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float to_ = 0, from_ = 0, delta_ = 0;
};
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float d, float delta) { return pf::create<RotateBy>(d, delta); }
    bool init(float d, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float from_ = 0, delta_ = 0;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float d) { return pf::create<DelayTime>(d); }
    bool init(float d) { return initWithDuration(d); }
    void update(float) override {}
};

class CallFunc : public ActionInterval {
  public:
    static CallFunc* create(std::function<void()> fn) {
        return pf::create<CallFunc>(std::move(fn));
    }
    bool init(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    std::function<void()> fn_;
    bool called_ = false;
};

// Runs its actions one after another; an action finishing inside a frame hands the rest of the
// frame's time to the next.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<ActionInterval*> actions) {
        return pf::create<Sequence>(std::vector<ActionInterval*>(actions));
    }
    static Sequence* create(const std::vector<ActionInterval*>& actions) {
        return pf::create<Sequence>(actions);
    }
    bool init(const std::vector<ActionInterval*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float) override {}

  private:
    std::vector<ActionInterval*> actions_;  // retained
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* inner) { return pf::create<RepeatForever>(inner); }
    bool init(ActionInterval* inner);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    ActionInterval* inner_ = nullptr;  // retained
};

// A frame of a frame animation: a texture and the rectangle of it to show (texture pixels,
// origin top left).
struct SpriteFrame {
    RefPtr<Texture> texture;
    Rect rect;
};

// Shows the frames one after another on a sprite, delay seconds each; the sprite keeps the last
// frame when it ends.
class Animate : public ActionInterval {
  public:
    static Animate* create(std::vector<SpriteFrame> frames, float delayPerFrame) {
        return pf::create<Animate>(std::move(frames), delayPerFrame);
    }
    bool init(std::vector<SpriteFrame> frames, float delayPerFrame);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const std::vector<SpriteFrame>& frames() const { return frames_; }

  private:
    std::vector<SpriteFrame> frames_;
    int shown_ = -1;
};

// Drives every running action. Owned by the director.
class ActionManager {
  public:
    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeAllFromTarget(Node* target);
    std::size_t count(const Node* target) const;
    // Actions that will end, on nodes in the running scene (a repeat for ever does not).
    std::size_t endingCount() const;
    void update(float dt);
    void clear();

  private:
    struct Entry {
        Action* action;  // retained until swept
        Node* target;    // retained until swept
        bool alive;
    };
    void kill(Entry& e);
    // Drops finished and stopped entries; during update it waits for the end, so nothing an
    // action or its call-back uses goes away under it.
    void settle();
    std::vector<Entry> entries_;
    std::vector<Entry> dead_;  // kept for its capacity
    DeferredRemoval removal_;
};

}  // namespace pf

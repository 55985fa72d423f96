// One-touch-at-a-time touch delivery with priorities and swallowing.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace pf {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;       // design points, origin bottom left
    Vec2 startLocation;  // where the touch began
};

class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;
    // Return true to claim the touch: the claimer then receives moved and ended.
    virtual bool onTouchBegan(const Touch& touch) = 0;
    virtual void onTouchMoved(const Touch& touch) = 0;
    virtual void onTouchEnded(const Touch& touch) = 0;
    virtual void onTouchCancelled(const Touch& touch) = 0;
    // The node whose visibility (itself and ancestors) gates delivery; it is retained while
    // one of its handlers runs, so a handler may remove its own node.
    virtual Node* touchNode() = 0;
};

// Handlers are asked in priority order (lower first); among equal priorities the most recently
// registered first. A handler that is not visible in the tree claims nothing. A swallowing
// handler that claims stops the touch there. Adding and removing handlers during delivery is
// safe: removed handlers get nothing more, added ones join with the next touch.
class TouchDispatcher {
  public:
    void addHandler(TouchDelegate* delegate, int priority, bool swallows);
    void removeHandler(TouchDelegate* delegate);
    void setPriority(TouchDelegate* delegate, int priority);
    void setSwallows(TouchDelegate* delegate, bool swallows);
    bool hasHandler(const TouchDelegate* delegate) const;
    void removeAll();

    // While disabled (a scene transition runs) touches are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);

  private:
    struct Entry {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long order;  // registration counter
        bool alive;
    };
    enum class Phase { Moved, Ended, Cancelled };
    static bool before(const Entry& a, const Entry& b);
    void insertSorted(const Entry& e);
    void compact();
    void deliver(const Touch& touch, Phase phase);

    std::vector<Entry> entries_;  // sorted: priority ascending, order descending
    std::vector<Entry> added_;    // registered during a delivery; they join with the next touch
    std::vector<TouchDelegate*> claimed_;  // of the touch in progress; null once removed
    unsigned long counter_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    bool dirty_ = false;
    bool tracking_ = false;  // a touch has begun and not yet ended
};

}  // namespace pf

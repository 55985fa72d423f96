/*
 * Delivers one touch at a time to registered handlers. touchBegan() walks the sorted entries and
 * collects those that claim the touch; deliver() then sends moves and the end to that list alone.
 * Handlers may change the registrations while they run, so dispatching_ counts the deliveries
 * under way: meanwhile removed entries are only marked dead and new ones wait in added_. When the
 * outermost delivery finishes, compact() brings entries_ up to date.
 */
#include "platform/touch.h"

#include <algorithm>

#include "platform/fatal.h"
#include "platform/node.h"

namespace pf {

namespace {
// Keeps a handler's node alive while it runs: a handler may remove its own layer.
struct HoldNode {
    explicit HoldNode(Node* n) : node(n) {
        if (node) node->retain();
    }
    ~HoldNode() {
        if (node) node->release();
    }
    // A copy would release the node a second time.
    HoldNode(const HoldNode&) = delete;
    HoldNode& operator=(const HoldNode&) = delete;
    Node* node;
};
}  // namespace

// Handlers with priority and order 0/5, 0/3 and 1/9 are asked in just that sequence.
bool TouchDispatcher::before(const Entry& a, const Entry& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.order > b.order;  // most recent first
}

void TouchDispatcher::insertSorted(const Entry& e) {
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e, before), e);
}

void TouchDispatcher::addHandler(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    // Removal also clears the delegate's claim, so one that registers again in mid-touch gets no
    // more of that touch.
    if (hasHandler(delegate)) removeHandler(delegate);  // registering again makes it the newest
    const Entry e{delegate, priority, swallows, ++counter_, true};
    if (dispatching_ > 0) {
        added_.push_back(e);
        dirty_ = true;
    } else {
        insertSorted(e);
    }
}

void TouchDispatcher::removeHandler(TouchDelegate* delegate) {
    for (Entry& e : entries_) {
        if (e.alive && e.delegate == delegate) {
            e.alive = false;
            dirty_ = true;
        }
    }
    std::erase_if(added_, [delegate](const Entry& e) { return e.delegate == delegate; });
    // Nulled rather than erased, so the indexes of a running deliver() still match.
    std::replace(claimed_.begin(), claimed_.end(), delegate, static_cast<TouchDelegate*>(nullptr));
    if (dispatching_ == 0 && dirty_) compact();
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    for (Entry& e : added_) {
        if (e.delegate == delegate) e.priority = priority;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.alive || e.delegate != delegate || e.priority == priority) continue;
        // Keeps its registration order, so a layer stays behind the menus that entered after it.
        Entry moved = e;
        moved.priority = priority;
        e.alive = false;
        dirty_ = true;
        if (dispatching_ > 0) {
            // The old entry is dead and this one waits, so a handler not yet asked about the
            // current touch is passed over.
            added_.push_back(moved);
        } else {
            compact();
            insertSorted(moved);
        }
        return;
    }
}

void TouchDispatcher::setSwallows(TouchDelegate* delegate, bool swallows) {
    // The order does not depend on this flag, so it changes in place; touchBegan() reads it after
    // the handler returns, so a change made there already counts.
    for (Entry& e : entries_) {
        if (e.alive && e.delegate == delegate) e.swallows = swallows;
    }
    for (Entry& e : added_) {
        if (e.delegate == delegate) e.swallows = swallows;
    }
}

bool TouchDispatcher::hasHandler(const TouchDelegate* delegate) const {
    for (const Entry& e : entries_) {
        if (e.alive && e.delegate == delegate) return true;
    }
    for (const Entry& e : added_) {
        if (e.delegate == delegate) return true;
    }
    return false;
}

void TouchDispatcher::removeAll() {
    added_.clear();
    std::fill(claimed_.begin(), claimed_.end(), nullptr);
    tracking_ = false;
    if (dispatching_ > 0) {
        // The entries stay in place because touchBegan() may be indexing them; once dead, they are
        // skipped.
        for (Entry& e : entries_) e.alive = false;
        dirty_ = true;
    } else {
        entries_.clear();
        claimed_.clear();
        dirty_ = false;
    }
}

// Runs only with no delivery under way, as it moves entries. The dead go first, then each waiting
// entry is inserted at its sorted place.
void TouchDispatcher::compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    for (const Entry& e : added_) insertSorted(e);
    added_.clear();
    dirty_ = false;
}

void TouchDispatcher::touchBegan(const Touch& touch) {
    if (!enabled_) return;
    // One touch at a time: a new one ends whatever the previous one left claimed.
    if (tracking_) deliver(touch, Phase::Cancelled);
    ++dispatching_;
    claimed_.clear();
    tracking_ = true;
    // entries_ does not change size while dispatching_ > 0: additions wait in added_.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // A handler that stopped the game on a fatal error is the last to act on the touch.
        if (pf::fatalError()) break;
        if (!entries_[i].alive) continue;
        TouchDelegate* delegate = entries_[i].delegate;
        Node* node = delegate->touchNode();
        if (!node || !node->isVisibleInTree()) continue;
        HoldNode hold(node);
        const bool claims = delegate->onTouchBegan(touch);
        // Several handlers can claim one touch: if the first claims without swallowing and the
        // second swallows, both are in claimed_ and a third is never asked.
        if (!claims) continue;
        // A handler removed while it ran gets no claim, yet its swallowing still stops the touch
        // below.
        if (entries_[i].alive) claimed_.push_back(delegate);
        if (entries_[i].swallows) break;
    }
    if (--dispatching_ == 0 && dirty_) compact();
}

void TouchDispatcher::touchMoved(const Touch& touch) {
    if (enabled_ && tracking_) deliver(touch, Phase::Moved);
}

void TouchDispatcher::touchEnded(const Touch& touch) {
    // An end dropped while disabled leaves tracking_ set; the next touchBegan() then cancels the
    // old claims.
    if (enabled_ && tracking_) deliver(touch, Phase::Ended);
}

void TouchDispatcher::touchCancelled(const Touch& touch) {
    if (enabled_ && tracking_) deliver(touch, Phase::Cancelled);
}

void TouchDispatcher::deliver(const Touch& touch, Phase phase) {
    ++dispatching_;
    const std::size_t n = claimed_.size();
    // The size is checked again on each pass because a handler can start another delivery that
    // clears claimed_.
    for (std::size_t i = 0; i < n && i < claimed_.size(); ++i) {
        TouchDelegate* delegate = claimed_[i];
        if (pf::fatalError()) break;
        if (!delegate) continue;
        // Visibility is not asked again: a handler hidden after claiming still gets the rest of
        // the touch.
        HoldNode hold(delegate->touchNode());
        switch (phase) {
            case Phase::Moved:
                delegate->onTouchMoved(touch);
                break;
            case Phase::Ended:
                delegate->onTouchEnded(touch);
                break;
            case Phase::Cancelled:
                delegate->onTouchCancelled(touch);
                break;
        }
    }
    if (phase != Phase::Moved) {
        claimed_.clear();
        tracking_ = false;
    }
    if (--dispatching_ == 0 && dirty_) compact();
}

}  // namespace pf

/*
 * Keeps one list of observers and calls the matching ones in order on each post. Removal during a
 * post only marks an entry dead. posting_ counts nested posts, and the outermost one erases dead
 * entries as it ends, which keeps the indices of every post in progress valid.
 */
#include "platform/notification.h"

#include <algorithm>

#include "platform/fatal.h"
#include "platform/ref.h"

namespace pf {

NotificationCenter& NotificationCenter::get() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* target, std::string name, Handler handler) {
    // Node::cleanup asks for removal only when this flag is set. A null target is accepted, and
    // registering twice means being called twice.
    if (target) target->hasObservers_ = true;
    observers_.push_back({target, std::move(name), std::move(handler), true});
}

void NotificationCenter::removeObserver(Ref* target, std::string_view name) {
    for (auto& o : observers_) {
        if (o.alive && o.target == target && o.name == name) {
            o.alive = false;
            dirty_ = true;
        }
    }
    // Erasing during a post would shift later entries: with A, B, C, removing A while B's handler
    // runs would move C into B's slot, and the loop would skip it.
    if (posting_ == 0 && dirty_) {
        std::erase_if(observers_, [](const Observer& o) { return !o.alive; });
        dirty_ = false;
    }
}

void NotificationCenter::removeAllObservers(Ref* target) {
    for (auto& o : observers_) {
        if (o.alive && o.target == target) {
            o.alive = false;
            dirty_ = true;
        }
    }
    if (posting_ == 0 && dirty_) {
        std::erase_if(observers_, [](const Observer& o) { return !o.alive; });
        dirty_ = false;
    }
}

void NotificationCenter::post(std::string_view name, Ref* object) {
    ++posting_;
    // Observers added by a handler wait for the next post.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Once the game has stopped on a fatal error, nothing more acts on it.
        if (pf::fatalError()) break;
        if (!observers_[i].alive || observers_[i].name != name) continue;
        // A handler may add observers (moving the vector) or end its own target.
        Handler handler = observers_[i].handler;
        // Read before the call, since the entry may move; the retain keeps the target alive until
        // its handler returns.
        Ref* target = observers_[i].target;
        if (target) target->retain();
        handler(object);
        if (target) target->release();
    }
    if (--posting_ == 0 && dirty_) {
        std::erase_if(observers_, [](const Observer& o) { return !o.alive; });
        dirty_ = false;
    }
}

std::size_t NotificationCenter::observerCount() const {
    return std::count_if(observers_.begin(), observers_.end(),
                         [](const Observer& o) { return o.alive; });
}

std::size_t NotificationCenter::observerCount(const Ref* target) const {
    return std::count_if(observers_.begin(), observers_.end(),
                         [target](const Observer& o) { return o.alive && o.target == target; });
}

void NotificationCenter::clear() {
    if (posting_ > 0) {
        // Entries stay in place for the running post, which finds them dead and calls no more of
        // them.
        for (auto& o : observers_) o.alive = false;
        dirty_ = true;
    } else {
        observers_.clear();
    }
}

}  // namespace pf

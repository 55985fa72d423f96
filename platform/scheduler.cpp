#include "platform/scheduler.h"

#include "platform/fatal.h"
#include "platform/node.h"

namespace pf {

namespace {
// Frame times are floats summed in double; a run due at 0.1 s must fire on the sixth 1/60 frame.
constexpr double kEpsilon = 1e-6;
}  // namespace

void Scheduler::schedule(Node* target, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay, std::string key) {
    if (!target || !fn) return;
    target->retain();  // for the new timer
    target->retain();  // through the clean-up below
    for (auto& t : timers_) {
        if (t->alive && t->target == target && t->key == key) cancel(*t);
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->fn = std::move(fn);
    timer->key = std::move(key);
    timer->interval = interval > 0 ? interval : 0;
    timer->elapsed = 0;
    timer->nextDue = delay > 0 ? double(delay) : timer->interval;
    timer->lastDue = 0;
    timer->remaining = repeat;
    timer->alive = true;
    // Appended: a timer made during update starts counting with the next frame.
    timers_.push_back(std::move(timer));
    settle();  // the replaced timer's reference; the new one holds the node
    target->release();
}

void Scheduler::cancel(Timer& t) {
    if (!t.alive) return;
    t.alive = false;
    removal_.died();
}

void Scheduler::unschedule(Node* target, std::string_view key) {
    for (auto& t : timers_) {
        if (t->alive && t->target == target && t->key == key) cancel(*t);
    }
    settle();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_) {
        if (t->alive && t->target == target) cancel(*t);
    }
    unscheduleUpdate(target);  // settles
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    for (const auto& t : timers_) {
        if (t->alive && t->target == target && t->key == key) return true;
    }
    return false;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) return;
    for (const Update& u : updates_) {
        if (u.alive && u.target == target) return;
    }
    target->retain();
    updates_.push_back({target, true});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Update& u : updates_) {
        if (u.alive && u.target == target) {
            u.alive = false;
            removal_.died();
        }
    }
    settle();
}

void Scheduler::update(float dt) {
    {
        DeferredRemoval::Walk walk(removal_);
        // Entries added by callbacks wait for the next frame; the vectors may grow meanwhile,
        // so index rather than iterate.
        const std::size_t updateCount = updates_.size();
        for (std::size_t i = 0; i < updateCount; ++i) {
            const Update u = updates_[i];
            // Once the game has stopped on a fatal error, no timer acts on it.
            if (pf::fatalError()) break;
            if (u.alive && u.target->isRunning()) u.target->update(dt);
        }
        const std::size_t timerCount = timers_.size();
        for (std::size_t i = 0; i < timerCount; ++i) {
            Timer* t = timers_[i].get();  // stable: heap-allocated, freed only by a sweep
            if (pf::fatalError()) break;
            if (!t->alive || !t->target->isRunning()) continue;
            t->elapsed += dt;
            while (t->alive && t->elapsed + kEpsilon >= t->nextDue && !pf::fatalError()) {
                if (t->remaining == 0) {
                    cancel(*t);  // the last run: already unscheduled while it runs
                } else if (t->remaining != Node::kRepeatForever) {
                    --t->remaining;
                }
                const double period = t->interval > 0 ? t->nextDue - t->lastDue : double(dt);
                t->lastDue = t->nextDue;
                t->nextDue += t->interval;
                t->fn(float(period));
                if (t->interval <= 0) break;  // every-frame timers run once per frame
            }
        }
    }
    settle();
}

void Scheduler::settle() {
    removal_.settle([this] {
        DeferredRemoval::takeDead(timers_, deadTimers_, [](const auto& t) { return t->alive; });
        DeferredRemoval::takeDead(updates_, deadUpdates_, [](const Update& u) { return u.alive; });
        for (std::size_t i = 0; i < deadTimers_.size(); ++i) {
            Node* target = deadTimers_[i]->target;
            deadTimers_[i].reset();
            target->release();
        }
        deadTimers_.clear();
        for (std::size_t i = 0; i < deadUpdates_.size(); ++i) deadUpdates_[i].target->release();
        deadUpdates_.clear();
    });
}

void Scheduler::clear() {
    if (removal_.busy()) {
        for (auto& t : timers_) cancel(*t);
        for (Update& u : updates_) u.alive = false;
        removal_.died();
        return;
    }
    auto timers = std::move(timers_);
    auto updates = std::move(updates_);
    timers_.clear();
    updates_.clear();
    for (auto& t : timers) {
        Node* target = t->target;
        t.reset();
        target->release();
    }
    for (const Update& u : updates) u.target->release();
}

std::size_t Scheduler::pendingCount() const {
    std::size_t n = 0;
    for (const auto& t : timers_) {
        n += t->alive && t->remaining != Node::kRepeatForever && t->target->isRunning() ? 1 : 0;
    }
    return n;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (const auto& t : timers_) n += t->alive ? 1 : 0;
    return n;
}

}  // namespace pf

// Per-node timers, driven by the director with the host's clock. A scheduled timer retains its
// node; timers advance only while their node is in the running scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/deferred_removal.h"

namespace pf {

class Node;

class Scheduler {
  public:
    // repeat + 1 runs; Node::kRepeatForever for no end. Replaces a timer of the same node and key.
    void schedule(Node* target, std::function<void(float)> fn, float interval, unsigned repeat,
                  float delay, std::string key);
    void unschedule(Node* target, std::string_view key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, std::string_view key) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);

    void update(float dt);
    void clear();
    std::size_t timerCount() const;
    // Timers that will still run, on nodes in the running scene (repeat-for-ever ones never
    // end, so they do not count): none means nothing is due to happen by itself.
    std::size_t pendingCount() const;

  private:
    struct Timer {
        Node* target;  // retained until the timer is swept
        std::function<void(float)> fn;
        std::string key;
        double interval;
        double elapsed;      // running time since scheduled
        double nextDue;      // elapsed time of the next run
        double lastDue;      // elapsed time of the previous run (0 before the first)
        unsigned remaining;  // runs left after the next one; kRepeatForever for none
        bool alive;
    };
    struct Update {
        Node* target;  // retained until swept
        bool alive;
    };
    void cancel(Timer& t);
    // Drops cancelled entries and releases their nodes; during update it waits for the end, so
    // nothing a running callback uses goes away under it.
    void settle();
    // Heap timers: a callback may schedule more (growing the vector) while its own runs.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Update> updates_;
    std::vector<std::unique_ptr<Timer>> deadTimers_;  // kept for its capacity
    std::vector<Update> deadUpdates_;                 // idem
    DeferredRemoval removal_;
};

}  // namespace pf

// The main thread's side of work done on a worker (HTTP requests, picture decodes): each piece's
// handler and the target it keeps alive, under an id the worker's result comes back with. Main
// thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/ref.h"

namespace pf {

template <class Handler>
class PendingHandlers {
  public:
    struct Pending {
        Ref* target;  // retained while pending; may be null
        Handler handler;
        std::string label;  // what the handler is told besides the result (a tag, a name)
    };

    // Retains the target until the handler is taken or dropped.
    std::uint64_t add(Ref* target, Handler handler, std::string label) {
        const std::uint64_t id = nextId_++;
        if (target) target->retain();
        pending_.emplace(id, Pending{target, std::move(handler), std::move(label)});
        return id;
    }
    // The pending piece of that id, no longer pending; nothing when there is none (dropped).
    // The caller runs the handler and then releases the target.
    std::optional<Pending> take(std::uint64_t id) {
        auto it = pending_.find(id);
        if (it == pending_.end()) return std::nullopt;
        Pending p = std::move(it->second);
        pending_.erase(it);
        return p;
    }
    // Drops every handler and releases the targets, on the calling (the main) thread.
    void dropAll() {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& [id, p] : pending) {
            if (p.target) p.target->release();
        }
    }

  private:
    std::unordered_map<std::uint64_t, Pending> pending_;
    std::uint64_t nextId_ = 1;
};

}  // namespace pf

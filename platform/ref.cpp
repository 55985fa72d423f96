#include "platform/ref.h"

#include <cassert>

#include "platform/notification.h"

namespace pf {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects = [] {
        std::vector<Ref*> v;
        v.reserve(256);  // steady frames should not grow it
        return v;
    }();
    return objects;
}
}  // namespace

Ref::~Ref() {
    if (hasObservers_) NotificationCenter::get().removeAllObservers(this);
}

void Ref::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* ref) {
    pool().push_back(ref);
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects that autorelease others; keep going until empty.
    auto& objects = pool();
    while (!objects.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects);
        objects.reserve(batch.capacity());
        for (Ref* r : batch) r->release();
    }
}

std::size_t AutoreleasePool::size() {
    return pool().size();
}

}  // namespace pf

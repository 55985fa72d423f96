// Reference counting with deferred release.
//
// Objects start with one reference owned by the autorelease pool when made through create():
// the pool drops it at the end of the current frame, so whatever nobody retained by then goes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pf {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the pool; it is released when the pool drains.
    Ref* autorelease();
    int referenceCount() const { return refs_; }

    // Set by the notification centre so destruction only looks it up when needed.
    bool hasObservers_ = false;

  private:
    int refs_ = 1;
};

// The pool of deferred releases, drained by the director at the end of every frame.
class AutoreleasePool {
  public:
    static void add(Ref* ref);
    static void drain();
    static std::size_t size();
};

// create() convention: new T, init(args...), null on failure, else autoreleased.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Owning pointer that retains what it holds.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor)
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

  private:
    T* p_ = nullptr;
};

}  // namespace pf

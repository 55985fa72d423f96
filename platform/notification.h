// The named-notification centre. Observers (target, name, handler) are called synchronously in
// the order they were added. Adding or removing observers during a post is safe: a removed
// observer is not called, an added one waits for the next post. A node's observers go when it
// exits for good or is destroyed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Ref;

class NotificationCenter {
  public:
    using Handler = std::function<void(Ref* object)>;
    static NotificationCenter& get();
    void addObserver(Ref* target, std::string name, Handler handler);
    void removeObserver(Ref* target, std::string_view name);
    void removeAllObservers(Ref* target);
    void post(std::string_view name, Ref* object = nullptr);
    std::size_t observerCount() const;
    std::size_t observerCount(const Ref* target) const;
    void clear();

  private:
    struct Observer {
        Ref* target;  // not retained
        std::string name;
        Handler handler;
        bool alive;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
    bool dirty_ = false;
};

}  // namespace pf

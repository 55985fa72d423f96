// Lists whose entries may be removed by the very calls made while the list is walked (an
// action's call-back stopping actions, a timer cancelling timers): a removal only marks its entry
// dead, and the dead are taken out and released once no walk runs. Main thread only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pf {

class DeferredRemoval {
  public:
    // Some entry was marked dead.
    void died() { dirty_ = true; }
    // Whether a walk or a sweep runs now, so that nothing may be taken out of the list.
    bool busy() const { return walks_ > 0 || sweeping_; }

    // Sweeps stay away while one lives; walks may nest (a call-back that runs another walk).
    class Walk {
      public:
        explicit Walk(DeferredRemoval& removal) : removal_(removal) { ++removal_.walks_; }
        ~Walk() { --removal_.walks_; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

      private:
        DeferredRemoval& removal_;
    };

    // Unless busy, runs sweep() until nothing more died: releasing an entry may destroy a node
    // whose destructor removes more.
    template <class Sweep>
    void settle(Sweep&& sweep) {
        if (!dirty_ || busy()) return;
        sweeping_ = true;
        while (dirty_) {
            dirty_ = false;
            sweep();
        }
        sweeping_ = false;
    }

    // Moves the entries that are not alive from list to the end of dead, keeping the order of
    // the rest.
    template <class T, class Alive>
    static void takeDead(std::vector<T>& list, std::vector<T>& dead, Alive&& alive) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (alive(list[r])) {
                if (w != r) list[w] = std::move(list[r]);
                ++w;
            } else {
                dead.push_back(std::move(list[r]));
            }
        }
        list.resize(w);
    }

  private:
    int walks_ = 0;
    bool dirty_ = false;
    bool sweeping_ = false;
};

}  // namespace pf

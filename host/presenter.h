// Shows a frame of a retained renderer only when it differs from the one on screen, or the
// screen lost it. A frame whose only change is an opacity or a small part of the picture waits
// out a rate that still looks smooth for such a change, well below the display's.
#pragma once

#include "platform/renderer.h"

namespace host {

class Presenter {
  public:
    // record() records the whole frame (endFrame not included); now is the host's clock.
    // True when the frame was shown.
    template <class Record>
    bool present(pf::Renderer& renderer, double now, Record&& record) {
        record();
        const pf::Renderer::Change change = renderer.change();
        if (change == pf::Renderer::Change::None && !lost_) return false;
        if (!lost_ && now - shownAt_ < shortestInterval(change)) return false;
        renderer.endFrame();
        shownAt_ = now;
        lost_ = false;
        ++drawn_;
        return true;
    }
    // The screen lost what was on it (exposed, resized, a new device): the next frame shows.
    void invalidate() { lost_ = true; }
    unsigned long framesDrawn() const { return drawn_; }

  private:
    static double shortestInterval(pf::Renderer::Change change) {
        // A little under the period, so that frames due on a display tick are not put off.
        constexpr double kSlack = 0.004;
        switch (change) {
            case pf::Renderer::Change::SmallOpacity:
                return 1.0 / 15 - kSlack;
            case pf::Renderer::Change::Opacity:
            case pf::Renderer::Change::Small:
                return 1.0 / 30 - kSlack;
            default:
                return 0;
        }
    }

    double shownAt_ = -1;
    unsigned long drawn_ = 0;
    bool lost_ = true;
};

}  // namespace host

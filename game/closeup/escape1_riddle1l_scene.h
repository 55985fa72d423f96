// The paper scrap at full size, pushed over the exploration scene from the item box. Only its
// back button does anything; it pops back to exactly what was shown, the box still open.
#pragma once

#include "platform/layer.h"

namespace pf {
class Scene;
}

class Escape1Riddle1LScene : public pf::Layer {
  public:
    static Escape1Riddle1LScene* create();
    static pf::Scene* scene();
    bool init() override;
    // The back button: off the screen, then back to the scene below without a transition.
    void returnScene();

    static constexpr int kPictureTag = 1;
    static constexpr int kBackTag = 3;
};

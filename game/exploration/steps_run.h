// The interpreter of the step language on the exploration scene: one operation per step, the
// same for a touch rule and a story event.
#pragma once

#include <vector>

#include "game/content/steps.h"
#include "game/exploration/puzzles.h"

namespace exploration {
class Frame;
}

namespace steps {

// Runs one step; true when it is a decision whose leaf lets a touch pass go on. `press` is the
// hotspot a touch rule's step answers (for the puzzle presses).
bool run(exploration::Frame& scene, const Step& step, const puzzles::Press& press = {});
// Runs the steps in order.
void runAll(exploration::Frame& scene, const Steps& list, const puzzles::Press& press = {});
// The first branch whose condition holds runs; true when its leaf lets the pass go on. False
// when none holds.
bool decide(exploration::Frame& scene, const std::vector<Branch>& decision,
            const puzzles::Press& press = {});

}  // namespace steps

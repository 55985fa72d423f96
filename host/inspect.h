// Finding what the running scene shows, for the runner's tap-tag and tap-picture.
#pragma once

#include <functional>
#include <string>

#include "platform/geometry.h"

namespace pf {
class Node;
}

namespace host {

// The node drawn on top among the visible nodes of the running scene that match, and the centre
// of its bounding box in design coordinates. Null when none; nodes clipped away do not count.
pf::Node* findTopmost(const std::function<bool(const pf::Node&)>& match, pf::Vec2* centre);

// The class of the running scene's main layer, or empty.
std::string runningSceneName();
// A value the running scene's main layer offers ("view"), or empty.
std::string runningSceneValue(const std::string& key);

}  // namespace host

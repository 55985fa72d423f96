// A small application for the hosts' own tests: one scene with a sprite, a rotated Japanese
// label, two buttons and a scroll view, and a second scene behind a fade.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

namespace testapp {

// Writes the app's pictures into dir (red.png, button.png, next.png, hidden.png).
bool writePictures(const std::string& dir);
std::unique_ptr<pf::Application> make(const host::Options& options);

}  // namespace testapp

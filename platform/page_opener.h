// Opening a web page for the player, outside the game. On the desktop the system's opener
// starts; on Android the host's class opens it (the game's bridge), so only the check of what
// counts as a page is shared.
#pragma once

#include <string>
#include <string_view>

namespace pf {

// An http or https URL (the scheme in any case). Only these leave the game; this also keeps an
// opener from ever seeing an argument that starts with '-'. Any thread.
bool isWebUrl(std::string_view url);

// Starts "xdg-open URL" (an argument vector, no shell: nothing in the URL is interpreted) and
// does not wait for it; anything but a web URL, or an opener that cannot start, is a log line
// and nothing more. Desktop only (page_opener_desktop.cpp); main thread.
void openPageOnDesktop(const std::string& url);

}  // namespace pf

// The page structure of each of the six stories, against which the story file is checked.
#pragma once

#include <string_view>
#include <vector>

namespace narrative {

struct StoryShape {
    int number;
    // Per page, the attributes of its page line ("speaker=アドム portrait=adom02.png").
    std::vector<std::string_view> pages;
};

// Stories 1 to 6, in order.
const std::vector<StoryShape>& storyShapes();

}  // namespace narrative

// What of the content has run: the views shown, the touch-rule tests hit, the story events run,
// the passages and stories played. The game notes each as it happens; nothing listens unless a
// tool (the explorer, which reports the content no path reaches) sets a listener.
#pragma once

#include <string_view>

namespace coverage {

enum class Kind {
    View,         // a view became the current one (name: "bg4-1.png")
    Test,         // a touch-rule test was hit (name: the view, number: the tag)
    Event,        // an event's row ran (name: "makeEscapeEvent404f")
    Passage,      // a passage's first page showed (number: the passage)
    PassageRead,  // a passage was read to its end (number)
    Story,        // a story scene began a story (number)
};

using Listener = void (*)(Kind kind, std::string_view name, int number);

// One listener at a time; null stops listening.
void setListener(Listener listener);

namespace detail {
extern Listener listener;
}

inline void note(Kind kind, std::string_view name, int number = 0) {
    if (detail::listener) detail::listener(kind, name, number);
}

}  // namespace coverage

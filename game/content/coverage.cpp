// The one listener of what the content has run.
#include "game/content/coverage.h"

namespace coverage {

namespace detail {
Listener listener = nullptr;
}

void setListener(Listener listener) {
    detail::listener = listener;
}

}  // namespace coverage

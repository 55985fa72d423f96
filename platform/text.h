// The one trim every reader of lines shares: content files, the settings file, runner scripts
// and the asset manifest.
#pragma once

#include <string_view>

namespace pf {

// s without the blanks at either end: spaces, tabs, and the carriage return, form feed and
// vertical tab an editor may leave. Never fails; any thread.
constexpr std::string_view trim(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\f\v";
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace pf

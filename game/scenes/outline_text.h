// The outline's seven lines: read from the content file "outline.txt" and checked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {
struct Fault;
}

struct OutlineFault {
    int line;  // 1-based line of the file; 0 for the file as a whole
    std::string message;
};

struct OutlineText {
    std::vector<std::string> page1;  // four lines
    std::vector<std::string> page2;  // three lines
};

// Lines a label of the outline can hold at its font size, with a margin on both sides.
inline constexpr int kOutlineLineCharacters = 26;

// Reads the notation of "outline.txt": `#` comments and blank lines are skipped, `page` starts
// a page, every other line is one label. Faults go to `faults`; the result is only complete when
// there are none.
OutlineText parseOutline(std::string_view text, std::vector<OutlineFault>& faults);

// The content file "outline.txt" (built in, or from --content DIR), read on first use, and its
// faults for the start-up check.
inline constexpr char kOutlineFile[] = "outline.txt";
const OutlineText& outlineText();
const std::vector<content::Fault>& outlineFaults();

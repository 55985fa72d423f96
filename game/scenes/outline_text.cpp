// Reader and checks of the outline's content file.
#include "game/scenes/outline_text.h"

#include <array>

#include "game/content/content.h"

namespace {

// Each page's label count, in order.
constexpr std::array<std::size_t, 2> kLinesPerPage = {4, 3};

// The three bytes E3 81 82 pass. "abc" also has a length divisible by three, but its first byte
// 0x61 masked with 0xF0 gives 0x60 and not 0xE0, so it fails. An empty text would pass;
// parseOutline skips blank lines before it asks.
bool fullWidth(std::string_view s) {
    // Every character of a game text is three bytes in UTF-8: a lead byte 1110xxxx and two
    // continuation bytes.
    if (s.size() % 3 != 0) return false;
    for (std::size_t i = 0; i < s.size(); i += 3) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
        if ((b(0) & 0xF0) != 0xE0 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return false;
    }
    return true;
}

}  // namespace

// Walks the text line by line with `page` pointing at the vector being filled. It is null before
// the first page and again from a third page on. Parsing goes on after a fault, so one run reports
// as many faults as it can find.
OutlineText parseOutline(std::string_view text, std::vector<OutlineFault>& faults) {
    OutlineText out;
    std::vector<std::string>* page = nullptr;
    int pages = 0;
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline gives npos; the whole remainder is then dropped, which
        // ends the loop. Adding 1 to npos would wrap to 0 and the loop would never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The line is not trimmed, so `#` marks a comment only in the first column, and a line
        // with just a space counts as text.
        if (line.empty() || line.front() == '#') continue;
        if (line == "page") {
            ++pages;
            page = pages == 1 ? &out.page1 : pages == 2 ? &out.page2 : nullptr;
            if (!page) faults.push_back({lineNo, "the outline has two pages; this is a third"});
            continue;
        }
        if (!page) {
            // Text under a third page falls through here silently, as that page was already
            // reported at its own header.
            if (pages == 0) faults.push_back({lineNo, "text before the first `page`"});
            continue;
        }
        // With a page set, `pages` is 1 or 2, so the index is 0 or 1.
        std::size_t limit = kLinesPerPage[pages - 1];
        if (page->size() == limit) {
            faults.push_back({lineNo, "page " + std::to_string(pages) + " has " +
                                          std::to_string(limit) + " lines; this is one more"});
            continue;
        }
        if (!fullWidth(line)) {
            faults.push_back({lineNo, "a character is not full width (three bytes in UTF-8)"});
        } else if (line.size() / 3 > kOutlineLineCharacters) {
            faults.push_back({lineNo, std::to_string(line.size() / 3) +
                                          " characters; a line holds " +
                                          std::to_string(kOutlineLineCharacters)});
        }
        // A line with a width fault is stored all the same, so that the count check below does not
        // report the page as short too. The limit of 26 characters is 78 bytes; 81 bytes give 27
        // and a fault.
        page->emplace_back(line);
    }
    const std::vector<std::string>* got[] = {&out.page1, &out.page2};
    for (std::size_t p = 0; p < kLinesPerPage.size(); ++p) {
        // Only pages that were started are counted. A file with a single page of 3 lines gets
        // "page 1 has 3 lines, not 4" and then the fault about needing two pages, but nothing
        // about page 2's lines.
        if (int(p) < pages && got[p]->size() < kLinesPerPage[p]) {
            faults.push_back({0, "page " + std::to_string(p + 1) + " has " +
                                     std::to_string(got[p]->size()) + " lines, not " +
                                     std::to_string(kLinesPerPage[p])});
        }
    }
    if (pages < 2) faults.push_back({0, "the outline needs two pages"});
    return out;
}

namespace {

// Replaces the table's data whether or not there were faults, and passes each fault on with its
// line number, 0 standing for the file as a whole.
void readInto(std::string_view text, OutlineText& data, content::Faults& faults) {
    std::vector<OutlineFault> found;
    data = parseOutline(text, found);
    for (const OutlineFault& f : found) faults.add(f.line, f.message);
}

content::Loaded<OutlineText>& table() {
    static content::Loaded<OutlineText> loaded(kOutlineFile, &readInto);
    return loaded;
}

}  // namespace

const OutlineText& outlineText() {
    return table().data();
}

const std::vector<content::Fault>& outlineFaults() {
    return table().faults();
}

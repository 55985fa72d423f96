// The content files built into the binary (generated from content/ at build time).
#pragma once

#include <string_view>

namespace content {

struct EmbeddedFile {
    const char* name;  // "touch_rules.txt"; null ends the list
    std::string_view bytes;
};

// Every built-in file, ended by a row with a null name.
extern const EmbeddedFile kEmbedded[];

}  // namespace content

# Writes a C++ file that defines FUNCTION() returning the bytes of INPUT, so the game carries its
# texts without reading files at run time. Run as: cmake -DINPUT= -DOUTPUT= -DFUNCTION= -P this.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x..',){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT} by embed_text.cmake; edit that file instead.
#include <string_view>
namespace {
const char kBytes[${size} + 1] = {\n${bytes}'\\0'};
}
namespace narrative {
std::string_view ${FUNCTION}() { return {kBytes, ${size}}; }
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

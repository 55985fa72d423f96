# Builds text files into the binary: each file becomes a byte array behind a string_view
# accessor, regenerated at configure time whenever the file changes.
function(tollmere_embed out_cpp symbol file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(text "// Generated from ${file}; do not edit.\n#include <string_view>\nnamespace {\nconstexpr unsigned char kBytes[] = {${bytes} 0};\n}\nstd::string_view ${symbol}() {\n    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1};\n}\n")
  file(WRITE ${out_cpp}.tmp "${text}")
  configure_file(${out_cpp}.tmp ${out_cpp} COPYONLY)
endfunction()

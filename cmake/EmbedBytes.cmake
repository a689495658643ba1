# Writes a C++ source whose one function answers the bytes of a file:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DFUNCTION=<name> -P EmbedBytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstdint>\n#include <span>\n\n"
  "std::span<const uint8_t> ${FUNCTION}() {\n"
  "    static const uint8_t bytes[] = {\n${bytes}0};\n"
  "    return {bytes, sizeof(bytes) - 1};\n"
  "}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

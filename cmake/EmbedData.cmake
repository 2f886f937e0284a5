# A data file built into a program: diag_embed_data(FILE NAME OUT) writes OUT, a C++ source that
# defines the array NAME holding the file's bytes (declared "extern const uint8_t NAME[];" by
# its user, with the size the file's format gives), at configure time; the build is configured
# again when FILE changes.
function(diag_embed_data file name out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(base ${file} NAME)
  file(WRITE ${out}.new "// Made by the build from data/${base} (cmake/EmbedData.cmake): not to be edited.\n"
    "#include <cstdint>\n"
    "extern const uint8_t ${name}[${size}];\n"
    "const uint8_t ${name}[${size}] = {\n${bytes}};\n")
  # Written only when it changed, so that a new configure compiles nothing again.
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  file(REMOVE ${out}.new)
endfunction()

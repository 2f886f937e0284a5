# Installation and the Debian package. The layout under the prefix is fixed, since the editor
# finds its data files as ../share/diagedit/ seen from the folder that holds it:
#
#   bin/diagedit, bin/diagram              the editor and the command-line renderer
#   share/diagedit/                         small.bit, pieces.bit, bigfont.fon, pieces.vec,
#                                           chars.vec, caption.vec, caption.ttc
#   share/man/man1/                         diagedit.1.gz, diagram.1.gz
#   share/applications/diagedit.desktop     the desktop entry
#   share/icons/hicolor/NxN/apps/           diagedit.png in six sizes
#   share/doc/diagedit/                     README.md, LICENSE, NOTICE, copyright, changelog.gz,
#                                           doc/ (the pages the README links to)
#
# "make install" installs under PREFIX (default /usr/local), "make package" builds the .deb
# (prefix /usr) with CPack.

set(DIAG_MAINTAINER "The diagedit developers <diagedit@example.org>"
  CACHE STRING "Maintainer named in the Debian package and its changelog")

find_program(DIAG_GZIP gzip REQUIRED)

# Manual pages carry the version; installed compressed, as Debian has them.
set(diag_man_pages diagedit)
if(TARGET diagram)
  list(APPEND diag_man_pages diagram)
endif()
set(diag_man_gz)
foreach(page ${diag_man_pages})
  set(VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND ${DIAG_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/man/${page}.1 > ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1 VERBATIM)
  list(APPEND diag_man_gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()

set(VERSION ${PROJECT_VERSION})
set(MAINTAINER ${DIAG_MAINTAINER})
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog
  @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${DIAG_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(diag_install_files ALL DEPENDS ${diag_man_gz}
  ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

set(diag_programs diagedit)
if(TARGET diagram)
  list(APPEND diag_programs diagram)
endif()
install(TARGETS ${diag_programs} RUNTIME DESTINATION bin)
# A stripped install (cmake --install --strip, and the package) also drops the compilers'
# notes, as Debian's own packages do.
if(CMAKE_OBJCOPY)
  foreach(program ${diag_programs})
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
  endforeach()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/small.bit ${CMAKE_SOURCE_DIR}/data/pieces.bit
  ${CMAKE_SOURCE_DIR}/data/bigfont.fon ${CMAKE_SOURCE_DIR}/data/pieces.vec
  ${CMAKE_SOURCE_DIR}/data/chars.vec ${CMAKE_SOURCE_DIR}/data/caption.vec
  ${CMAKE_SOURCE_DIR}/data/caption.ttc DESTINATION share/diagedit)
install(FILES ${diag_man_gz} DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/diagedit.desktop DESTINATION share/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${size}x${size}/diagedit.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
  ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION share/doc/diagedit)
# The pages the README links to, with their pictures, where the links lead.
file(GLOB diag_doc_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/*.md ${CMAKE_SOURCE_DIR}/doc/*.png)
install(FILES ${diag_doc_pages} DESTINATION share/doc/diagedit/doc)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME diagedit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DIAG_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for chess problem diagrams")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "diagedit edits the diagrams that chess problem composers print: an 8 x 8
board with pieces in three colours (white, neutral, black), six piece types
each in four rotations for fairy pieces, single characters on squares, and
marked regions drawn as outlines. A diagram is saved as a 640 x 640
monochrome PCX image, ready for printing or for a problem database.
.
The editor runs in a window in the look of a VGA display; its user
interface is in German.")
if(TARGET diagram)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "
.
The command-line tool diagram renders positions given as Fairy FEN or as
piece lists into the same pictures, as PCX or PNG files, one at a time or
in batches, reads saved diagrams back into positions, and converts
positions between the two notations. For print it draws the diagram as
curves into SVG, PDF, EPS or a PNG at any resolution, with frame,
coordinates and caption.")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

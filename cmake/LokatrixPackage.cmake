# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package: `cpack` in the build folder makes
# lokatrix_VERSION_ARCH.deb from what `cmake --install` puts under /usr, with
# its dependencies found from the programs by dpkg-shlibdeps.
# scripts/build-deb builds it with Debian's hardening flags.
include(GNUInstallDirs)

set(LOKATRIX_MAINTAINER "Lokatrix maintainers <maintainers@users.noreply.c-seed-e5481fed.example>"
    CACHE STRING "Maintainer of the Debian package")

# The package's changelog must name this version in its first entry.
set(changelog ${PROJECT_SOURCE_DIR}/desktop/debian/changelog)
file(STRINGS ${changelog} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^lokatrix \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "${changelog} has no entry for version ${PROJECT_VERSION} at the top")
endif()

# Debian keeps every package's copyright and changelog beside each other.
set(package_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/lokatrix)
set(changelog_gz ${PROJECT_BINARY_DIR}/desktop/changelog.gz)
find_program(LOKATRIX_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${LOKATRIX_GZIP} -9 -n -c ${changelog} > ${changelog_gz}
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(lokatrix_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/debian/copyright ${changelog_gz}
        DESTINATION ${package_doc_dir})

# An install with stripping (cpack's) strips the programs as `strip` alone
# does, which leaves the compiler's notes in .comment; Debian drops them too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program lokatrix lokatrix-script lokatrix-sheet)
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      if(EXISTS \"\${path}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment \"\${path}\")
      endif()
    endforeach()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lokatrix)
set(CPACK_PACKAGE_VENDOR "The Lokatrix maintainers")
set(CPACK_PACKAGE_CONTACT "${LOKATRIX_MAINTAINER}")
# The package preset configures with this prefix too: the programs look for
# their message catalogues where the configured prefix puts them.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(STATUS "A Debian package of this build would not find its message catalogues: "
                 "configure with -DCMAKE_INSTALL_PREFIX=/usr (the package preset does)")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tutor for finding a point in space from three distances")
# The extended description as Debian shows it: lines of at most 80
# characters, an empty line between paragraphs.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Lokatrix teaches trilateration: how the position of a point P in space\n"
  "follows from its distances to three known points A, B and C. The student\n"
  "enters three lengths that fix the reference frame and the three distances\n"
  "of P; Lokatrix checks that the triangles can exist and shows the\n"
  "coordinates of P, or that the data are invalid.\n"
  "\n"
  "It shows a 640x480, 16-colour screen with Hungarian texts: a wire-frame box\n"
  "with its axes, on which the length being asked for is highlighted, and a\n"
  "panel with the entry fields and the result. The window scales sharply by\n"
  "whole pixels and goes full screen for a projector.\n"
  "\n"
  "lokatrix-script plays key scripts without a window and writes PNG pictures\n"
  "and text copies of the screen for handouts. lokatrix-sheet makes PDF\n"
  "worksheets with an answer key that shows each result and its steps.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LOKATRIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LOKATRIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lokatrix-sheet asks fontconfig for the DejaVu fonts by name, which no
# library dependency brings.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

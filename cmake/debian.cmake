# The Debian package: its metadata, the copyright file made from LICENSE and
# the changelog. Included by packaging.cmake after every install rule; a part
# added later (a module, say) adds its install rules and dependencies before.
set(ringfocus_maintainer "ringfocus authors <maintainers@ringfocus.invalid>")


# The copyright file in Debian's machine-readable format, its licence text
# taken from LICENSE so the two cannot drift apart.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c)\" line followed by the terms")
endif()
set(holders ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" terms)
# Continuation lines start with a blank; an empty line is a lone full stop.
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE ${CMAKE_BINARY_DIR}/debian/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ringfocus
Upstream-Contact: ${ringfocus_maintainer}

Files: *
Copyright: ${holders}
License: Expat
 ${terms}
")

# The package's version is the project's with the Debian revision of the
# changelog's newest entry, which must name the project's version: a new
# release needs a new entry.
set(ringfocus_debian_revision 1)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog newest LIMIT_COUNT 1)
set(package_version ${PROJECT_VERSION}-${ringfocus_debian_revision})
if(NOT newest MATCHES "^ringfocus \\(${package_version}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog: the newest entry is not "
    "${package_version}: ${newest}")
endif()
set(changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  VERBATIM)
add_custom_target(ringfocus_debian_changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ringfocus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ringfocus_debian_revision})
set(CPACK_PACKAGE_CONTACT ${ringfocus_maintainer})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ringfocus_maintainer})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The package's dependencies come from the libraries the binaries link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)

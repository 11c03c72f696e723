# Installs the programs, their manual pages, the documents and the examples,
# and packs them as a Debian package (cmake/debian.cmake):
#   cmake --install build --prefix DIR
#   cpack --preset default        (after building: build/ringfocus_<version>_<arch>.deb)
# Included last, so that every program target already exists.
include(GNUInstallDirs)

set(ringfocus_programs ringfocus)
if(TARGET ringfocus-view)
  list(APPEND ringfocus_programs ringfocus-view)
endif()
if(TARGET ringfocus-study)
  list(APPEND ringfocus_programs ringfocus-study)
endif()
install(TARGETS ${ringfocus_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go in compressed, as Debian keeps them; -n leaves out the
# time stamp so that the package comes out the same from the same sources.
set(ringfocus_man_pages)
foreach(program IN LISTS ringfocus_programs)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/docs/${program}.1 > ${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${program}.1
    VERBATIM)
  list(APPEND ringfocus_man_pages ${page})
endforeach()
add_custom_target(ringfocus_man_pages ALL DEPENDS ${ringfocus_man_pages})
install(FILES ${ringfocus_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The documents keep the folders they have in the source tree, so that the
# installed README's links and picture resolve beside it.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES
  docs/files.md
  docs/viewer-data.md
  docs/architecture.md
  docs/python.md
  docs/typical-design.png
  docs/typical-cad.png
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES bench/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)
install(FILES fuzz/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/fuzz)
install(FILES
  examples/typical.txt
  examples/typical-report.txt
  examples/typical-sub-ticra.txt
  examples/typical-sub-champ.txt
  examples/typical-main-ticra.txt
  examples/typical-main-champ.txt
  examples/wide-feed.txt
  examples/wide-feed-report.txt
  examples/sweep.txt
  examples/sweep-report.txt
  examples/study.toml
  examples/study.csv
  examples/study.json
  examples/study.html
  examples/study-best.txt
  examples/study-best-report.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "ring-focus dual reflector antenna design dialog")
set(CPACK_PACKAGE_DESCRIPTION
  "ringfocus designs a displaced-axis dual-offset Gregorian reflector from its
focal length, diameters and feed f/D: dimensions, machining table, Ticra and
CHAMP profile exports, feed losses, far-field patterns and loss sweeps.")
if(TARGET ringfocus-view)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
ringfocus-view turns its report into a page of figures, with CSV and JSON.")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)

if(RINGFOCUS_TESTS)
  add_test(NAME install_into_prefix
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR}
      ${PROJECT_VERSION} ${ringfocus_programs})
endif()

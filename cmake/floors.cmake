# Each floor of the library reaches its headers through an include root of
# its own in the build tree, which holds that floor's folder and nothing
# else (a link to src/FOLDER). A target sees the roots of itself and of the
# floors it links, so an include that runs upward names a header that is on
# no include path and does not compile.
function(ringfocus_floor target folder)
  set(root ${CMAKE_BINARY_DIR}/floors/${folder})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder}
    SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

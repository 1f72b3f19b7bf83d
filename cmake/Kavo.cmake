# kavo_library(<name> <dir> [EXCLUDE files...] [PUBLIC_DEPS deps...])
# A static library from <dir>/*.cpp (not recursive).
function(kavo_library name dir)
  cmake_parse_arguments(K "" "" "EXCLUDE;PUBLIC_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex ${K_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${dir}/${ex})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_PUBLIC_DEPS})
endfunction()

# kavo_tests(<name> <dir> deps...): one GoogleTest executable from <dir>/*.cpp;
# its tests carry the label <name> (ctest -L).
function(kavo_tests name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE KAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             KAVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS ${name})
endfunction()

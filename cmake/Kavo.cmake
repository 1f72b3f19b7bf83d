# kavo_library(<name> <dir> [NO_RELEASE] [EXCLUDE files...] [PUBLIC_DEPS deps...])
# A static library from <dir>/*.cpp (not recursive), for the tests and the
# tools: it and every target that links it are built with the standard
# library's bounds checks (-D_GLIBCXX_ASSERTIONS), so an index past a
# container's end stops the test that makes it. The shipped programs are
# built without them from <name>_release, an object library of the same
# sources (built only where a program links it; see kavo_release_objects),
# unless NO_RELEASE says that no shipped program takes its objects.
# An inline function compiled both ways in one program would leave it to the
# linker which copy runs, so a program takes one kind or the other.
function(kavo_library name dir)
  cmake_parse_arguments(K "NO_RELEASE" "" "EXCLUDE;PUBLIC_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex ${K_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${dir}/${ex})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_PUBLIC_DEPS})
  target_compile_definitions(${name} PUBLIC _GLIBCXX_ASSERTIONS)
  if(K_NO_RELEASE)
    return()
  endif()

  set(release_deps)
  foreach(dep ${K_PUBLIC_DEPS})
    if(dep MATCHES "^kavo_")
      list(APPEND release_deps ${dep}_release)
    else()
      list(APPEND release_deps ${dep})
    endif()
  endforeach()
  add_library(${name}_release OBJECT EXCLUDE_FROM_ALL ${srcs})
  target_include_directories(${name}_release PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_release PUBLIC ${release_deps})
endfunction()

# kavo_release_objects(<target> libs...): <target> takes the objects of each
# named library (kavo_library) built without the bounds checks, with what
# they need to link. An object library passes on what it needs but not its
# objects, so every library whose code the target holds is named.
function(kavo_release_objects target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib}_release)
  endforeach()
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
  target_compile_definitions(${name} PRIVATE _GLIBCXX_ASSERTIONS KAVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             KAVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS ${name})
endfunction()

# cmake -DROOT=<source tree> -P CheckLayers.cmake
# Fails, naming file, line and include, when a folder includes a header of a
# folder it must not depend on: the command line's layers (platform, engine,
# config, cli) stand apart from the simulated host, the engine stands on
# nothing but the operating-system layer, and only the tests reach into
# tests/. Includes written relative to the including file are resolved first.

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# <folder>: the folders it may not include from.
set(forbidden_engine host config cli components ide tests)
set(forbidden_config host tests)
set(forbidden_cli host tests)
set(forbidden_platform host tests)
set(forbidden_host tests)
set(forbidden_components tests)
set(forbidden_ide tests)
set(forbidden_tools tests)
set(forbidden_bench tests)
set(forbidden_fuzz tests)
set(forbidden_testing tests)
set(folders engine config cli platform host components ide tools bench fuzz testing)

set(found 0)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    get_filename_component(dir "${source}" DIRECTORY)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    foreach(line ${lines})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      # A header beside the including file (or reached with ../) wins over
      # the same path from the top of the tree, as the compiler finds it.
      get_filename_component(beside "${included}" ABSOLUTE BASE_DIR "${dir}")
      if(line MATCHES "\"" AND EXISTS "${beside}")
        file(RELATIVE_PATH target "${ROOT}" "${beside}")
      else()
        set(target "${included}")
      endif()
      foreach(other ${forbidden_${folder}})
        if(target MATCHES "^${other}/")
          file(READ "${source}" text)
          string(FIND "${text}" "${line}" at)
          string(SUBSTRING "${text}" 0 ${at} before)
          string(REGEX REPLACE "[^\n]" "" breaks "${before}")
          string(LENGTH "${breaks}" number)
          math(EXPR number "${number} + 1")
          message("${shown}:${number}: ${folder}/ may not include ${other}/: ${included}")
          math(EXPR found "${found} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) cross the layers")
endif()

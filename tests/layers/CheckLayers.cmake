# cmake -DROOT=<source tree> -P CheckLayers.cmake
# Fails, naming file, line and include, when a folder includes a header of a
# folder of ours that it may not depend on. Each folder has the list of the
# folders it may include besides itself: the operating-system layer stands on
# nothing of ours, the engine on it alone, the readers and the command line on
# the layers below them, the simulated host apart from all of these, and only
# the tests reach into tests/. Includes written relative to the including file
# are resolved first.

cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# <folder>: the folders it may include from, besides its own.
set(allowed_platform)
set(allowed_engine platform)
set(allowed_config engine platform)
set(allowed_cli config engine platform)
set(allowed_host platform)
set(allowed_components host platform)
set(allowed_ide platform engine config cli host components)
set(allowed_testing engine config platform)
set(allowed_tools platform engine config cli host components ide testing)
set(allowed_bench ${allowed_tools})
set(allowed_fuzz ${allowed_tools})
set(folders platform engine config cli host components ide testing tools bench fuzz)
# What an include can reach of ours: tests/ is left to the tests themselves.
set(ours ${folders} tests)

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
      if(NOT target MATCHES "^([^/]+)/")
        continue()
      endif()
      set(other "${CMAKE_MATCH_1}")
      if(other IN_LIST ours AND NOT other STREQUAL folder AND NOT other IN_LIST allowed_${folder})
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

if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) cross the layers")
endif()

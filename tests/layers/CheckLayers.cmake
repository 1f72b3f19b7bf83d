# cmake -DROOT=<source tree> -P CheckLayers.cmake
# Fails, naming file, line and include, when a folder includes a file of a
# folder of ours that it may not depend on. Each folder has the list of the
# folders it may include besides itself: the operating-system layer stands on
# nothing of ours, the engine on it alone, the readers and the command line on
# the layers below them, the simulated host apart from all of these, and only
# the tests reach into tests/.
#
# Every file of a folder is read as C++ whatever its extension (a header may
# be .inc or .hpp), except the kinds that belong to other tools. An include is
# read as the compiler reads it: lines joined at a backslash, comments inside
# the directive dropped, %: for #, include_next and import too. Its path is
# resolved as the compiler finds it (beside the including file first, for the
# quoted form, then from the top of the tree) and normalised, so that ./,
# .. and symbolic links cannot hide a folder. A product folder may include
# only a path written out: an include through a macro names a file this check
# cannot see.

cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
cmake_policy(SET CMP0009 NEW) # a linked folder is read where it stands

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" REALPATH)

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
# The folders whose code ships; the others are built only for developers.
set(products platform engine config cli host components ide)
# Files of other tools, whose # starts a comment, not a directive.
set(not_cpp_names CMakeLists.txt)
set(not_cpp_extensions .cmake .md .sh .texts)

# Stand-ins for a joined line break and for characters that cut lists.
string(ASCII 2 joined)
string(ASCII 3 cut)

# The line of the file at a character offset.
function(line_at text offset out)
  string(SUBSTRING "${text}" 0 ${offset} before)
  string(REGEX REPLACE "[^\n${joined}]" "" breaks "${before}")
  string(LENGTH "${breaks}" number)
  math(EXPR number "${number} + 1")
  set(${out} ${number} PARENT_SCOPE)
endfunction()

set(found 0)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*")
  foreach(source ${sources})
    get_filename_component(name "${source}" NAME)
    get_filename_component(extension "${source}" LAST_EXT)
    if(name IN_LIST not_cpp_names OR extension IN_LIST not_cpp_extensions OR IS_DIRECTORY "${source}")
      continue()
    endif()
    file(READ "${source}" text)
    if(NOT text MATCHES "include|import")
      continue()
    endif()
    get_filename_component(dir "${source}" DIRECTORY)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    # A backslash at the end of a line joins the next one to it; the stand-in
    # keeps the count of lines. ; [ ] would cut the lists below, and none of them
    # can stand in an include's path.
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\\\n" "${joined}" text "\n${text}")
    string(REGEX REPLACE "[][;]" "${cut}" text "${text}")
    string(REGEX MATCHALL "\n[ \t${joined}]*(#|%${joined}*:)[^\n]*" directives "${text}")
    set(from 0)
    foreach(directive ${directives})
      # Where it stands, for the line number; the same text may come twice.
      string(SUBSTRING "${text}" ${from} -1 rest)
      string(FIND "${rest}" "${directive}" at)
      math(EXPR at "${from} + ${at}")
      string(LENGTH "${directive}" length)
      math(EXPR from "${at} + ${length}")

      string(REPLACE "${joined}" "" line "${directive}")
      string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " line "${line}")
      if(NOT line MATCHES "^\n[ \t]*(#|%:)[ \t]*(include_next|include|import)([^A-Za-z0-9_].*)?$")
        continue()
      endif()
      string(STRIP "${CMAKE_MATCH_3}" path)
      string(REGEX REPLACE "[ \t]*//.*$" "" path "${path}")
      if(path MATCHES "^\"([^\"]+)\"$")
        set(quoted TRUE)
        set(included "${CMAKE_MATCH_1}")
      elseif(path MATCHES "^<([^>]+)>$")
        set(quoted FALSE)
        set(included "${CMAKE_MATCH_1}")
      else()
        if(folder IN_LIST products)
          line_at("${text}" ${at} number)
          string(REPLACE "${cut}" "?" path "${path}")
          message("${shown}:${number}: ${folder}/ may not include a path that is not written out: ${path}")
          math(EXPR found "${found} + 1")
        endif()
        continue()
      endif()
      # A file beside the including one (or reached with ../) wins over the
      # same path from the top of the tree, as the compiler finds it.
      get_filename_component(beside "${included}" ABSOLUTE BASE_DIR "${dir}")
      if(quoted AND EXISTS "${beside}")
        set(target "${beside}")
      else()
        get_filename_component(target "${included}" ABSOLUTE BASE_DIR "${ROOT}")
      endif()
      # A symbolic link to another folder is that folder.
      if(EXISTS "${target}")
        get_filename_component(target "${target}" REALPATH)
      endif()
      file(RELATIVE_PATH target "${ROOT}" "${target}")
      if(NOT target MATCHES "^([^/]+)/")
        continue()
      endif()
      set(other "${CMAKE_MATCH_1}")
      if(other IN_LIST ours AND NOT other STREQUAL folder AND NOT other IN_LIST allowed_${folder})
        line_at("${text}" ${at} number)
        message("${shown}:${number}: ${folder}/ may not include ${other}/: ${included}")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) cross the layers")
endif()

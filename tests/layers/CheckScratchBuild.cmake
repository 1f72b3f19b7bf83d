# cmake -DSOURCE=<tree> -DBINARY=<dir> -DTOOL=<kavo-layercheck> -DCXX=<compiler>
#       -DNINJA=<ninja> -P CheckScratchBuild.cmake
# Builds the small tree scratch/ with the layer check: a target that links
# across the layers must stop CMake, naming both targets; then the build must
# stop at the check, naming each source and the header it crossed to, for a
# header reached through every back door the tree holds, and for nothing the
# compiler never read (a comment, a raw string, an #if 0).
set(scratch ${SOURCE}/tests/layers/scratch)
set(configure ${CMAKE_COMMAND} -S ${scratch} -B ${BINARY} -G Ninja -DCMAKE_MAKE_PROGRAM=${NINJA}
              -DCMAKE_CXX_COMPILER=${CXX} -DKAVO_SOURCE_DIR=${SOURCE} -DKAVO_LAYERCHECK=${TOOL})

function(expect_lines what pattern text)
  set(expected ${ARGN})
  string(REGEX MATCHALL "${pattern}" reported "${text}")
  list(TRANSFORM reported STRIP)
  list(SORT reported)
  list(SORT expected)
  if(NOT reported STREQUAL expected)
    string(REPLACE ";" "\n" reported "${reported}")
    string(REPLACE ";" "\n" expected "${expected}")
    message(FATAL_ERROR "${what}: reported:\n${reported}\nexpected:\n${expected}\nwhole output:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${configure} -DLINK_ACROSS=ON RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "CMake passes a link across the layers:\n${out}${err}")
endif()
# CMake folds its messages: joined again to one line each.
string(REGEX REPLACE "\n  " " " err "${err}")
expect_lines("links" "[^ \n]*CMakeLists.txt: [^\n]* may not link [^ ]+ [(][^)]+[)]" "${err}"
  "CMakeLists.txt: scratch_engine (engine/) may not link scratch_vcl (host/vcl/)")

file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${configure} -DLINK_ACROSS=OFF RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CMake fails on the tree without links across:\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the build passes includes across the layers:\n${out}${err}")
endif()
expect_lines("includes" "[^\n]*may not include [^\n]*" "${out}${err}"
  # forced with -include
  "engine/Forced.cpp: engine/ may not include host/vcl/Forms.h (host/vcl/)"
  # through an include folder, by its name alone
  "engine/Folder.cpp: engine/ may not include host/vcl/Forms.h (host/vcl/)"
  # after a byte-order mark
  "engine/Bom.cpp: engine/ may not include host/win/Registry.h (host/win/)"
  # after a comment, a form feed, and with a comment over two lines in it
  "engine/Commented.cpp: engine/ may not include host/ota/ToolsAPI.h (host/ota/)"
  "engine/Commented.cpp: engine/ may not include host/win/Registry.h (host/win/)"
  "engine/Commented.cpp: engine/ may not include host/vcl/Forms.h (host/vcl/)"
  # through a macro
  "engine/Macro.cpp: engine/ may not include host/idesim/SimIde.h (host/idesim/)"
  # from a file of another kind that a source includes
  "engine/Texts.cpp: engine/ may not include host/win/Registry.h (host/win/)"
  # from folders with no layer
  "engine/Nowhere.cpp: engine/ may not include cmake/Evil.h: it lies in no layer"
  "engine/Nowhere.cpp: engine/ may not include Top.h: it lies in no layer"
  # in headers that no source of their own folder includes
  "engine/Only.h: engine/ may not include host/win/Registry.h (host/win/)"
  "testing/Props.h: testing/ may not include host/vcl/Forms.h (host/vcl/)"
  # inside the host: the component library below the tools interface, the
  # plug-in above the simulated IDE
  "host/vcl/Forms.cpp: host/vcl/ may not include host/ota/ToolsAPI.h (host/ota/)"
  "ide/Plugin.cpp: ide/ may not include host/idesim/SimIde.h (host/idesim/)")

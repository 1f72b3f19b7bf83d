# cmake -DTOOL=<kavo-layercheck> -DSOURCE=<tree> -P CheckCraftedDeps.cmake
# kavo-layercheck over dependency lists written by hand for a tree at /k
# built in /k/build: each crossing named once with its source and header, in
# the host the order component library and Windows, tools interface,
# simulated IDE; a header spelled with .. is the header it leads to; a
# generated folder and a folder outside the tree and the system's are no
# layer; an object without a list is a fault, not a pass. A folder crossed to
# is named once for a source, at the first of its headers the compiler read.
set(here ${SOURCE}/tests/layers)
execute_process(COMMAND ${TOOL} /k /k/build ${SOURCE}/cmake/layers.txt ${here}/deps-crafted.txt ${here}/objects-crafted.txt
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passes crossings:\n${err}")
endif()
string(REGEX REPLACE "\n$" "" err "${err}")
string(REPLACE "\n" ";" reported "${err}")
set(expected
  "CMakeFiles/n.dir/Never.cpp.o: Ninja holds no dependency list for it (was it compiled by this build?)"
  "Stray.cpp: a source that lies in no layer (compiled into CMakeFiles/s.dir/Stray.cpp.o)"
  "build/ide/UiTextsData.cpp: ide/ may not include /opt/elsewhere/Forms.h: it lies outside the tree and the system's folders"
  "build/ide/UiTextsData.cpp: ide/ may not include build/gen/Made.h: it lies in no layer"
  "host/idesim/SimIde.cpp: host/idesim/ may not include host/canvas_cairo/CairoCanvas.h (host/canvas_cairo/, and 2 more headers of that folder)"
  "host/ota/ToolsAPI.cpp: host/ota/ may not include host/idesim/SimIde.h (host/idesim/)"
  "host/vcl/Controls.cpp: host/vcl/ may not include host/win/Registry.h (host/win/)"
  "host/win/Registry.cpp: host/win/ may not include host/ota/ToolsAPI.h (host/ota/)"
  "host/win/Registry.cpp: host/win/ may not include host/vcl/Forms.h (host/vcl/)"
  "testing/Corpus.cpp: testing/ may not include host/idesim/SimIde.h (host/idesim/, and 1 more header of that folder)"
  "10 include(s) cross the layers of ${SOURCE}/cmake/layers.txt")
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "reported:\n${err}\nexpected:\n${expected}")
endif()

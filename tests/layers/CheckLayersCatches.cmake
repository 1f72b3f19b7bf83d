# cmake -DCHECK=<CheckLayers.cmake> -DROOT=<tree> -P CheckLayersCatches.cmake
# The layer check over a small tree with crossing includes (crossing/): it
# must fail and name exactly the crossings, each at its line, and pass the
# includes that are allowed (a tool may include through a macro; a comment of
# another tool's file is no include).
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passes a tree whose includes cross the layers:\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+ may not include [^\n]+" reported "${err}")
set(expected
  "engine/Uses.h:4: engine/ may not include host/: host/vcl/Forms.h"
  "engine/Uses.h:5: engine/ may not include config/: ../config/Provider.h"
  "engine/Uses.h:6: engine/ may not include ide/: ide/Options.h"
  "config/Provider.h:4: config/ may not include host/: host/win/Registry.h"
  "cli/Main.cpp:2: cli/ may not include host/: host/ota/ToolsAPI.h"
  "tools/Tool.h:3: tools/ may not include tests/: tests/engine/CaseRunner.h"
  # Ways around a check that reads only plain includes of .h and .cpp files.
  "engine/Hidden.h:2: engine/ may not include host/: ./host/vcl/Forms.h"
  "engine/Hidden.h:3: engine/ may not include host/: engine/../host/vcl/Forms.h"
  "engine/Hidden.h:5: engine/ may not include a path that is not written out: KAVO_HOST_HEADER"
  "engine/Table.inc:2: engine/ may not include host/: host/win/Registry.h"
  "engine/Extra.hpp:2: engine/ may not include host/: host/ota/ToolsAPI.h"
  "engine/Linked.h:2: engine/ may not include host/: engine/hostlink/Reach.h"
  "engine/Spelled.h:2: engine/ may not include host/: host/vcl/Forms.h"
  "engine/Spelled.h:4: engine/ may not include host/: host/vcl/Controls.h"
  "engine/Spelled.h:5: engine/ may not include host/: host/vcl/Graphics.h"
  "engine/Spelled.h:6: engine/ may not include host/: host/vcl/Menus.h"
  "engine/Spelled.h:7: engine/ may not include a path that is not written out: /* a comment that goes on")

# Each folder's Reach.h includes, from its second line on, one header of
# every folder in this order. The folders each one may not reach:
set(order platform engine config cli host components ide testing tools bench fuzz tests)
set(may_not_reach
  "platform: engine config cli host components ide testing tools bench fuzz tests"
  "engine: config cli host components ide testing tools bench fuzz tests"
  "config: cli host components ide testing tools bench fuzz tests"
  "cli: host components ide testing tools bench fuzz tests"
  "host: engine config cli components ide testing tools bench fuzz tests"
  "components: engine config cli ide testing tools bench fuzz tests"
  "ide: testing tools bench fuzz tests"
  "testing: cli host components ide tools bench fuzz tests"
  "tools: bench fuzz tests"
  "bench: tools fuzz tests"
  "fuzz: tools bench tests")
foreach(row ${may_not_reach})
  string(REGEX MATCH "^([a-z]+): (.*)$" unused "${row}")
  set(folder "${CMAKE_MATCH_1}")
  string(REPLACE " " ";" others "${CMAKE_MATCH_2}")
  foreach(other ${others})
    list(FIND order ${other} at)
    math(EXPR line "${at} + 2")
    list(APPEND expected "${folder}/Reach.h:${line}: ${folder}/ may not include ${other}/: ${other}/Reach.h")
  endforeach()
endforeach()

list(SORT reported)
list(SORT expected)
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n" reported "${reported}")
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "reported:\n${reported}\nexpected:\n${expected}")
endif()

# cmake -DCHECK=<CheckLayers.cmake> -DROOT=<tree> -P CheckLayersCatches.cmake
# The layer check over a small tree with crossing includes (crossing/): it
# must fail and name exactly the crossings, each at its line, and pass the
# includes that are allowed.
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
  "tools/Tool.h:3: tools/ may not include tests/: tests/engine/CaseRunner.h")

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

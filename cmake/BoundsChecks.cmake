# cmake -DCHECKED=<files> -DUNCHECKED=<files> -P BoundsChecks.cmake
# The standard library's bounds checks (-D_GLIBCXX_ASSERTIONS) reach the
# tests and stay out of what ships: a checked program calls the library's
# assertion handler, an unchecked one never does.
foreach(file ${CHECKED})
  file(STRINGS "${file}" calls LIMIT_COUNT 1 REGEX "__glibcxx_assert_fail")
  if(NOT calls)
    message(SEND_ERROR "${file} is built without the bounds checks")
  endif()
endforeach()
foreach(file ${UNCHECKED})
  file(STRINGS "${file}" calls LIMIT_COUNT 1 REGEX "__glibcxx_assert_fail")
  if(calls)
    message(SEND_ERROR "${file} ships with the tests' bounds checks")
  endif()
endforeach()

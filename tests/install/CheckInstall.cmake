# Installs the build into a fresh prefix, as a user would, and uses what was
# installed: Formatter formats a file in place, kavo-idehost loads the
# installed plug-in with the installed run-time library.
#   cmake -DBUILD=<build dir> -DPREFIX=<prefix> -DBINDIR=bin -DLIBDIR=lib -P CheckInstall.cmake

function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err ${RUN_OPTIONS})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
endfunction()

function(expect_in text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: \"${needle}\" not found in:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})
run_checked("cmake --install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
foreach(f ${BINDIR}/Formatter ${BINDIR}/kavo-idehost ${LIBDIR}/libKavoFormatter.so ${LIBDIR}/libkavo_rtl.so)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${PREFIX}/${f}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/${BINDIR}/kavo-uipictures)
  message(FATAL_ERROR "kavo-uipictures is a developer tool and is not installed")
endif()

# Formatter, run from a directory outside the build tree.
set(work ${PREFIX}/work)
file(WRITE ${work}/.editorconfig "root = true\n")
file(WRITE ${work}/Unit1.pas "unit Unit1;\ninterface\nimplementation\nprocedure P;\nbegin\nx:=1;\nend;\nend.\n")
set(RUN_OPTIONS WORKING_DIRECTORY ${work})
run_checked("installed Formatter" ${PREFIX}/${BINDIR}/Formatter Unit1.pas)
expect_in("${OUT}" "  fmt   ${work}/Unit1.pas" "Formatter output")
file(READ ${work}/Unit1.pas text)
expect_in("${text}" "begin\n  x := 1;\nend;" "formatted file")

# The host and the plug-in find the installed run-time library and each other.
run_checked("ldd" ldd ${PREFIX}/${BINDIR}/kavo-idehost)
expect_in("${OUT}" "libkavo_rtl.so => ${PREFIX}/" "run-time library of kavo-idehost")
file(WRITE ${work}/load.script "load\nunload\n")
run_checked("installed kavo-idehost" ${PREFIX}/${BINDIR}/kavo-idehost load.script)
expect_in("${OUT}" "ide: package loaded: ${PREFIX}/" "plug-in of kavo-idehost")
expect_in("${OUT}" "ide: code formatter added" "plug-in of kavo-idehost")

file(REMOVE_RECURSE ${PREFIX})

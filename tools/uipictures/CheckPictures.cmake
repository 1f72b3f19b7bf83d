# Draws every option page with kavo-uipictures and checks only that each
# picture exists with the size of the page area at its DPI (no pixels are
# compared). Called by ctest with -DTOOL=<kavo-uipictures> -DOUT=<directory>.

set(pages General Indent Casing Spacing LineBreaks Reflow BlankLines Align ProfileStatus)
set(size_96 975 670)
set(size_144 1463 1005)

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOOL}" pages "${OUT}" --lang=en,de --dpi=96,144 --keep=off,on
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "kavo-uipictures ended with ${result}\n${output}${errors}")

set(faults "")

# The PNG header: signature, then the IHDR chunk with width and height as
# 32-bit big-endian numbers at bytes 16 and 20.
function(check_size file dpi)
  file(READ "${file}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  list(GET size_${dpi} 0 want_width)
  list(GET size_${dpi} 1 want_height)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL want_width OR NOT height EQUAL want_height)
    set(faults "${faults}${file}: ${width}x${height}, expected a PNG of ${want_width}x${want_height}\n" PARENT_SCOPE)
  endif()
endfunction()

foreach(page IN LISTS pages)
  foreach(lang en de)
    foreach(keep off on)
      foreach(dpi 96 144)
        set(file "${OUT}/${page}-${lang}-keep${keep}-${dpi}dpi.png")
        if(NOT EXISTS "${file}")
          string(APPEND faults "missing: ${file}\n")
          continue()
        endif()
        check_size("${file}" ${dpi})
      endforeach()
    endforeach()
  endforeach()
endforeach()

# The Indentation page is taller than the page area: it is drawn again
# scrolled down, at the size of the page area too.
foreach(lang en de)
  foreach(keep off on)
    foreach(dpi 96 144)
      if(NOT EXISTS "${OUT}/Indent-${lang}-keep${keep}-${dpi}dpi-2.png")
        string(APPEND faults "missing: the Indentation page scrolled down (${lang}, keep ${keep}, ${dpi} DPI)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
file(GLOB scrolled "${OUT}/*dpi-[0-9]*.png")
foreach(file IN LISTS scrolled)
  string(REGEX MATCH "-([0-9]+)dpi-[0-9]+\\.png$" found "${file}")
  check_size("${file}" ${CMAKE_MATCH_1})
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()

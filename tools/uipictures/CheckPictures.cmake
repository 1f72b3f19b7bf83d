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
foreach(page IN LISTS pages)
  foreach(lang en de)
    foreach(keep off on)
      foreach(dpi 96 144)
        set(file "${OUT}/${page}-${lang}-keep${keep}-${dpi}dpi.png")
        if(NOT EXISTS "${file}")
          string(APPEND faults "missing: ${file}\n")
          continue()
        endif()
        # The PNG header: signature, then the IHDR chunk with width and height
        # as 32-bit big-endian numbers at bytes 16 and 20.
        file(READ "${file}" header LIMIT 24 HEX)
        string(SUBSTRING "${header}" 0 16 signature)
        string(SUBSTRING "${header}" 32 8 width_hex)
        string(SUBSTRING "${header}" 40 8 height_hex)
        math(EXPR width "0x${width_hex}")
        math(EXPR height "0x${height_hex}")
        list(GET size_${dpi} 0 want_width)
        list(GET size_${dpi} 1 want_height)
        if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL want_width OR NOT height EQUAL want_height)
          string(APPEND faults "${file}: ${width}x${height}, expected a PNG of ${want_width}x${want_height}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()

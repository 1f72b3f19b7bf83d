# kavo_check_layers(TABLE <file> TOOL <kavo-layercheck target or program>)
# Called when every target and link is known: deferred to the end of the top
# CMakeLists.txt (cmake_language(DEFER CALL ...)).
# Holds the folders of the tree to the layers of TABLE (cmake/layers.txt) in
# two ways:
# - what links what, now: a target may link, and take the objects of, only
#   targets of its own folder or of the folders on its row; a crossing stops
#   CMake, naming both targets;
# - what includes what, in the build: after every object is compiled,
#   kavo-layercheck reads the headers the compiler listed for it (Ninja keeps
#   those lists) and stops the build, naming the source and the header, where
#   one crosses the layers. Other generators keep no such lists, so this half
#   needs Ninja.
# A target's folder is that of its first source, or, with none of its own,
# the folder whose CMakeLists.txt made it.
# A compiler's list names the headers a source pulled in, not which header
# pulled in which; so that what a header pulls in is charged to its own
# folder, also where only sources of a higher layer include it, every header
# of a folder that cannot reach everything is compiled once alone (a unit
# <build>/<folder>/layer-headers/<name>.cpp that includes only it).
function(kavo_check_layers)
  cmake_parse_arguments(K "" "TABLE;TOOL" "" ${ARGN})
  file(STRINGS "${K_TABLE}" rows REGEX "^[^#].*:")
  set(folders)
  foreach(row ${rows})
    string(REGEX MATCH "^([^:]+):(.*)$" unused "${row}")
    string(STRIP "${CMAKE_MATCH_1}" folder)
    string(STRIP "${CMAKE_MATCH_2}" may)
    string(REGEX REPLACE "[ \t]+" ";" may "${may}")
    list(APPEND folders ${folder})
    set(may_${folder} ${may})
  endforeach()
  # Longest folders first, so that host/vcl wins over a row host.
  list(SORT folders COMPARE STRING ORDER DESCENDING)

  set(targets)
  kavo_layers_collect_targets(${CMAKE_SOURCE_DIR} targets)

  set(unit_targets)
  foreach(folder ${folders})
    if("*" IN_LIST may_${folder} OR NOT IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}")
      continue()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h" "${CMAKE_SOURCE_DIR}/${folder}/*.hpp")
    if(NOT headers)
      continue()
    endif()
    set(units)
    foreach(header ${headers})
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${header}")
      get_filename_component(dir "${relative}" DIRECTORY)
      get_filename_component(name "${relative}" NAME)
      set(unit "${CMAKE_BINARY_DIR}/${dir}/layer-headers/${name}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${relative}\"\n")
      list(APPEND units "${unit}")
    endforeach()
    string(MAKE_C_IDENTIFIER "kavo_layer_headers_${folder}" unit_target)
    add_library(${unit_target} OBJECT ${units})
    target_include_directories(${unit_target} PRIVATE ${CMAKE_SOURCE_DIR})
    # The include folders of other packages that the folder's libraries use.
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC|SHARED|INTERFACE)_LIBRARY$")
        kavo_layers_folder_of(${target} from)
        if(from STREQUAL folder)
          target_link_libraries(${unit_target} PRIVATE ${target})
        endif()
      endif()
    endforeach()
    list(APPEND unit_targets ${unit_target})
  endforeach()
  list(APPEND targets ${unit_targets})

  set(crossings 0)
  set(objects)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    kavo_layers_folder_of(${target} from)
    if(from MATCHES "^[(]no layer[)] (.*)$")
      message(SEND_ERROR "${target}: a target of ${CMAKE_MATCH_1}, which lies in no layer of ${K_TABLE}")
      math(EXPR crossings "${crossings} + 1")
      continue()
    endif()
    set(linked)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(linked ${target} LINK_LIBRARIES)
      get_target_property(sources ${target} SOURCES)
      # Objects of another target taken as sources are linked too.
      string(REGEX MATCHALL "\\$<TARGET_OBJECTS:[^>]+>" taken "${sources}")
      list(APPEND linked ${taken})
      list(APPEND objects "$<TARGET_OBJECTS:${target}>")
    endif()
    get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(passed_sources ${target} INTERFACE_SOURCES)
    string(REGEX MATCHALL "\\$<TARGET_OBJECTS:[^>]+>" taken "${passed_sources}")
    list(APPEND linked ${passed} ${taken})
    # $<LINK_ONLY:x>, $<TARGET_OBJECTS:x>, $<FILTER:$<TARGET_OBJECTS:x>,...>: x.
    list(TRANSFORM linked REPLACE "^.*\\$<(LINK_ONLY|TARGET_OBJECTS):([^>,]+)>.*$" "\\2")
    list(REMOVE_DUPLICATES linked)
    foreach(item ${linked})
      if(NOT item IN_LIST targets)
        continue()
      endif()
      kavo_layers_folder_of(${item} to)
      if(NOT to STREQUAL from AND NOT "*" IN_LIST may_${from} AND NOT to IN_LIST may_${from})
        get_target_property(dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH dir "${CMAKE_SOURCE_DIR}" "${dir}/CMakeLists.txt")
        message(SEND_ERROR "${dir}: ${target} (${from}/) may not link ${item} (${to}/)")
        math(EXPR crossings "${crossings} + 1")
      endif()
    endforeach()
  endforeach()
  if(crossings GREATER 0)
    message(FATAL_ERROR "${crossings} link(s) cross the layers of ${K_TABLE}")
  endif()

  if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    message(STATUS "The includes are checked against the layers only in a build with Ninja")
    return()
  endif()
  set(list "${CMAKE_BINARY_DIR}/layers-objects.txt")
  set(stamp "${CMAKE_BINARY_DIR}/layers.checked")
  file(GENERATE OUTPUT "${list}" CONTENT "$<JOIN:${objects},\n>\n")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${K_TOOL} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${K_TABLE} ${CMAKE_BINARY_DIR}/.ninja_deps "${list}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${K_TOOL} ${K_TABLE} "${list}" ${objects}
    COMMENT "Checking the headers every object read against the layers"
    VERBATIM)
  add_custom_target(kavo_layers_checked ALL DEPENDS "${stamp}")
endfunction()

# The targets made in <dir> and the folders below it, as CMake made them;
# a folder from outside the tree (a package built from its sources) is not ours.
function(kavo_layers_collect_targets dir out)
  get_directory_property(here DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  set(all ${${out}} ${here})
  foreach(sub ${subdirs})
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${sub}")
    if(NOT relative MATCHES "^\\.\\./")
      kavo_layers_collect_targets(${sub} all)
    endif()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The row of the table (in <folders>, longest first) that holds <target>.
function(kavo_layers_folder_of target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(type ${target} TYPE)
  set(where "${dir}/")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      if(NOT source MATCHES "^\\$<")
        get_filename_component(where "${source}" ABSOLUTE BASE_DIR "${dir}")
        break()
      endif()
    endforeach()
  endif()
  # A generated source lies in the build folder, which mirrors the tree.
  file(RELATIVE_PATH in_build "${CMAKE_BINARY_DIR}" "${where}")
  if(NOT in_build MATCHES "^\\.\\./")
    set(where "${CMAKE_SOURCE_DIR}/${in_build}")
  endif()
  file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${where}")
  foreach(folder ${folders})
    if(relative MATCHES "^${folder}(/|$)")
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "(no layer) ${relative}" PARENT_SCOPE)
endfunction()

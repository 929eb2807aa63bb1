# Fails when a domain file includes a header of the screens. Such an include
# may compile (the header holds no widget) and even link while the domain
# uses nothing of it, yet it ties the domain to the screens: the next call
# through it reaches up a layer. Reads every #include "folder/..." line of the
# domain files of the subsystem folders, sorted into layers as the build
# sorts them (layers.cmake), and names each include of a screens' file.
#
#   cmake -DROOT=<source tree> [-DLAYERS=<file setting UI_FILES>] -P scripts/layer-includes.cmake

cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
if(NOT DEFINED ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
if(DEFINED LAYERS)
  include(${LAYERS})
endif()

inv_sort_layers(${ROOT})
set(problems "")
foreach(source ${DOMAIN_SOURCES})
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    get_filename_component(folder ${header} DIRECTORY)
    string(REGEX REPLACE "/.*" "" top "${folder}")
    if(NOT top IN_LIST SUBSYSTEM_DIRS)
      continue()
    endif()
    inv_layer_of(${ROOT} ${ROOT}/${header} layer)
    if(layer STREQUAL "ui")
      file(RELATIVE_PATH where "${ROOT}" "${source}")
      string(STRIP "${line}" line)
      string(APPEND problems "  ${where}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Domain files include headers of the screens:\n${problems}")
endif()
message(STATUS "No domain file includes a header of the screens.")

# Fails when the subsystem folders include each other in a circle, or when
# platform/ includes any of them. Reads every #include "folder/..." line of
# the .h and .cpp files below each folder; an include of another folder is an
# edge of the folder graph. Prints the cycle it found with the include line
# that makes each of its edges.
#
#   cmake -DROOT=<source tree> -P scripts/folder-cycles.cmake

cmake_minimum_required(VERSION 3.21)

set(FOLDERS app codetables suppliers_locations products fororder requisitions
    purchasing receiving stock settings reports demo)
set(BASE platform)  # below every folder: includes none of them

if(NOT DEFINED ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# EDGES_<folder>: the folders it includes, in the order found;
# WITNESS_<from>_<to>: the first include line found for that edge.
foreach(from ${FOLDERS} ${BASE})
  set(EDGES_${from})
  file(GLOB_RECURSE sources "${ROOT}/${from}/*.h" "${ROOT}/${from}/*.cpp")
  list(SORT sources)
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" to "${line}")
      if(to STREQUAL from OR NOT (to IN_LIST FOLDERS OR to IN_LIST BASE))
        continue()
      endif()
      if(NOT to IN_LIST EDGES_${from})
        list(APPEND EDGES_${from} ${to})
        file(RELATIVE_PATH where "${ROOT}" "${source}")
        string(STRIP "${line}" line)
        set(WITNESS_${from}_${to} "${where}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

set(problems "")
foreach(to ${EDGES_${BASE}})
  string(APPEND problems "${BASE} includes ${to}:\n  ${WITNESS_${BASE}_${to}}\n")
endforeach()

# Strip every folder that includes no remaining folder; what is left lies on
# a cycle or leads into one.
set(remaining ${FOLDERS})
set(stripped TRUE)
while(stripped)
  set(stripped FALSE)
  foreach(node ${remaining})
    set(outgoing FALSE)
    foreach(to ${EDGES_${node}})
      if(to IN_LIST remaining)
        set(outgoing TRUE)
        break()
      endif()
    endforeach()
    if(NOT outgoing)
      list(REMOVE_ITEM remaining ${node})
      set(stripped TRUE)
    endif()
  endforeach()
endwhile()

if(remaining)
  # Walk from the first remaining folder along remaining folders until one
  # comes round again: that stretch of the walk is a cycle.
  list(GET remaining 0 node)
  set(walk)
  while(NOT node IN_LIST walk)
    list(APPEND walk ${node})
    foreach(to ${EDGES_${node}})
      if(to IN_LIST remaining)
        set(next ${to})
        break()
      endif()
    endforeach()
    set(node ${next})
  endwhile()
  list(FIND walk ${node} start)
  list(SUBLIST walk ${start} -1 cycle)
  list(APPEND cycle ${node})
  list(JOIN cycle " -> " shown)
  string(APPEND problems "Include cycle among folders: ${shown}\n")
  list(LENGTH cycle count)
  math(EXPR last "${count} - 2")
  foreach(i RANGE ${last})
    math(EXPR j "${i} + 1")
    list(GET cycle ${i} from)
    list(GET cycle ${j} to)
    string(APPEND problems "  ${WITNESS_${from}_${to}}\n")
  endforeach()
endif()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
message(STATUS "No include cycle among the folders; ${BASE} includes none of them.")

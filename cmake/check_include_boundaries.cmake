# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DMANIFEST=<build>/include_boundaries.cmake -P cmake/check_include_boundaries.cmake
#
# The compiler fails on an include of a header a target does not link (each library offers
# only its own include folder, cmake/IncludeBoundaries.cmake). This holds what it cannot see:
# - a layer looks down, never up or sideways: a target links only targets of its own folder,
#   of the shared layer and of a lower rank of its own column;
# - the link graph has no cycle, where "down" means nothing;
# - a target's include path is its own include folder, never the source root or another
#   library's folder, which would let every header through again.
# It reads only what the configure step wrote, so it holds before the first build too.
cmake_minimum_required(VERSION 3.25)
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "usage: cmake -DMANIFEST=<file written by the build> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
include(${MANIFEST})

function(key_of text out)
  string(MAKE_C_IDENTIFIER "${text}" key)
  set(${out} ${key} PARENT_SCOPE)
endfunction()

set(problems "")

# Each folder's column ("shared" for the bottom) and rank.
foreach(layer ${QLIX_LAYERS})
  string(REGEX MATCH "^([^:]*):(.*)$" matched "${layer}")
  string(STRIP "${CMAKE_MATCH_1}" place)
  set(folders "${CMAKE_MATCH_2}")
  separate_arguments(folders)
  if(place STREQUAL "shared")
    set(column shared)
    set(rank 0)
  else()
    separate_arguments(place)
    list(GET place 0 column)
    list(GET place 1 rank)
  endif()
  foreach(folder ${folders})
    key_of("${folder}" key)
    set(column_${key} ${column})
    set(rank_${key} ${rank})
  endforeach()
endforeach()

# Links: each one down, and no cycle through them.
foreach(target ${QLIX_TARGETS})
  set(folder "${QLIX_FOLDER_${target}}")
  key_of("${folder}" key)
  if(NOT DEFINED column_${key})
    list(APPEND problems "${target} is in ${folder}, which no layer names")
    continue()
  endif()
  foreach(link ${QLIX_LINKS_${target}})
    set(link_folder "${QLIX_FOLDER_${link}}")
    key_of("${link_folder}" link_key)
    if(link_folder STREQUAL folder OR column_${link_key} STREQUAL "shared")
      continue()
    endif()
    if(NOT column_${link_key} STREQUAL column_${key} OR NOT rank_${link_key} LESS rank_${key})
      list(APPEND problems "${target} (${folder}) links ${link} (${link_folder}), which is not below it")
    endif()
  endforeach()

  set(below "")
  set(pending ${QLIX_LINKS_${target}})
  while(pending)
    list(POP_FRONT pending next)
    if(next IN_LIST below)
      continue()
    endif()
    list(APPEND below ${next})
    list(APPEND pending ${QLIX_LINKS_${next}})
  endwhile()
  if(target IN_LIST below)
    list(JOIN QLIX_LINKS_${target} ", " through)
    list(APPEND problems "${target} links itself through ${through}: the link graph has a cycle")
  endif()

  foreach(dir ${QLIX_INCLUDES_${target}})
    if(NOT dir STREQUAL "${QLIX_INCLUDE_ROOT}/${target}")
      list(APPEND problems "${target} has the include path ${dir}: only its own folder ${QLIX_INCLUDE_ROOT}/${target}")
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "${count} include boundary problem(s):\n  ${listed}")
endif()
list(LENGTH QLIX_TARGETS target_count)
message(STATUS "Include boundaries hold: ${target_count} targets")

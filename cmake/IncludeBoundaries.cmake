# SPDX-License-Identifier: GPL-3.0-or-later
# Every library sees only its own headers and those of the libraries it links, directly or
# through others. The compiler cannot hold that line (all libraries share the source root as
# their include root), so the build writes down who owns which file and who links whom, and
# the test include_boundaries (cmake/check_include_boundaries.cmake) reads every quoted
# #include of the product's code against it.

# Targets defined in `dir` and the folders below it.
function(qlix_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    qlix_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The project's own targets that `target` links, without generator expressions and imported
# targets.
function(qlix_direct_links target known out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(result "")
  foreach(link ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link IN_LIST known)
      list(APPEND result ${link})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes the manifest for the product's folders (`areas`, relative to the source root).
function(qlix_write_include_manifest manifest)
  set(areas ${ARGN})
  set(targets "")
  # Only the folders this configuration builds (the front end may be left out).
  get_property(built DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(area ${areas})
    if(${PROJECT_SOURCE_DIR}/${area} IN_LIST built)
      qlix_targets_below(${PROJECT_SOURCE_DIR}/${area} found)
      list(APPEND targets ${found})
    endif()
  endforeach()
  # The warnings target belongs to no layer: every target links it.
  list(REMOVE_ITEM targets qlix_compiler_config)

  set(text "# Written by cmake/IncludeBoundaries.cmake; read by check_include_boundaries.cmake.\n")
  string(APPEND text "set(QLIX_SOURCE_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(QLIX_TARGETS \"${targets}\")\n")
  set(roots ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    # Files: the sources the target lists, and for a library every other file of its folders
    # (headers without a source of their own, such as a record type), unless another target
    # lists it or its source.
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(type ${target} TYPE)
    set(files "")
    foreach(source ${sources})
      if(NOT source STREQUAL "sources-NOTFOUND")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
        list(APPEND files ${source})
      endif()
    endforeach()
    string(APPEND text "set(QLIX_FILES_${target} \"${files}\")\n")
    set(folders "")
    if(NOT type STREQUAL "EXECUTABLE")
      set(folders ${source_dir})
    endif()
    string(APPEND text "set(QLIX_FOLDERS_${target} \"${folders}\")\n")
    # Headers generated into a folder of their own belong to the target that exposes it.
    set(generated "")
    get_target_property(include_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir ${include_dirs})
      if(NOT dir STREQUAL "include_dirs-NOTFOUND" AND dir MATCHES "^${PROJECT_BINARY_DIR}/")
        list(APPEND generated ${dir})
        list(APPEND roots ${dir})
      endif()
    endforeach()
    string(APPEND text "set(QLIX_GENERATED_${target} \"${generated}\")\n")

    qlix_direct_links(${target} "${targets}" direct)
    string(APPEND text "set(QLIX_LINKS_${target} \"${direct}\")\n")
  endforeach()
  list(REMOVE_DUPLICATES roots)
  string(APPEND text "set(QLIX_INCLUDE_ROOTS \"${roots}\")\n")
  file(WRITE ${manifest} "${text}")
endfunction()

# SPDX-License-Identifier: GPL-3.0-or-later
# Every library offers only its own headers, from an include folder of its own in the build:
# <build>/include/<target>/ holds a link to each of its headers under the header's path from
# the source root, so "generator/grid/grid.h" is spelled as in the source tree, yet no include
# path reaches a header of another library. Whoever links a library PUBLIC passes its folder on;
# a PRIVATE link keeps it from the next one up. An include across a boundary therefore fails to
# compile, whatever its spelling.
#
# What the compiler cannot see is a link that goes the wrong way: a library linking one above
# it, or another library's include path slipping in. The build writes down who links whom and
# who offers which folders (qlix_write_include_manifest), and the test include_boundaries
# (cmake/check_include_boundaries.cmake) holds them against the layers.

# The include folder of `target`'s own headers, generated ones included.
function(qlix_own_include_dir target out)
  set(${out} ${PROJECT_BINARY_DIR}/include/${target} PARENT_SCOPE)
endfunction()

# qlix_library_headers(<target> [HEADERS <header>...])
# Offers `target`'s headers through its own include folder: every *.h of the folder of the
# CMakeLists.txt calling it (a header added there is picked up at the next build), or only the
# HEADERS given where a folder holds more than one library.
function(qlix_library_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS")
  if(arg_HEADERS)
    set(headers ${arg_HEADERS})
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  qlix_own_include_dir(${target} root)
  set(links "")
  foreach(header ${headers})
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    set(link ${root}/${relative})
    list(APPEND links ${link})
    cmake_path(GET link PARENT_PATH link_dir)
    file(MAKE_DIRECTORY ${link_dir})
    # A copy where the file system has no symbolic links; it is renewed at each configure.
    file(CREATE_LINK ${header} ${link} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  # A header gone from the library goes from its folder too, so an include of it fails.
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${root}/*)
  foreach(file ${present})
    if(IS_SYMLINK ${file} AND NOT file IN_LIST links)
      file(REMOVE ${file})
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()

# The project's own targets that `target` links, PUBLIC or PRIVATE, without imported targets.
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

# The include folders `target` sets itself (not those it gets from what it links), without
# the folders Qt's code generators add for their own output.
function(qlix_own_include_dirs target out)
  set(result "")
  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(dirs ${target} ${property})
    foreach(dir ${dirs})
      string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" dir "${dir}")
      if(dir AND NOT dir MATCHES "NOTFOUND$" AND NOT dir MATCHES "_autogen/include")
        list(APPEND result ${dir})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# qlix_write_include_manifest(<file> LAYERS <layer>...)
# Writes, for the libraries and programs of every folder the layers name, their folder, the
# project's targets they link and the include folders they set. A layer is
# "shared: <folder>..." (the bottom every layer may link) or "<column> <rank>: <folder>...":
# a target may link targets of its own folder, of the shared layer, and of a lower rank of its
# own column.
function(qlix_write_include_manifest manifest)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LAYERS")
  set(folders "")
  foreach(layer ${arg_LAYERS})
    string(REGEX REPLACE "^[^:]*:" "" layer_folders "${layer}")
    separate_arguments(layer_folders)
    list(APPEND folders ${layer_folders})
  endforeach()
  # Only the folders this configuration builds (the front end may be left out).
  set(built "")
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    list(APPEND built ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
  endwhile()
  set(targets "")
  foreach(folder ${folders})
    cmake_path(APPEND PROJECT_SOURCE_DIR ${folder} OUTPUT_VARIABLE dir)
    if(dir IN_LIST built)
      get_property(targets_here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
      list(APPEND targets ${targets_here})
    endif()
  endforeach()
  # The warnings target belongs to no layer: every target links it.
  list(REMOVE_ITEM targets qlix_compiler_config)

  set(text "# Written by cmake/IncludeBoundaries.cmake; read by check_include_boundaries.cmake.\n")
  string(APPEND text "set(QLIX_SOURCE_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND text "set(QLIX_INCLUDE_ROOT \"${PROJECT_BINARY_DIR}/include\")\n")
  string(APPEND text "set(QLIX_LAYERS \"${arg_LAYERS}\")\n")
  string(APPEND text "set(QLIX_TARGETS \"${targets}\")\n")
  foreach(target ${targets})
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH source_dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
    string(REGEX REPLACE "/$" "" folder "${folder}")
    string(APPEND text "set(QLIX_FOLDER_${target} \"${folder}\")\n")
    qlix_direct_links(${target} "${targets}" direct)
    string(APPEND text "set(QLIX_LINKS_${target} \"${direct}\")\n")
    qlix_own_include_dirs(${target} include_dirs)
    string(APPEND text "set(QLIX_INCLUDES_${target} \"${include_dirs}\")\n")
  endforeach()
  file(WRITE ${manifest} "${text}")
endfunction()

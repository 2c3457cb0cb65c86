# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack for each generator: the zip holds one folder, the installer its files; the
# .deb the system layout under /usr, the .tar.gz one folder of the portable layout.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_QLIX_BUILD_DIR};Quellix;system;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_QLIX_BUILD_DIR};Quellix;portable;/")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack for each generator: the zip holds one folder, the installer its files.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()

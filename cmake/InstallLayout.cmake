# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts things. "portable": one folder holding the programs,
# dofile.txt and help.txt, which runs where it lies. "system": the Linux layout of the .deb
# (programs in bin, shipped files in share/quellix, the menu entry, icon and metadata).
set(QLIX_INSTALL_LAYOUT "portable" CACHE STRING "Install layout: portable or system")
set_property(CACHE QLIX_INSTALL_LAYOUT PROPERTY STRINGS portable system)

if(QLIX_INSTALL_LAYOUT STREQUAL "system")
  include(GNUInstallDirs)
  set(QLIX_PROGRAM_DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The front end finds these at ../share/quellix from its own folder.
  set(QLIX_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/quellix)
  set(QLIX_FRONTEND_OUTPUT_NAME quellix)
elseif(QLIX_INSTALL_LAYOUT STREQUAL "portable")
  set(QLIX_PROGRAM_DESTINATION .)
  set(QLIX_DATA_DESTINATION .)
  set(QLIX_FRONTEND_OUTPUT_NAME Quellix)
else()
  message(FATAL_ERROR "QLIX_INSTALL_LAYOUT must be portable or system, not ${QLIX_INSTALL_LAYOUT}")
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts things: two layouts of one build, as install components.
# "portable" (what a plain `cmake --install build --prefix DIR` installs): one folder holding
# the programs, dofile.txt and help.txt, which runs where it lies. "system" (only when asked
# for, `--component system`): the Linux layout of the .deb, programs in bin with the window
# as `quellix`, shipped files in share/quellix, the menu entry, icon, metadata and manual
# pages (cmake/Packaging.cmake). The front end finds its shipped files in either at run time,
# so both come from the same programs.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME portable)
set(QLIX_PROGRAM_DESTINATION .)
set(QLIX_DATA_DESTINATION .)
# The window's name in the build and in the portable folder; the system layout renames it.
set(QLIX_FRONTEND_OUTPUT_NAME Quellix)

# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads flavour).
# Qt for Windows and GoogleTest built for mingw are found through CMAKE_PREFIX_PATH
# (tools/windows_build.sh passes both); Qt's moc, rcc and uic come from the host (/usr).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The prefixes named on the command line are searched as roots too, so Qt and GoogleTest
# there are found beside the mingw system folder.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Qt host tools (moc, rcc, uic) of the same version")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Their CMake files")
endif()
# Test programs run under wine, at discovery and by ctest.
find_program(QLIX_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QLIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QLIX_WINE})
endif()
# The programs link the mingw runtime DLLs, which the Qt DLLs need beside them anyway; the
# generator and the test stand-ins link it in whole (their CMakeLists), so each runs alone.

# SPDX-License-Identifier: GPL-3.0-or-later
# The packages, all from one build: on Linux the .deb of the system layout and the .tar.gz of
# the portable folder (tools/package.sh: `cpack` makes both); on Windows the zip and the
# installer of the portable folder (tools/windows_package.sh).

# The licence, the third-party notices and the changelog, in every package: beside the
# programs (the system layout keeps them in its documentation folder, below).
install(FILES LICENSE THIRD-PARTY.md CHANGELOG.md DESTINATION .)

# The system layout, installed only as its own component (cmake/InstallLayout.cmake).
if(NOT WIN32)
  include(GNUInstallDirs)
  set(system COMPONENT system EXCLUDE_FROM_ALL)
  install(TARGETS qlix_gen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ${system})
  if(TARGET Quellix)
    install(TARGETS qlix_render_preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ${system})
    # Lower case, as Debian names its programs: installed as a target (stripped like the
    # others), then renamed.
    install(TARGETS Quellix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ${system})
    install(CODE "
      set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(RENAME \"\${bin}/$<TARGET_FILE_NAME:Quellix>\" \"\${bin}/quellix\")" ${system})
  endif()
  # The front end finds these at ../share/quellix from its own folder.
  install(FILES data/dofile.txt data/help.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/quellix
          ${system})
  set(packaging ${PROJECT_SOURCE_DIR}/packaging)
  install(FILES ${packaging}/quellix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          ${system})
  install(FILES ${packaging}/quellix.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps ${system})
  install(FILES ${packaging}/org.quellix.Quellix.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${system})
  install(FILES ${packaging}/copyright LICENSE THIRD-PARTY.md CHANGELOG.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quellix ${system})

  # Compressed the way Debian wants them: best compression, no name or time inside.
  find_program(QLIX_GZIP gzip REQUIRED)
  set(compressed)
  foreach(source changelog quellix.6 qlix_gen.6 qlix_render_preview.6)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/packaging/${source}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
      COMMAND ${QLIX_GZIP} -9nc ${packaging}/${source} > ${output}
      DEPENDS ${packaging}/${source} VERBATIM)
    list(APPEND compressed ${output})
  endforeach()
  add_custom_target(qlix_packaging_files ALL DEPENDS ${compressed})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quellix ${system})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/quellix.6.gz
                ${CMAKE_CURRENT_BINARY_DIR}/packaging/qlix_gen.6.gz
                ${CMAKE_CURRENT_BINARY_DIR}/packaging/qlix_render_preview.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 ${system})
endif()

set(CPACK_PACKAGE_NAME quellix)
set(CPACK_PACKAGE_VENDOR "The Quellix developers")
set(CPACK_PACKAGE_CONTACT "The Quellix developers <quellix@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random single-player level generator for Half-Life")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # The folder a Windows player unpacks: Quellix-VERSION-win64.zip holding Quellix-VERSION-win64\,
  # and the installer Quellix-VERSION-win64.exe of the same files.
  set(CPACK_PACKAGE_NAME Quellix)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_FILE_NAME "Quellix-${PROJECT_VERSION}-win64")
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
  # The installer: for every user in Program Files (whose folder the window never writes into,
  # its uninstaller sending the files to the user's AppData), a Start-menu entry, the
  # licence page, and an uninstaller that takes away everything it installed.
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Quellix)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quellix)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_PACKAGE_NAME "Quellix ${PROJECT_VERSION}")
  set(CPACK_NSIS_DISPLAY_NAME "Quellix ${PROJECT_VERSION}")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_PACKAGE_EXECUTABLES Quellix Quellix)
  set(CPACK_NSIS_INSTALLED_ICON_NAME Quellix.exe)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/quellix.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/quellix.ico)
  # The maze on every page's header and on the welcome and finish pages
  # (packaging/make_icons.sh draws them from the icon).
  set(CPACK_PACKAGE_ICON ${PROJECT_SOURCE_DIR}/packaging/installer_header.bmp)
  set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/packaging/installer_side.bmp)
  set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${PROJECT_SOURCE_DIR}/packaging/installer_side.bmp)
  # The finish page offers to start the window.
  set(CPACK_NSIS_MUI_FINISHPAGE_RUN Quellix.exe)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  # A 64-bit installer, like the programs: it runs where they run (wine64 runs no 32-bit one).
  # Its finish page says "Run Quellix", not the package's name with its version (in NSIS's
  # single quotes: CPack writes this value into its configuration without escaping).
  set(CPACK_NSIS_DEFINES "Target amd64-unicode\n  !define MUI_FINISHPAGE_RUN_TEXT 'Run Quellix'")
else()
  # The .deb holds the system component, the .tar.gz the portable folder
  # (packaging/cpack_options.cmake chooses the component and the prefix for each).
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_QLIX_BUILD_DIR ${PROJECT_BINARY_DIR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Not "games": that section wants its programs in /usr/games.
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the programs link, found by dpkg-shlibdeps, and Qt's window-system plugins,
  # which nothing links but the window needs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  # xdg-open shows the preview and the help; a terminal shows the generator's console.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "x-terminal-emulator")
  # The lines after the summary line.
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Quellix makes random, playable single-player levels for Half-Life: rooms,\n"
      "doors, corridors, pits with walkways, crates, lights, weapons, ammunition\n"
      "and monsters, from a seed and a few settings.\n"
      ".\n"
      "qlix_gen writes the level as a brush-format .map file; the Quellix window\n"
      "edits the settings, compiles the level with the map compile tools and\n"
      "starts the game on it.")
  # The .tar.gz: one folder of that name, which runs where it is unpacked.
  set(CPACK_PACKAGE_FILE_NAME quellix-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake)

include(CPack)

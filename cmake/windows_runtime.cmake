# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows programs need beside them in the shipped folder: the Qt DLLs they link, the
# platform and style plugins Qt loads from platforms/ and styles/, and the mingw runtime DLLs
# that the Qt DLLs and the Qt programs link. Nothing else: no image format plugins (the level
# picture is written as PNG, which Qt Gui holds itself).
foreach(module Core Gui Widgets)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# qlix_render_preview draws without a window, on the offscreen platform.
install(FILES $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

foreach(runtime_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "The compiler does not know where ${runtime_dll} is")
  endif()
  get_filename_component(runtime_path "${runtime_path}" REALPATH)
  install(FILES "${runtime_path}" DESTINATION .)
endforeach()

# The DLLs as shipped carry their debug sections (libstdc++ alone 24 MB of them); the programs
# need none of that, so the installed copies are stripped like the programs themselves.
find_program(QLIX_MINGW_STRIP NAMES ${CMAKE_STRIP} x86_64-w64-mingw32-strip REQUIRED)
install(CODE "
  file(GLOB_RECURSE qlix_installed_dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(dll IN LISTS qlix_installed_dlls)
    execute_process(COMMAND \"${QLIX_MINGW_STRIP}\" --strip-unneeded \"\${dll}\"
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR \"cannot strip \${dll}\")
    endif()
  endforeach()")

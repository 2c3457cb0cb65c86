# SPDX-License-Identifier: GPL-3.0-or-later
# The test helpers the front end's benchmarks use too, so that they are there also in a build
# without the tests (the Release build of the packages and the benchmarks): the stand-ins'
# texts, the process helpers and the stand-ins for the window, the disk and process start
# (tests/pipeline), and Qt's platform notes left out of the output of window tests and
# benchmarks (tests/support; header only, over Qt Core).
find_package(GTest REQUIRED)
add_library(qlix_platform_notes INTERFACE)
qlix_library_headers(qlix_platform_notes HEADERS ${CMAKE_CURRENT_LIST_DIR}/support/platform_notes.h)
if(TARGET qlix_pipeline)
  add_library(qlix_pipeline_stand_ins INTERFACE)
  qlix_library_headers(qlix_pipeline_stand_ins HEADERS ${CMAKE_CURRENT_LIST_DIR}/pipeline/stand_ins.h
    ${CMAKE_CURRENT_LIST_DIR}/pipeline/level_bytes.h
    ${CMAKE_CURRENT_LIST_DIR}/pipeline/process_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/pipeline/pipeline_fakes.h
    ${CMAKE_CURRENT_LIST_DIR}/pipeline/windows_stand_ins.h)
  target_link_libraries(qlix_pipeline_stand_ins INTERFACE qlix_pipeline GTest::gtest)
endif()

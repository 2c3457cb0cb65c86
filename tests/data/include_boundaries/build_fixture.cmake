# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DPLANT=<none|angle|quoted|private> -DBUILD_DIR=<dir> -DBOUNDARIES=<IncludeBoundaries.cmake>
#       [-DGENERATOR=<generator>] [-DCOMPILER=<c++>] [-DTOOLCHAIN=<file>] -P build_fixture.cmake
# Configures and builds the fixture beside this script with one planted include; prints the
# build's output, so the test can match the compiler's error, and fails as the build fails.
cmake_minimum_required(VERSION 3.25)
set(arguments -S ${CMAKE_CURRENT_LIST_DIR} -B ${BUILD_DIR} -DQLIX_PLANT=${PLANT}
    -DQLIX_INCLUDE_BOUNDARIES=${BOUNDARIES})
if(GENERATOR)
  list(APPEND arguments -G ${GENERATOR})
endif()
if(TOOLCHAIN)
  list(APPEND arguments -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
elseif(COMPILER)
  list(APPEND arguments -DCMAKE_CXX_COMPILER=${COMPILER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} RESULT_VARIABLE configured
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The fixture does not configure:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} RESULT_VARIABLE built
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The fixture with the plant ${PLANT} does not build")
endif()

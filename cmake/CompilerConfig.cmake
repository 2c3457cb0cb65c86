# SPDX-License-Identifier: GPL-3.0-or-later
# One place for warnings and sanitizers; every target links qlix_compiler_config PRIVATE.
add_library(qlix_compiler_config INTERFACE)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # TrenchBroom's set on top of the usual ones, for every target, tests included.
  target_compile_options(qlix_compiler_config INTERFACE -Wall -Wextra -Wpedantic
    -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
    -Woverloaded-virtual)
  if(QLIX_WERROR)
    target_compile_options(qlix_compiler_config INTERFACE -Werror)
  endif()
  if(QLIX_SANITIZE)
    target_compile_options(qlix_compiler_config INTERFACE
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(qlix_compiler_config INTERFACE -fsanitize=address,undefined)
  endif()
  if(QLIX_FUZZ)
    # Coverage counters in every library, so the fuzzers see the code they drive; the fuzz
    # targets themselves link libFuzzer with -fsanitize=fuzzer. Comparison tracing, which
    # helps the fuzzer guess the texts a reader compares against, only where text is read:
    # in the layout and the map writer it would cost most of each run and guess nothing.
    set(qlix_text_readers qlix_settings qlix_run)
    target_compile_options(qlix_compiler_config INTERFACE -fsanitize=fuzzer-no-link
      $<$<NOT:$<IN_LIST:$<TARGET_PROPERTY:NAME>,${qlix_text_readers}>>:-fno-sanitize-coverage=trace-cmp>)
  endif()
elseif(MSVC)
  target_compile_options(qlix_compiler_config INTERFACE /W4)
endif()

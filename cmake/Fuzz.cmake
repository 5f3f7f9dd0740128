# Fuzz tree: libFuzzer targets for everything that reads outside input (registry values, window
# titles, icon specifications, typed paths and patterns). Built with clang; the core, the fakes
# and the targets carry coverage instrumentation and the address and undefined-behaviour
# sanitizers, and any sanitizer report ends the run as a crash.
#
# CTest runs each target for HIDAWAY_FUZZ_SECONDS on top of its initial corpus
# (fuzz/corpus/<target>/); scripts/fuzz.sh runs them longer.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz tree needs clang (libFuzzer); configure it with --preset fuzz")
endif()

set(HIDAWAY_FUZZ_SECONDS 5 CACHE STRING "How long CTest runs each fuzz target, in seconds")

set(HIDAWAY_FUZZ_FLAGS
  -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer -O1 -g)
target_compile_options(hidaway_core PUBLIC ${HIDAWAY_FUZZ_FLAGS})
target_link_options(hidaway_core PUBLIC -fsanitize=address,undefined)

file(GLOB HIDAWAY_FAKE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fakes/*.cpp)
add_library(hidaway_fakes STATIC ${HIDAWAY_FAKE_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fakes/fakes.h)
target_include_directories(hidaway_fakes PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(hidaway_fakes PUBLIC hidaway_core)

# One target per fuzz/<name>.cpp; fuzz/<name>.dict is its dictionary when there is one.
file(GLOB HIDAWAY_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
set(HIDAWAY_FUZZ_TARGETS "")
foreach(source ${HIDAWAY_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(target fuzz_${name})
  add_executable(${target} ${source})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_link_libraries(${target} PRIVATE hidaway_fakes)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  list(APPEND HIDAWAY_FUZZ_TARGETS ${name})

  # New inputs go to the build tree; the repository's corpus is only read.
  set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
  file(MAKE_DIRECTORY ${work}/corpus ${work}/artifacts)
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  set(options -max_total_time=${HIDAWAY_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
              -print_final_stats=1 -artifact_prefix=${work}/artifacts/)
  if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/${name}.dict)
    list(APPEND options -dict=${CMAKE_SOURCE_DIR}/fuzz/${name}.dict)
  endif()
  add_test(NAME fuzz_${name} COMMAND ${target} ${options} ${work}/corpus ${corpus})
  # A report that did not end the run still fails the test.
  set_tests_properties(fuzz_${name} PROPERTIES
    FAIL_REGULAR_EXPRESSION "runtime error:;ERROR: AddressSanitizer;ERROR: LeakSanitizer;ERROR: libFuzzer"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endforeach()
# scripts/fuzz.sh reads the list of targets from here.
file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${HIDAWAY_FUZZ_TARGETS}")

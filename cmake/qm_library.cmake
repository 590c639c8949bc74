# qm_library(<target> [DEPENDS <libs>...] [TEST_DEPENDS <libs>...] [LABELS <labels>...]
#            [TESTS_PER_SHARD <n>] [TSAN_TESTS <files>...] [TSAN_FILTER <pattern>])
#
# One static library per folder: every .cpp in the folder except tests.
# name_test.cpp files form <target>_tests; name_gl_test.cpp files form
# <target>_gl_tests, labelled "gl" (they need a display and run under xvfb).
# LABELS go on every test of the folder ("tsan": also run under ThreadSanitizer).
# CTest runs each program as shards of about TESTS_PER_SHARD tests (60 unless told).
# A folder too slow to run whole under ThreadSanitizer names instead the test files that
# drive its threads, TSAN_TESTS (name_test.cpp, in the folder): the ThreadSanitizer build
# makes them <target>_tsan_tests, labelled "tsan"; TSAN_FILTER (a Google Test filter) keeps
# only some of their tests.
function(qm_library target)
  cmake_parse_arguments(ARG "" "TESTS_PER_SHARD;TSAN_FILTER" "DEPENDS;TEST_DEPENDS;LABELS;TSAN_TESTS" ${ARGN})
  if(NOT ARG_TESTS_PER_SHARD)
    set(ARG_TESTS_PER_SHARD 60)
  endif()
  file(GLOB all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(sources "")
  set(tests "")
  set(gl_tests "")
  foreach(f IN LISTS all_sources)
    if(f MATCHES "/main\\.cpp$")
      # a program entry; its folder's CMakeLists.txt makes the executable
    elseif(f MATCHES "_gl_test\\.cpp$")
      list(APPEND gl_tests "${f}")
    elseif(f MATCHES "_test\\.cpp$")
      list(APPEND tests "${f}")
    else()
      list(APPEND sources "${f}")
    endif()
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  else()
    # headers only, so far
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QM_ALL_LIBRARIES ${target})

  if(QM_TESTS)
    if(tests)
      qm_test_executable(${target}_tests "${tests}" "${ARG_LABELS}" ${ARG_TESTS_PER_SHARD} ${target} ${ARG_TEST_DEPENDS})
    endif()
    if(gl_tests)
      qm_test_executable(${target}_gl_tests "${gl_tests}" "gl;${ARG_LABELS}" ${ARG_TESTS_PER_SHARD} ${target} ${ARG_TEST_DEPENDS})
    endif()
    if(ARG_TSAN_TESTS)
      list(TRANSFORM ARG_TSAN_TESTS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
      if(QM_SANITIZE STREQUAL "thread")
        set(QM_TEST_FILTER "${ARG_TSAN_FILTER}")
        qm_test_executable(${target}_tsan_tests "${ARG_TSAN_TESTS}" "tsan;${ARG_LABELS}" ${ARG_TESTS_PER_SHARD} ${target} ${ARG_TEST_DEPENDS})
      else()
        # The other builds run these tests in <target>_tests; the test script builds this
        # program in the ThreadSanitizer configuration, by this list.
        set_property(GLOBAL APPEND PROPERTY QM_TSAN_TARGETS ${target}_tsan_tests)
      endif()
    endif()
  endif()
endfunction()

# Each test program runs as a few processes (shards) of its tests, not one process per
# test: cmake/qm_test_shards.cmake tells how, and how to run some tests alone. A build
# configured with -DQM_TEST_EACH_ALONE=ON registers one process per test instead, by name.
# QM_TEST_FILTER, when set by the caller, is the Google Test filter of every process.
function(qm_test_executable name files labels per_shard)
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE ${ARGN} qm_testsupport GTest::gmock)
  qm_unoptimised_in_sanitizer_builds(${name})
  if("tsan" IN_LIST labels)
    set_property(GLOBAL APPEND PROPERTY QM_TSAN_TARGETS ${name})
  endif()
  set(lock "")
  if("gl" IN_LIST labels)
    # One X server serves them all: its clipboard and keyboard layout are shared state.
    set(lock display)
  endif()
  if(QM_TEST_EACH_ALONE)
    set(props PROPERTIES TIMEOUT 300)
    set(filter "")
    if(QM_TEST_FILTER)
      set(filter TEST_FILTER "${QM_TEST_FILTER}")
    endif()
    if(labels)
      list(APPEND props LABELS "${labels}")
    endif()
    if(lock)
      list(APPEND props RESOURCE_LOCK ${lock})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" ${filter} ${props})
    return()
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_shards_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(_name [==[${name}]==])
set(_exe [==[$<TARGET_FILE:${name}>]==])
set(_list [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_list.txt]==])
set(_dir [==[${CMAKE_CURRENT_SOURCE_DIR}]==])
set(_per_shard ${per_shard})
set(_timeout 600)
set(_labels [==[${labels}]==])
set(_lock [==[${lock}]==])
set(_filter [==[${QM_TEST_FILTER}]==])
set(_include [==[${include_file}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/qm_test_shards.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# The sanitizer builds compile a program's own files without optimisation when that code
# does little work of its own (the tests' assertions, the benchmarks that those builds
# never run): their optimised compile is most of the build's time. The libraries they
# call keep the configuration's level.
function(qm_unoptimised_in_sanitizer_builds target)
  if(QM_SANITIZE STREQUAL "address" OR QM_SANITIZE STREQUAL "thread")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

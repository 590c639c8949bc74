# qm_library(<target> [DEPENDS <libs>...] [TEST_DEPENDS <libs>...] [LABELS <labels>...])
#
# One static library per folder: every .cpp in the folder except tests.
# name_test.cpp files form <target>_tests; name_gl_test.cpp files form
# <target>_gl_tests, labelled "gl" (they need a display and run under xvfb).
# LABELS go on every test of the folder ("tsan": also run under ThreadSanitizer).
function(qm_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS;LABELS" ${ARGN})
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
      qm_test_executable(${target}_tests "${tests}" "${ARG_LABELS}" ${target} ${ARG_TEST_DEPENDS})
    endif()
    if(gl_tests)
      qm_test_executable(${target}_gl_tests "${gl_tests}" "gl;${ARG_LABELS}" ${target} ${ARG_TEST_DEPENDS})
    endif()
  endif()
endfunction()

function(qm_test_executable name files labels)
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE ${ARGN} qm_testsupport GTest::gmock)
  if("tsan" IN_LIST labels)
    set_property(GLOBAL APPEND PROPERTY QM_TSAN_TARGETS ${name})
  endif()
  if("gl" IN_LIST labels)
    # One X server serves them all: its clipboard and keyboard layout are shared state.
    set(props PROPERTIES LABELS "${labels}" TIMEOUT 300 RESOURCE_LOCK display)
  elseif(labels)
    set(props PROPERTIES LABELS "${labels}" TIMEOUT 300)
  else()
    set(props PROPERTIES TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    ${props})
endfunction()

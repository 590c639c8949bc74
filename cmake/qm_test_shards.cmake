# Run by CTest before it runs the tests (each test program's include file sets the
# variables below): lists the program's tests, once after each build of it, and adds the
# program to CTest as shards of about _per_shard tests each. A shard is one process that
# runs its part of the program's tests one after another (Google Test's own sharding), so
# tests that share a process show the state they leave to each other, and `ctest -j`
# still spreads a program over the processors. A failing test is named in its shard's
# output ("[  FAILED  ] Suite.Test"; a crash follows its "[ RUN      ] Suite.Test" line).
#
# Some tests only, as one process per shard:
#   GTEST_FILTER='MainDialogTest.*:ExportQueue.*' ctest -R 'app_tests|export_tests'
# One test, with a debugger at hand: run the program from its sources' folder,
#   cd app && ../build/test/app/app_tests --gtest_filter=MainDialogTest.TheFrameHasItsToolbar*
# A build configured with -DQM_TEST_EACH_ALONE=ON registers one test a process instead,
# each by its name (`ctest -R MainDialogTest`), as before the shards; it hides what tests
# leave to each other, so the suite does not run that way.
#
# _name _exe _list _dir _per_shard _timeout _labels _lock _filter _include: the program, its
# file, where its list of tests is kept, its working folder, tests per shard, seconds per
# shard, labels, resource lock, Google Test filter (these three may be empty) and the file
# that set them (a changed filter lists the tests again).

if(NOT EXISTS "${_exe}")
  add_test("${_name}_NOT_BUILT" "${_name}_NOT_BUILT")
  return()
endif()

set(_filter_args "")
set(_filter_env "")
if(_filter)
  set(_filter_args "--gtest_filter=${_filter}")
  set(_filter_env ";GTEST_FILTER=${_filter}")
endif()

if(NOT EXISTS "${_list}" OR "${_exe}" IS_NEWER_THAN "${_list}" OR "${_include}" IS_NEWER_THAN "${_list}")
  execute_process(COMMAND "${_exe}" --gtest_list_tests ${_filter_args}
                  WORKING_DIRECTORY "${_dir}"
                  OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _result
                  TIMEOUT 120)
  if(_result EQUAL 0)
    file(WRITE "${_list}" "${_listing}")
  else()
    file(REMOVE "${_list}")
    set(_listing "")
    message(WARNING "${_name} --gtest_list_tests failed (${_result}): ${_errors}")
  endif()
else()
  file(READ "${_list}" _listing)
endif()

# Test lines are indented, suite lines are not.
string(REGEX MATCHALL "\n  [^ \n]" _tests "\n${_listing}")
list(LENGTH _tests _count)
math(EXPR _shards "(${_count} + ${_per_shard} - 1) / ${_per_shard}")
if(_shards LESS 1)
  set(_shards 1)  # a program that cannot list its tests still runs once, to show why
endif()

math(EXPR _last "${_shards} - 1")
foreach(_index RANGE ${_last})
  if(_shards EQUAL 1)
    set(_test "${_name}")
  else()
    math(EXPR _number "${_index} + 1")
    set(_test "${_name}:${_number}/${_shards}")
  endif()
  add_test("${_test}" "${_exe}")
  set_tests_properties("${_test}" PROPERTIES WORKING_DIRECTORY "${_dir}" TIMEOUT "${_timeout}"
                       ENVIRONMENT "GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_index}${_filter_env}")
  if(_labels)
    set_tests_properties("${_test}" PROPERTIES LABELS "${_labels}")
  endif()
  if(_lock)
    set_tests_properties("${_test}" PROPERTIES RESOURCE_LOCK "${_lock}")
  endif()
endforeach()

# CTest entries for the GoogleTest programs: one entry per test source file,
# which runs the program with a filter on the suites that file declares.
# Starting one process per test case (gtest_discover_tests) cost more than
# the tests themselves.
#
# The suites are read from the TEST/TEST_F/TEST_P/TYPED_TEST/TYPED_TEST_P
# lines when CMake configures. One more entry per program, "<prefix>/unlisted",
# runs every test that no file's filter names (a suite added since the last
# configure, a macro the pattern did not see), so nothing is left out.
#
#   zendrift_add_test_files(zendrift_infra_tests PREFIX infra SOURCES ${sources}
#                           TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
function(zendrift_add_test_files target)
  cmake_parse_arguments(arg "" "PREFIX;TIMEOUT" "SOURCES;ENVIRONMENT" ${ARGN})
  set(every_filter "")
  set(seen_suites "")
  set(entries "")
  foreach(source IN LISTS arg_SOURCES)
    file(STRINGS ${source} lines
      REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\([ \t]*[A-Za-z_][A-Za-z0-9_]*")
    set(filter "")
    set(suites "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*([A-Z_]+)[ \t]*\\([ \t]*([A-Za-z0-9_]+).*" "\\1;\\2" parts "${line}")
      list(GET parts 0 macro)
      list(GET parts 1 suite)
      if(suite IN_LIST suites)
        continue()
      endif()
      if(suite IN_LIST seen_suites)
        # Both files' entries would run it: keep a suite to one file.
        message(FATAL_ERROR "${target}: the suite ${suite} of ${source} is declared in another file as well")
      endif()
      list(APPEND suites ${suite})
      # How GoogleTest names the cases: Suite.Case, Prefix/Suite.Case/0,
      # Suite/0.Case, Prefix/Suite/0.Case.
      if(macro STREQUAL "TEST_P")
        list(APPEND filter "*/${suite}.*")
      elseif(macro STREQUAL "TYPED_TEST")
        list(APPEND filter "${suite}/*")
      elseif(macro STREQUAL "TYPED_TEST_P")
        list(APPEND filter "*/${suite}/*")
      else()
        list(APPEND filter "${suite}.*")
      endif()
    endforeach()
    list(APPEND seen_suites ${suites})
    if(NOT filter)
      continue()
    endif()
    list(APPEND every_filter ${filter})
    list(JOIN filter ":" filter_text)
    get_filename_component(stem ${source} NAME_WE)
    add_test(NAME ${arg_PREFIX}/${stem} COMMAND ${target} --gtest_filter=${filter_text})
    list(APPEND entries ${arg_PREFIX}/${stem})
  endforeach()
  list(JOIN every_filter ":" every_filter_text)
  add_test(NAME ${arg_PREFIX}/unlisted COMMAND ${target} --gtest_filter=-${every_filter_text})
  list(APPEND entries ${arg_PREFIX}/unlisted)
  if(arg_TIMEOUT)
    set_tests_properties(${entries} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${entries} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()

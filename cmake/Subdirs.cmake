# add_existing_subdirectories(): adds every direct subfolder that has a
# CMakeLists.txt, so that a new folder needs no entry in a shared list.
function(add_existing_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# velmora_test_home(NAME OUT_VAR): a ctest fixture that gives the tests of NAME
# a fresh home under the build tree before they run, and in OUT_VAR the
# environment that points HOME and the XDG folders there. No test reads or
# writes the home of the user who runs it.
function(velmora_test_home name out_var)
  set(dir ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME ${name}_home COMMAND ${CMAKE_COMMAND} -DHOME_DIR=${dir} -P ${PROJECT_SOURCE_DIR}/cmake/reset_test_home.cmake)
  set_tests_properties(${name}_home PROPERTIES FIXTURES_SETUP ${name}_home LABELS home)
  set(${out_var} "HOME=${dir};XDG_CONFIG_HOME=${dir}/.config;XDG_DATA_HOME=${dir}/.local/share;XDG_CACHE_HOME=${dir}/.cache;XDG_STATE_HOME=${dir}/.local/state;XDG_RUNTIME_DIR=${dir}/runtime" PARENT_SCOPE)
endfunction()

# velmora_gtest(NAME SOURCES... LIBS ... [LABELS ...] [QT_MAIN] [RESOURCE_LOCK name]):
# one GoogleTest program under ctest. QT_MAIN gives it a QApplication for
# widget tests; RESOURCE_LOCK keeps its cases from running at the same time
# as others that share a file.
function(velmora_gtest name)
  cmake_parse_arguments(T "QT_MAIN" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} velmora_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  # The discovered tests take one ENVIRONMENT entry only, so the home comes
  # through a launcher, which also keeps the discovery run out of the user's
  # home.
  velmora_test_home(${name} home)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${home}")
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen" FIXTURES_REQUIRED ${name}_home)
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  # A row's ctest name is the one its suite's name generator gives
  # (support/case_name.h); ctest's own would be the row's printed bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${props})
endfunction()

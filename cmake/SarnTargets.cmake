# One build rule per kind of target, so that every library and program of the kit is built the same way.
#
#   sarn_add_static_library(name SOURCES ...)
#   sarn_add_shared_library(name EXPORTS file.exports [PLUGIN] [OUTPUT_NAME n] SOURCES ...)
#   sarn_add_executable(name SOURCES ...)
#   sarn_add_gtest(name SOURCES ... [LIBS ...] [LABELS label] [DEPENDS ...] [ENVIRONMENT NAME=VALUE ...] [TIMEOUT s])
#   sarn_add_program_test(name COMMAND ... [LABELS ...] [DEPENDS ...] [ENVIRONMENT NAME=VALUE ...] [TIMEOUT s])
#
# Shared libraries get hidden visibility, a version script generated from their .exports list (one name a line,
# '#' starts a comment), -Bsymbolic, and a test that compares their exported names with that list.

set(SARN_EXPORT_CHECK ${CMAKE_CURRENT_LIST_DIR}/check-exports.sh)
set(SARN_TEST_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/test-env.sh)

if(NOT TARGET sarn_all_tests)
  add_custom_target(sarn_all_tests)
  add_custom_target(sarn_concurrency_tests)
endif()

function(sarn_apply_common_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
endfunction()

function(sarn_add_static_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  sarn_apply_common_options(${name})
endfunction()

# Reads an .exports list into a CMake list of names.
function(sarn_read_export_list file out_var)
  file(STRINGS ${file} _lines)
  set(_names "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*$" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line)
      list(APPEND _names ${_line})
    endif()
  endforeach()
  set(${out_var} ${_names} PARENT_SCOPE)
endfunction()

function(sarn_write_version_script name export_file out_var)
  sarn_read_export_list(${export_file} _names)
  string(TOUPPER "${name}" _node)
  string(MAKE_C_IDENTIFIER "${_node}_1" _node)
  set(_text "${_node} {\n")
  if(_names)
    string(APPEND _text "  global:\n")
    foreach(_n IN LISTS _names)
      string(APPEND _text "    ${_n};\n")
    endforeach()
  endif()
  string(APPEND _text "  local:\n    *;\n};\n")
  set(_script ${CMAKE_CURRENT_BINARY_DIR}/${name}.version)
  file(GENERATE OUTPUT ${_script} CONTENT "${_text}")
  set(${out_var} ${_script} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${export_file})
endfunction()

function(sarn_add_shared_library name)
  cmake_parse_arguments(ARG "PLUGIN;NO_EXPORT_TEST" "EXPORTS;OUTPUT_NAME" "SOURCES" ${ARGN})
  if(NOT ARG_EXPORTS)
    message(FATAL_ERROR "sarn_add_shared_library(${name}): EXPORTS list is required")
  endif()
  get_filename_component(_exports ${ARG_EXPORTS} ABSOLUTE)
  add_library(${name} SHARED ${ARG_SOURCES})
  sarn_apply_common_options(${name})
  sarn_write_version_script(${name} ${_exports} _script)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${_script} -Wl,-Bsymbolic -Wl,--no-undefined)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${_script})
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(ARG_PLUGIN)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${SARN_PLUGIN_DIR})
  endif()
  if(SARN_BUILD_TESTS AND NOT ARG_NO_EXPORT_TEST)
    add_test(NAME exports.${name}
      COMMAND ${SARN_EXPORT_CHECK} $<TARGET_FILE:${name}> ${_exports})
    set_tests_properties(exports.${name} PROPERTIES LABELS "exports")
    add_dependencies(sarn_all_tests ${name})
  endif()
endfunction()

function(sarn_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sarn_apply_common_options(${name})
endfunction()

# A GoogleTest program; each of its cases becomes one CTest test that runs in private temporary, system and
# runtime folders (see test-env.sh). LABELS concurrency marks the programs that also run under ThreadSanitizer;
# LABELS x11 those that get the test display (scripts/with-xvfb);
# DEPENDS names the programs and libraries the tests start or load, so sanitizer trees build them too.
function(sarn_add_gtest name)
  if(NOT SARN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;DEPENDS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sarn_apply_common_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Discovered tests take single-valued properties only: one label, and the environment passed through the
  # launcher as NAME=VALUE arguments.
  list(LENGTH ARG_LABELS _label_count)
  if(_label_count GREATER 1)
    message(FATAL_ERROR "sarn_add_gtest(${name}): give one label at most")
  elseif(_label_count EQUAL 0)
    set(ARG_LABELS unit)
  endif()
  # Tests labelled x11 are the only ones the launcher hands the test display to; they must not run under
  # ThreadSanitizer's label.
  if("x11" IN_LIST ARG_LABELS)
    list(APPEND ARG_ENVIRONMENT SARN_X11_TEST=1)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${SARN_TEST_LAUNCHER};${ARG_ENVIRONMENT}")
  # Tests on the one test display take turns: a click or a window of one must not land on another's.
  set(_lock "")
  if("x11" IN_LIST ARG_LABELS)
    set(_lock RESOURCE_LOCK sarn_test_display)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABELS} TIMEOUT ${ARG_TIMEOUT} ${_lock})
  add_dependencies(sarn_all_tests ${name})
  if("concurrency" IN_LIST ARG_LABELS)
    add_dependencies(sarn_concurrency_tests ${name})
  endif()
  foreach(_dep IN LISTS ARG_DEPENDS)
    add_dependencies(${name} ${_dep})
  endforeach()
endfunction()

# A plain CTest test around a program (smoke tests of tools), run in private folders like the unit tests.
function(sarn_add_program_test name)
  if(NOT SARN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "COMMAND;LABELS;DEPENDS;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${SARN_TEST_LAUNCHER} ${ARG_ENVIRONMENT} ${ARG_COMMAND})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS program)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
  foreach(_dep IN LISTS ARG_DEPENDS)
    add_dependencies(sarn_all_tests ${_dep})
    if("concurrency" IN_LIST ARG_LABELS)
      add_dependencies(sarn_concurrency_tests ${_dep})
    endif()
  endforeach()
endfunction()

# Adds each named sub-folder that holds a CMakeLists.txt, so that components appear as they are written. Test
# folders are left out of trees built without tests.
function(sarn_add_subdirectories)
  foreach(_dir IN LISTS ARGN)
    if(_dir STREQUAL "tests" AND NOT SARN_BUILD_TESTS)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endfunction()

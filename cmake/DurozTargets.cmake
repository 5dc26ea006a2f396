# Warnings are errors in the project's own code.
function(duroz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
  if(DUROZ_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The sanitizers' instrumentation makes g++ see uninitialised reads in
    # the standard library's own headers (std::function inside std::regex)
    # that are not there.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# A library of one layer: every .cpp under its folder, the repository
# root as include root ("engine/base/Ref.h"). Further arguments are the
# libraries it links publicly, then, after EXCLUDE, folders under `dir`
# whose sources belong to a library of their own.
function(duroz_layer_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "EXCLUDE")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(folder IN LISTS layer_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${folder}/")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${layer_UNPARSED_ARGUMENTS})
  duroz_warnings(${name})
endfunction()

# One GoogleTest executable per test folder, every .cpp in it; further
# arguments are the libraries it tests. Folders listed in
# DUROZ_DISPLAY_TEST_FOLDERS share the one X display the suite runs under
# and take turns on it.
function(duroz_test_folder name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE duroz_test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  duroz_warnings(${name})
  target_compile_definitions(${name} PRIVATE DUROZ_TEST_DATA_DIR="${dir}")
  set(properties TIMEOUT 120)
  if(name IN_LIST DUROZ_DISPLAY_TEST_FOLDERS)
    list(APPEND properties RESOURCE_LOCK x-display)
  endif()
  # Parameterised cases are named by their own names (or index), not by a
  # dump of their parameter object.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${dir} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ${properties})
endfunction()

# Makes every executable defined under `dir` (and its subfolders) wait for
# `dependency`: for what programs open at run time rather than link, such
# as the model import module, so that building any one program builds it.
function(duroz_executables_wait_for dir dependency)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      add_dependencies(${target} ${dependency})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    duroz_executables_wait_for(${folder} ${dependency})
  endforeach()
endfunction()

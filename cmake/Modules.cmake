# ff_module(NAME DIR [RECURSE] [DEPS ...]): a static library ff_NAME from DIR/*.cpp.
# Without RECURSE only the folder itself is taken, so a backend subfolder (sqlite/, openal/) can be a
# module of its own. A folder without sources becomes an interface library, so headers-only modules work.
set(FF_ENGINE_MODULES "" CACHE INTERNAL "")

function(ff_module name dir)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  endif()
  if(sources)
    add_library(ff_${name} STATIC ${sources})
    target_include_directories(ff_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(ff_${name} PRIVATE ${FF_WARNINGS})
    target_link_libraries(ff_${name} PUBLIC ff_thirdparty ${ARG_DEPS})
  else()
    add_library(ff_${name} INTERFACE)
    target_include_directories(ff_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(ff_${name} INTERFACE ff_thirdparty ${ARG_DEPS})
  endif()
  if(dir MATCHES "^platform/")
    set(FF_ENGINE_MODULES ${FF_ENGINE_MODULES} ff_${name} CACHE INTERNAL "")
  endif()
  # For scripts/check-layers.py: each module's folder and the modules it declares (ff_ targets only;
  # system libraries are checked by their headers instead).
  set(module_deps "")
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^ff_")
      string(REGEX REPLACE "^ff_" "" dep ${dep})
      list(APPEND module_deps ${dep})
    endif()
  endforeach()
  list(JOIN module_deps "," module_deps)
  set_property(GLOBAL APPEND PROPERTY FF_MODULE_GRAPH "${name} ${dir} ${module_deps}")
endfunction()

# Writes the module graph to the build folder: one line per module, "name folder dep,dep,...".
function(ff_write_module_graph file)
  get_property(graph GLOBAL PROPERTY FF_MODULE_GRAPH)
  list(JOIN graph "\n" text)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}\n" @ONLY)
endfunction()

# ff_test(MODULE DEPS ...): tests/MODULE/*.cpp as one GoogleTest executable, registered with ctest.
function(ff_test module)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target test_${module})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${FF_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ff_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Unity batches: up to FF_TEST_BATCH files of a suite compiled as one translation unit, so the
  # test framework's templates and the engine's headers are compiled once per batch, not once per
  # file. Helpers in one test file's anonymous namespace must therefore not share a name with
  # another's in the same suite (the compiler says so when they do).
  # A batch includes its files by absolute path, which the compiler cache does not shorten, so the
  # place a failed check reports (Expect) is made relative to the top of the tree here instead.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${FF_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE ${FF_TEST_BATCH})
  if(FF_UNITY_TESTS)
    target_compile_options(${target} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
  endif()
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT
    "FF_RESOURCES=${FF_RESOURCES_DIR};FF_GENERATED_RESOURCES=${FF_GENERATED_RESOURCES_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# The web build's settings for running the engine's tests as WebAssembly under node.
# Included twice, only under Emscripten: from the top CMakeLists (settings every target needs) and from
# tests/CMakeLists (settings only the test programs need), so the desktop build never sees any of it.

if(CMAKE_CURRENT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
  # Emscripten drops every catch block unless told otherwise, so content errors and the game's named
  # errors would abort instead of reaching their handlers. WebAssembly's own exceptions, not the JS
  # emulation: smaller code and faster frames (every browser since 2021 and node run them).
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
  # -O2 rather than -O3: as fast a frame with less code to download. Never -Os or -Oz: the math
  # accessors stop inlining and a frame is 6-8 times slower.
  string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
  string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
  # libc++ 13 has only <experimental/coroutine>, which clang 14 accepts but warns about on every
  # coroutine; the warning says nothing we can act on until the toolchain moves on.
  add_compile_options(-Wno-deprecated-experimental-coroutine)

  # An optimised link runs the JS optimiser, which finds acorn only through NODE_PATH; setting it here
  # keeps a plain `ninja` in the build folder working whatever the shell has.
  set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

  if(FF_TESTS)
    # Debian's libgtest is native code; its sources (package googletest) are built here for wasm.
    # Threads would need SharedArrayBuffer under node and buy the tests nothing.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(FF_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the web build")
    if(NOT EXISTS ${FF_GOOGLETEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "GoogleTest sources not found in ${FF_GOOGLETEST_SOURCE}: run scripts/deps.sh web")
    endif()
    add_subdirectory(${FF_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(lib gtest gtest_main gmock gmock_main)
      if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
      endif()
    endforeach()
  endif()
else()
  # Tests read resources and tests/data from the real file system; node gives them that directly.
  # Memory grows as a suite needs it, and the runtime exits so ctest sees the suite's exit code.
  add_link_options(-sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()

# The game as a web page: how the featherfall target links under Emscripten. Included from
# app/CMakeLists.txt in the web build only; scripts/build-web.sh assembles the site from its output.
#
# What goes in and why:
#  - the hand-written resources and the interface font, preloaded into featherfall.data and mounted
#    where the runtime looks (/resources, /fonts); the generated sounds and sprites are not packed:
#    the game links their generators and makes them in memory as it needs them (WebRuntime), which
#    is far less to download than the files;
#  - memory that grows with the level instead of a fixed guess;
#  - our own page (web/index.html), so only .js is emitted; the page's Module supplies the canvas,
#    the loading bar and the error message;
#  - no assertions, and the smallest optimiser setting that keeps frame times: see docs/WEB.md.

set(FF_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH "The interface font packed into the web build")
set(FF_WEB_LINK_OPT -O2 CACHE STRING "Optimisation level of the web game's final link (-O2, -O3; never -Os/-Oz: see docs/WEB.md)")
find_program(FF_CLOSURE_COMPILER closure-compiler)
# Debian's emscripten comes without the Closure compiler; where it exists it shrinks the JS further.
if(FF_CLOSURE_COMPILER)
  set(ff_closure_default ON)
else()
  set(ff_closure_default OFF)
endif()
option(FF_WEB_DEBUG "Link the web game with function names, assertions and stack checks" OFF)
option(FF_WEB_CLOSURE "Minify the web game's JS with the Closure compiler" ${ff_closure_default})

# The interface draws Latin-1 only; the full font would be a third of the download (see docs/WEB.md).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(FF_WEB_FONT_CUT ${CMAKE_BINARY_DIR}/web/interface.ttf)
add_custom_command(
  OUTPUT ${FF_WEB_FONT_CUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/fonts/subset_font.py ${FF_WEB_FONT} ${FF_WEB_FONT_CUT}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/fonts/subset_font.py ${FF_WEB_FONT}
  COMMENT "Cutting the interface font down to Latin-1"
  VERBATIM)
add_custom_target(ff_web_font DEPENDS ${FF_WEB_FONT_CUT})

function(ff_web_game target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME featherfall SUFFIX ".js")
  target_link_options(${target} PRIVATE
    ${FF_WEB_LINK_OPT}
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    # The small allocator: a steady frame hardly allocates, and dlmalloc is 4 KB more to download.
    -sMALLOC=emmalloc
    -sGL_TRACK_ERRORS=0
    -sINITIAL_MEMORY=33554432
    $<IF:$<BOOL:${FF_WEB_DEBUG}>,-sASSERTIONS=2,-sASSERTIONS=0>
    -sFILESYSTEM=1
    -sEXPORTED_FUNCTIONS=_main,_ff_web_state
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/app/WebRuntime.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/app/WebHost.js"
    "SHELL:--preload-file ${FF_RESOURCES_DIR}@/resources"
    "SHELL:--preload-file ${FF_WEB_FONT_CUT}@/fonts/interface.ttf")
  if(FF_WEB_DEBUG)
    target_link_options(${target} PRIVATE --profiling-funcs -sSTACK_OVERFLOW_CHECK=2)
  endif()
  if(FF_WEB_CLOSURE)
    target_link_options(${target} PRIVATE "SHELL:--closure 1")
  endif()
  # A changed resource, font or JS library must repack and relink.
  file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${FF_RESOURCES_DIR}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${resource_files} ${FF_WEB_FONT_CUT} ${CMAKE_SOURCE_DIR}/app/WebRuntime.js ${CMAKE_SOURCE_DIR}/app/WebHost.js)
  target_link_libraries(${target} PRIVATE ff_sfx_set ff_sprite_set)
  # Code that runs at start-up or while a level is built (the sound generator, resource loading) or
  # around the frame rather than in it (the front-end: set-up, events, the page's state, the test
  # autopilot): compiled for size. The engine's and the game's frame code stays at -O2; at -Os its
  # math stops inlining and a frame is far slower. So does the sprites' painter (three times slower
  # at -Os), which draws what the level map shows before it can come up.
  foreach(once ff_sfx_set ff_assets ff_app)
    if(TARGET ${once})
      target_compile_options(${once} PRIVATE -Os)
    endif()
  endforeach()
  foreach(gen ff_web_font)
    if(TARGET ${gen})
      add_dependencies(${target} ${gen})
    endif()
  endforeach()
endfunction()

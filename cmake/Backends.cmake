# Backends that talk to system libraries; included after the engine modules. Only these folders
# include the libraries' headers, so everything else builds for the web as well.
if(NOT EMSCRIPTEN)
  find_package(OpenAL REQUIRED)
  ff_engine(audio_openal platform/audio/openal DEPS ff_audio OpenAL::OpenAL)
else()
  # Emscripten's own OpenAL plays through Web Audio; the same mixer code serves both. The module has a
  # name of its own here because node has no Web Audio: the wasm test run leaves the OpenAL suite out.
  ff_engine(audio_openal_web platform/audio/openal DEPS ff_audio)
  if(TARGET ff_audio_openal_web)
    target_link_options(ff_audio_openal_web INTERFACE -lopenal)
  endif()
endif()

# The web player record (localStorage) is part of the store module in every build: its logic and its
# fall-back to memory are tested natively too, where the browser side simply reports no storage.
if(TARGET ff_store)
  file(GLOB ff_store_web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/store/web/*.cpp)
  target_sources(ff_store PRIVATE ${ff_store_web_sources})
  if(EMSCRIPTEN)
    set(ff_store_js ${CMAKE_SOURCE_DIR}/platform/store/web/LocalStorage.js)
    target_link_options(ff_store INTERFACE "SHELL:--js-library ${ff_store_js}")
    set_property(TARGET ff_store APPEND PROPERTY INTERFACE_LINK_DEPENDS ${ff_store_js})
  endif()
endif()

# The drawing backend: the one module that includes GL (ES 3.0 on the desktop, WebGL2 in the page).
# GLFW is linked here for the desktop front-end in app/, which alone includes its header.
if(NOT EMSCRIPTEN)
  find_library(FF_GLES_LIBRARY NAMES GLESv2 REQUIRED)
  # EGL gives tests and benchmarks a context without a window (OffscreenContext).
  find_library(FF_EGL_LIBRARY NAMES EGL REQUIRED)
  find_package(glfw3 QUIET)
  ff_engine(gfx platform/gfx DEPS ff_camera ff_core ff_math ff_render ff_ui ${FF_GLES_LIBRARY} ${FF_EGL_LIBRARY})
  if(TARGET ff_gfx)
    if(TARGET glfw)
      target_link_libraries(ff_gfx PUBLIC glfw)
    else()
      find_library(FF_GLFW_LIBRARY NAMES glfw REQUIRED)
      target_link_libraries(ff_gfx PUBLIC ${FF_GLFW_LIBRARY})
    endif()
  endif()
else()
  # WebGL2 is OpenGL ES 3.0: the same calls, and no WebGL1 fallback to keep working.
  ff_engine(gfx platform/gfx DEPS ff_camera ff_core ff_math ff_render ff_ui)
  if(TARGET ff_gfx)
    target_link_options(ff_gfx INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
  endif()
endif()

# Backends that talk to system libraries; included after the engine modules. Only these folders
# include the libraries' headers, so everything else builds for the web as well.
if(NOT EMSCRIPTEN)
  find_package(OpenAL REQUIRED)
  ff_engine(audio_openal platform/audio/openal DEPS ff_audio OpenAL::OpenAL)
endif()

# The drawing backend: the one module that includes GL (ES 3.0 on the desktop, WebGL2 in the page).
# GLFW is linked here for the desktop front-end in app/, which alone includes its header.
if(NOT EMSCRIPTEN)
  find_library(FF_GLES_LIBRARY NAMES GLESv2 REQUIRED)
  # EGL gives tests and benchmarks a context without a window (OffscreenContext).
  find_library(FF_EGL_LIBRARY NAMES EGL REQUIRED)
  find_package(glfw3 QUIET)
  ff_engine(gfx platform/gfx DEPS ff_render ff_ui ff_camera ${FF_GLES_LIBRARY} ${FF_EGL_LIBRARY})
  if(TARGET ff_gfx)
    if(TARGET glfw)
      target_link_libraries(ff_gfx PUBLIC glfw)
    else()
      find_library(FF_GLFW_LIBRARY NAMES glfw REQUIRED)
      target_link_libraries(ff_gfx PUBLIC ${FF_GLFW_LIBRARY})
    endif()
  endif()
else()
  ff_engine(gfx platform/gfx DEPS ff_render ff_ui ff_camera)
endif()

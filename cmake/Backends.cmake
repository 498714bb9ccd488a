# Backends that talk to system libraries; included after the engine modules. Only these folders
# include the libraries' headers, so everything else builds for the web as well.
if(NOT EMSCRIPTEN)
  find_package(OpenAL REQUIRED)
  ff_engine(audio_openal platform/audio/openal DEPS ff_audio OpenAL::OpenAL)
endif()

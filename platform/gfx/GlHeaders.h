// The GL headers, in one place: OpenGL ES 3.0 on the desktop (Mesa) and WebGL2 under Emscripten
// share the same calls, so nothing beyond ES 3.0 is used anywhere in this folder.
#pragma once

#include <GLES3/gl3.h>

// A linked shader program from GLSL ES 3.00 sources; failures throw with the driver's log, since a
// shader that does not build is a programming error that must not pass as a black screen.
#pragma once

#include <string>

#include "platform/gfx/GlHeaders.h"

namespace ff {

class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource, const char* name);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace ff

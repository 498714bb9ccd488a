// Shader compilation with the driver's message on failure.
#include "platform/gfx/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace ff {

namespace {
// Turns a vertex and a fragment source into one linked program, checking for errors at each stage.
// The constructor compiles both stages, links them and keeps only the program, which the
// destructor deletes. Compiling and linking fail alike: the driver's log is read, the failed
// object is deleted, and an exception carries the caller's name and the log.
GLuint Compile(GLenum kind, const char* source, const std::string& name) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log.data());
  }
  return s;
}
}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Deleting an attached shader only flags it: GL keeps it until the program goes, so the shaders
  // need no further tracking here.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    glDeleteProgram(id_);
    throw std::runtime_error(std::string(name) + " program does not link: " + log.data());
  }
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

}  // namespace ff

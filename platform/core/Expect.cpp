// The one place where a failed check ends the program.
#include "platform/core/Expect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ff {

namespace {
// The path from the top of the source tree. The compiler sees paths either absolute or, when the
// compiler cache rewrites them, relative to the build folder ("../platform/..."); this file was
// compiled the same way, so its own path tells which prefix to take off.
const char* SourcePath(const char* file) {
  constexpr const char* Self = __FILE__;
  constexpr const char* FromTop = "platform/core/Expect.cpp";
  const std::size_t selfLength = std::strlen(Self);
  const std::size_t fromTopLength = std::strlen(FromTop);
  if (selfLength >= fromTopLength && std::strcmp(Self + selfLength - fromTopLength, FromTop) == 0) {
    const std::size_t prefix = selfLength - fromTopLength;
    if (std::strncmp(file, Self, prefix) == 0) return file + prefix;
  }
  while (std::strncmp(file, "../", 3) == 0) file += 3;
  return file;
}
}  // namespace

void Fail(const char* message, const char* file, int line) {
  std::fprintf(stderr, "featherfall: fatal: %s (%s:%d)\n", message, SourcePath(file), line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ff

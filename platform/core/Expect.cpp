// The one place where a failed check ends the program.
#include "platform/core/Expect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ff {

namespace {
// The path from the top of the source tree: the compiler sees it absolute, or relative to the build
// folder when the compiler cache rewrites it ("../platform/...").
const char* SourcePath(const char* file) {
#ifdef FF_SOURCE_DIR
  const std::size_t n = std::strlen(FF_SOURCE_DIR);
  if (std::strncmp(file, FF_SOURCE_DIR, n) == 0) return file + n;
#endif
  while (std::strncmp(file, "../", 3) == 0) file += 3;
  while (std::strncmp(file, "./", 2) == 0) file += 2;
  return file;
}
}  // namespace

void Fail(const char* message, const char* file, int line) {
  std::fprintf(stderr, "featherfall: fatal: %s (%s:%d)\n", message, SourcePath(file), line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ff

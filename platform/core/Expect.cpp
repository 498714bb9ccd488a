// The one place where a failed check ends the program.
#include "platform/core/Expect.h"

#include <cstdio>
#include <cstdlib>

namespace ff {

void Fail(const char* message) {
  std::fprintf(stderr, "featherfall: fatal: %s\n", message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ff

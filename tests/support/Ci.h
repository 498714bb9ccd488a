// Whether the tests run under continuous integration (CI=true). There every capability a test needs
// (a GL context, a display server) must be present: a test that would skip for lack of one fails.
#pragma once

#include <cstdlib>
#include <cstring>

namespace ff::test {

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0);
}

}  // namespace ff::test

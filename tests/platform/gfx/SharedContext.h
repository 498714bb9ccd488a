// The one offscreen GL context of a test run, shared by every renderer test in it: the driver stays
// loaded, so what it keeps is attributed to it, and the suites do not pay for a context each.
#pragma once

#include "platform/gfx/OffscreenContext.h"

namespace ff::test {

inline OffscreenContext& SharedContext() {
  static OffscreenContext* context = new OffscreenContext();
  return *context;
}

}  // namespace ff::test

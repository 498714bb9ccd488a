// A headless engine for tests: a fresh engine per test, frames stepped by hand at 60 per second.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace ff::test {

class EngineTest : public ::testing::Test {
 protected:
  Engine engine{Engine::Settings{1}};
  Scene& scene = engine.scene();

  void Frame(double dt = 1.0 / 60.0) { engine.Frame(dt); }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  void Seconds(double s) { engine.RunFor(s); }
};

}  // namespace ff::test

// The headless front-end: no window, no sound device, a fixed 60-frames-per-second clock run as fast
// as the machine allows. Tests, benchmarks and soak runs use it; so does ./run where no window exists.
#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace ff {
class Engine;
}

namespace ff::app {

const char* Version();

// Sets up the engine's services for `options` (resources, player record, analytics) and loads the
// main scene. Throws on a content error or a missing resource.
void SetUpEngine(Engine& engine, const Options& options);

// Runs the game headless until the options' stop condition; returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace ff::app

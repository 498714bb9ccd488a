// The headless front-end: no window, no sound device, a fixed clock (60 frames a second unless
// --fps says otherwise, jittered with --jitter) run as fast as the machine allows. Tests,
// benchmarks and soak runs use it; so does ./run where no window exists.
#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace ff {
class Engine;
}

namespace ff::app {

const char* Version();

// The resources folders for `options`: the build's generated resources, then the hand-written ones.
void SetResourceRoots(Engine& engine, const Options& options);

// Sets up the engine's services for `options` (resources, components and systems, player record,
// analytics, the events file) and loads the main scene. Throws on a content error, a missing
// resource or an events file that cannot be opened.
void SetUpEngine(Engine& engine, const Options& options);

// Loads the main scene into the engine's scene; throws FileNotFoundError when it is missing.
void LoadMainScene(Engine& engine);

// Runs the game headless until the options' stop condition (with a script and none given: until the
// script is spent and no session is open; with nothing at all: 10 s of game time), printing one result line per finished
// session to `out` and errors to `err`; returns the process exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);
int RunHeadless(const Options& options);

}  // namespace ff::app

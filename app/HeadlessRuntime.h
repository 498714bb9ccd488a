// The headless front-end: no window, no sound device, a fixed clock (60 frames a second unless
// --fps says otherwise, jittered with --jitter) run as fast as the machine allows. Tests,
// benchmarks and soak runs use it; so does ./run where no window exists.
#pragma once

#include <iosfwd>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"

namespace ff::app {

// What a run on this machine brings to the runtime core: the build's resources (or the options'),
// the player record in a SQLite file and the analytics log in the options' data folder. The desktop
// front-end adds its devices to this.
GameRuntime::Platform NativePlatform(const Options& options);
// The options' input script (read now: a bad one is reported before anything starts), a recorder
// when --record-input names a file, and the computer player. Throws on a bad script.
GameRuntime::Players NativePlayers(const Options& options);

// Runs the game headless until the options' stop condition (with a script and none given: until the
// script is spent and no session is open; with nothing at all: 10 s of game time), printing one result line per finished
// session to `out` and errors to `err`; returns the process exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);
int RunHeadless(const Options& options);

}  // namespace ff::app

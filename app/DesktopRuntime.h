// The desktop front-end: a resizable portrait window with an OpenGL ES 3.0 context, the mouse as the
// finger, sound through OpenAL (the null mixer where no device opens), the game paused while the
// window is in the background and Escape to quit. The same window, kept hidden, renders the frame
// at a given game time to a PNG for --screenshot.
#pragma once

#include "app/CommandLine.h"

namespace ff {
class Engine;
}

namespace ff::app {

// The game's look for the renderer: which tagged objects take which of the mesh library's shapes,
// who casts a shadow, where the runners' poses come from. Call after SetUpEngine.
void InstallRenderer(Engine& engine);

// Plays in a window until it is closed or Escape is pressed. Where no display can be opened it says
// so on stderr and plays headless with the autopilot instead. Returns the process exit code.
int RunDesktop(const Options& options);

// Runs the game (the autopilot or a script playing when asked) up to game time options.screenshotAt
// and writes that frame, at the render resolution, to options.screenshotFile. Needs a display
// (Xvfb will do); returns 1 with a message on stderr where there is none. With the environment
// variable FF_SCREENSHOT_WORLD_ONLY naming a file, the same frame without the interface goes there too.
int RunScreenshot(const Options& options);

}  // namespace ff::app

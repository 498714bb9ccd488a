// The web front-end: the game in the page's canvas (WebGL2), driven by the browser's frame callback.
// Touch and mouse both act as the finger, a hidden page pauses the game as a phone's background
// does, sound starts with the first touch or click (browsers keep audio suspended until then), and
// the player record lives in the browser's localStorage. The page reads the game's state through
// ff_web_state() for its tests and its loading screen.
#pragma once

#include <string>

#include "app/CommandLine.h"

namespace ff {
class Engine;
}

namespace ff::app {

class SessionResults;

// Sets the game up in the canvas "#canvas" and hands the frame loop to the browser. Returns only
// when the set-up failed (the page is told why); afterwards the browser calls back every frame.
int RunWeb(const Options& options);

// Tells the page that the game cannot run, and why (shown in the page and logged as an error).
void ReportWebFailure(const std::string& message);

// The page's view of the game as a JSON object: ready, uiState, level, coins, playing, heading,
// sessionsEnded, lastResult, storage, hudCoins, time, ad. `results` and `persistent` describe what the engine alone
// does not know.
std::string WebStateJson(Engine& engine, const SessionResults& results, bool persistent);

}  // namespace ff::app

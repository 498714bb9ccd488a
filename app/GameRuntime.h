// The runtime core that every front-end (desktop window, web page, headless runner) drives in the same
// three calls: Init sets the engine up (the game's services, the event log, the player record, the
// front-end's own devices, the main scene), Frame runs one frame (the script, then the computer player,
// then the engine), Cleanup writes what the run recorded. A front-end keeps only what is its own: its
// window or canvas, its input events, its clock and when it stops.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace ff {
class Engine;
class KeyValueStore;
}  // namespace ff

namespace ff::app {

class InputRecorder;
class ScriptedInput;
class SessionResults;

const char* Version();

class GameRuntime {
 public:
  // A frame after a long stall (a debugger, a slow tab switch, a window dragged) must not throw the
  // game forward: a front-end on a real clock passes its measured time through RealFrame.
  static constexpr double MaxRealDelta = 0.25;

  // What a front-end brings to the set-up.
  struct Platform {
    std::vector<std::string> resourceRoots;             // searched in order
    std::function<KeyValueStore&(Engine&)> installRecord;  // where the player record lives
    // Its own services (analytics, sound, the renderer's look, the page's host), made after the
    // record and before the main scene loads. May be empty.
    std::function<void(Engine&)> installServices;
  };

  // Who plays besides the person at the screen: an input script, then (where it ends, or where
  // there is none) a computer player. The native front-ends read the script and record the input
  // (NativePlayers); the page, which has no files to read or write, brings the autopilot alone.
  struct Players {
    std::unique_ptr<ScriptedInput> script;
    std::unique_ptr<InputRecorder> recorder;  // keeps what the script and the players fed
    // The computer player's look at the game before each frame; it owns the player. A function
    // rather than a type, so the page links only the one it has.
    std::function<void(Engine&, double)> computerPlayer;
    std::function<void(const InputRecorder&)> saveRecording;  // at clean-up, when there is a recorder
    Players();
    Players(Players&&) noexcept;
    Players& operator=(Players&&) noexcept;
    ~Players();
  };
  // The autopilot as the options set it up (chasers, the rewarded button), feeding `recorder`.
  static std::function<void(Engine&, double)> AutopilotFor(const Options& options, InputRecorder* recorder);

  // Makes the engine for the options' seed and the session results, listening from the very first
  // event.
  GameRuntime(const Options& options, Players players);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  // Sets the engine up for the options on `platform` and loads the main scene. Throws on a content
  // error, a missing resource or an events file that cannot be opened.
  void Init(const Platform& platform);
  // One frame of `delta` seconds: the script feeds its input; where it ends (or where there is none)
  // the computer player takes over; then the engine's frame.
  void Frame(double delta);
  // The same for a front-end's measured real time, capped at MaxRealDelta.
  void RealFrame(double measured);
  // Saves the recorded input, where the players were given a recorder and a place for it.
  void Cleanup();

  Engine& engine() { return *engine_; }
  const Options& options() const { return options_; }
  SessionResults& results() { return *results_; }
  const SessionResults& results() const { return *results_; }
  // The input script, or null.
  const ScriptedInput* script() const { return players_.script.get(); }

 private:
  Options options_;
  Players players_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SessionResults> results_;
};

}  // namespace ff::app

// Scripted pointer and key input replayed at game times (`--input FILE`), so a headless run or a test
// can start a level, steer it and press the result screen's buttons, the same way every time.
//
// The file is a JSON list of actions in time order:
//   [{"t":0.5,"type":"down","x":540,"y":600}, {"t":0.6,"type":"move","x":700,"y":600},
//    {"t":0.9,"type":"up","x":700,"y":600}, {"t":3,"type":"key","key":"J"}]
// Positions are screen pixels, origin bottom-left. Keys: a letter or digit, "Space", "Escape",
// "Enter", "Backspace", "Tab", "Left", "Right", "Up", "Down".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/math/Vector.h"

namespace ff {
class Engine;
}

namespace ff::app {

class InputRecorder;

class ScriptedInput {
 public:
  enum class Type { Down, Move, Up, Key };
  struct Action {
    double t = 0.0;
    Type type = Type::Down;
    Vec2 position{0.0f};
    ff::Key key = ff::Key::None;
  };

  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<Action> actions);

  // Throws ContentError naming `file` and the place of a bad action.
  static ScriptedInput Parse(const std::string& text, const std::string& file);
  // Throws FileNotFoundError when the file cannot be read.
  static ScriptedInput Load(const std::string& path);

  // Feeds every action due by `frameEndTime` (the game time the coming frame reaches) into `input`;
  // a recorder, when given, keeps each action as it was scripted.
  void FeedUntil(Input& input, double frameEndTime, InputRecorder* recorder = nullptr);
  // Call right before engine.Frame(realDelta): feeds what the frame will reach, given the time scale
  // and the engine's per-frame cap.
  void BeforeFrame(Engine& engine, double realDelta, InputRecorder* recorder = nullptr);

  // The game time the coming frame of `realDelta` reaches, as the engine will step it.
  static double FrameEndTime(const Engine& engine, double realDelta);

  const std::vector<Action>& actions() const { return actions_; }
  std::size_t next() const { return next_; }
  bool finished() const { return next_ >= actions_.size(); }
  // The time of the last action (0 for an empty script).
  double endTime() const { return actions_.empty() ? 0.0 : actions_.back().t; }

 private:
  std::vector<Action> actions_;
  std::size_t next_ = 0;
};

}  // namespace ff::app

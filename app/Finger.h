// The one finger a computer player moves: it feeds the engine's input the way a front-end does and,
// when asked, writes every action into a recording stamped with the coming frame's time, so the
// recording replays the same session.
#pragma once

#include <string>

#include "app/ScriptedInput.h"
#include "platform/math/Vector.h"

namespace ff {
class Engine;
}

namespace ff::app {

class InputRecorder;

class Finger {
 public:
  explicit Finger(InputRecorder* recorder = nullptr) : recorder_(recorder) {}

  // Before each frame's actions: they are recorded halfway into the coming frame, so a replay feeds
  // them to the same frame whatever the rounding.
  void BeginFrame(Engine& engine, double realDelta);

  void Down(Engine& engine, Vec2 at);
  void MoveTo(Engine& engine, Vec2 to);
  void Up(Engine& engine);

  bool held() const { return held_; }
  Vec2 position() const { return position_; }
  int presses() const { return presses_; }

 private:
  void Record(ScriptedInput::Type type, Vec2 at);

  InputRecorder* recorder_ = nullptr;
  double frameTime_ = 0.0;
  bool held_ = false;
  Vec2 position_{0.0f};
  int presses_ = 0;
};

// The number a gate carries in its name ("Multiplier3", "Adder12"), and whether it multiplies.
float GateValue(const std::string& name, bool& multiplies);

}  // namespace ff::app

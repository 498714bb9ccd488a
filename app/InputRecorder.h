// Keeps the pointer and key input that a run fed into the engine, so a played session (scripted or
// by the autopilot) can be written back out as an --input script and replayed frame for frame.
#pragma once

#include <string>
#include <vector>

#include "app/ScriptedInput.h"

namespace ff::app {

class InputRecorder {
 public:
  // Feeds `action` into `input` and keeps it. The action's time must fall inside the frame it is fed
  // for (after the previous frame's end, no later than this frame's), so a replay feeds it alike.
  void Feed(Input& input, const ScriptedInput::Action& action);
  void Keep(const ScriptedInput::Action& action) { actions_.push_back(action); }

  const std::vector<ScriptedInput::Action>& actions() const { return actions_; }
  // The kept input in the --input format, one action a line.
  std::string ToJson() const;
  // Throws std::runtime_error naming `path` when it cannot be written.
  void Write(const std::string& path) const;

 private:
  std::vector<ScriptedInput::Action> actions_;
};

}  // namespace ff::app

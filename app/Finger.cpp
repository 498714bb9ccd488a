// A computer player's finger: input calls as the front-ends make them, and their recording.
#include "app/Finger.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/InputRecorder.h"
#include "platform/core/Engine.h"

namespace ff::app {

void Finger::BeginFrame(Engine& engine, double realDelta) {
  const double end = ScriptedInput::FrameEndTime(engine, realDelta);
  frameTime_ = std::round((engine.time().Now() + 0.5 * (end - engine.time().Now())) * 1e5) / 1e5;
}

void Finger::Record(ScriptedInput::Type type, Vec2 at) {
  if (recorder_ == nullptr) return;
  ScriptedInput::Action a;
  a.t = frameTime_;
  a.type = type;
  a.position = at;
  recorder_->Keep(a);
}

void Finger::Down(Engine& engine, Vec2 at) {
  engine.input().PointerDown(at);
  Record(ScriptedInput::Type::Down, at);
  held_ = true;
  position_ = at;
  ++presses_;
}

void Finger::MoveTo(Engine& engine, Vec2 to) {
  engine.input().PointerMove(to);
  Record(ScriptedInput::Type::Move, to);
  position_ = to;
}

// Lifts at the point of the last Down or MoveTo, so a release never adds movement.
void Finger::Up(Engine& engine) {
  engine.input().PointerUp(position_);
  Record(ScriptedInput::Type::Up, position_);
  held_ = false;
}

// The digits are read from the first one found: "Adder12" gives 12 with multiplies false. A name
// without digits gives 0.
float GateValue(const std::string& name, bool& multiplies) {
  multiplies = name.rfind("Multiplier", 0) == 0;
  const std::size_t digits = name.find_first_of("0123456789");
  return digits == std::string::npos ? 0.0f : static_cast<float>(std::atoi(name.c_str() + digits));
}

}  // namespace ff::app

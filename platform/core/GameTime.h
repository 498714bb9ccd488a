// The engine's clocks: game time (scaled, capped per frame), real time, and the fixed physics step.
#pragma once

namespace ff {

class GameTime {
 public:
  static constexpr float PhysicsStep = 0.02f;
  static constexpr float MaxFrameDelta = 1.0f / 3.0f;

  // Game-time delta of this frame; inside a physics step, the physics-step delta.
  float Delta() const { return inPhysicsStep_ ? PhysicsStep : delta_; }
  float FrameDelta() const { return delta_; }
  float RealDelta() const { return realDelta_; }
  float FixedDelta() const { return PhysicsStep; }
  // Game time since the start; inside a physics step, the time of that step.
  double Now() const { return inPhysicsStep_ ? physicsNow_ : now_; }
  double RealNow() const { return realNow_; }
  float Scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }
  long long FrameCount() const { return frameCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class Engine;
  float delta_ = 0.0f;
  float realDelta_ = 0.0f;
  double now_ = 0.0;
  double realNow_ = 0.0;
  double physicsNow_ = 0.0;
  double accumulator_ = 0.0;
  float scale_ = 1.0f;
  long long frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace ff

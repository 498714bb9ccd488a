// A particle emitter as data: whether it emits, how fast, and the rotation of its emission shape.
// The simulation and drawing of the particles belong to the renderer; game code only switches
// emission and turns the shape.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ff {

class ParticleEmitter : public Cloneable<ParticleEmitter, Component> {
 public:
  ParticleEmitter() = default;
  ParticleEmitter(const ParticleEmitter&) = default;

  // --- emission control
  bool emissionEnabled() const { return emissionEnabled_; }
  void SetEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }

  // --- shape control: Euler angles in degrees, relative to the emitter's object
  const Vec3& shapeRotation() const { return shapeRotation_; }
  void SetShapeRotation(const Vec3& eulerDegrees) { shapeRotation_ = eulerDegrees; }

  // --- settings the renderer reads
  float rateOverTime = 10.0f;  // particles per second while emitting
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 5.0f;     // units per second
  float startSize = 0.2f;
  Color startColor = Color::White();
  // Over its lifetime a particle grows (or shrinks) to endSize (negative: keeps its start size) and
  // fades to endColor (negative alpha: its start colour, fully faded out).
  float endSize = -1.0f;
  Color endColor{1.0f, 1.0f, 1.0f, -1.0f};
  float gravity = 0.0f;         // downward acceleration, units per second squared
  float spinSpeed = 0.0f;       // degrees per second, each particle about its own random axis
  int burst = 0;                // particles thrown out at once when the emitter first emits
  bool randomColors = false;    // each particle takes one of a bright party palette instead of startColor
  float spread = 0.35f;         // sideways spread of the emission direction (0: a straight jet)

  // How a particle is drawn: a soft round sprite facing the camera, a paper square tumbling about
  // its axis, or a thin streak along its motion (speed lines).
  enum class Style { Soft = 0, Paper = 1, Streak = 2 };
  Style style = Style::Soft;

 private:
  bool emissionEnabled_ = true;
  Vec3 shapeRotation_{0.0f};
};

}  // namespace ff

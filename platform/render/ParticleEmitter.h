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

 private:
  bool emissionEnabled_ = true;
  Vec3 shapeRotation_{0.0f};
};

}  // namespace ff

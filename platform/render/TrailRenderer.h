// A trail as data: the ribbon an object leaves behind it while emitting. The renderer keeps the
// points; game code only switches emitting on and off.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace ff {

class TrailRenderer : public Cloneable<TrailRenderer, Component> {
 public:
  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer&) = default;

  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }

  // --- settings the renderer reads
  float time = 0.5f;  // seconds a point of the trail lives
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  Color color = Color::White();

 private:
  bool emitting_ = true;
};

}  // namespace ff

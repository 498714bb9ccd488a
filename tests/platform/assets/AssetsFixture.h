// Shared fixture of the resource tests: a fresh engine whose resources read tests/data/assets, and two
// small component types registered the way game code registers its own.
#pragma once

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

namespace ff::test {

enum class MoverMode { Walk, Glide, Fall };

class Mover : public Cloneable<Mover, Component> {
 public:
  float speed = 1.0f;
  int lane = 7;
  bool boost = false;
  std::string label = "none";
  Vec3 offset{9.0f};
  Color tint = Color::White();
  Quat turn = Rotation::Identity();
  std::vector<float> steps{3.0f};
  MoverMode mode = MoverMode::Walk;
};

// Records whether the tagged object it looks for existed when its creation callback ran.
class Seeker : public Cloneable<Seeker> {
 public:
  std::string lookFor;
  bool created = false;
  bool found = false;

 protected:
  void OnCreate() override {
    created = true;
    found = scene().FindWithTag(lookFor) != nullptr;
  }
};

class AssetsTest : public EngineTest {
 protected:
  static std::string Data(const std::string& folder) { return std::string(FF_TEST_DATA) + "/assets/" + folder; }

  AssetsTest() {
    resources.SetRoots({Data("good")});
    registry.Register<Mover>("Mover", [](Mover& m, FieldReader& f) {
      f.Read("speed", m.speed);
      f.Read("lane", m.lane);
      f.Read("boost", m.boost);
      f.Read("label", m.label);
      f.Read("offset", m.offset);
      f.Read("tint", m.tint);
      f.Read("turn", m.turn);
      f.Read("steps", m.steps);
      f.Read("mode", m.mode);
    });
    registry.Register<Seeker>("Seeker", [](Seeker& s, FieldReader& f) { f.Read("lookFor", s.lookFor); });
  }

  Resources& resources = engine.Service<Resources>();
  ComponentRegistry& registry = engine.Service<ComponentRegistry>();
};

}  // namespace ff::test

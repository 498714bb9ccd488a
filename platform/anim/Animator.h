// A character's animation state machine: named bool, integer and trigger parameters that the game
// sets, states that transitions switch between, and the pose that is showing for the renderer.
// AnimatorSystem advances every live animator once per frame, after the waiting routines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorPose.h"
#include "platform/anim/AnimatorSettings.h"
#include "platform/core/Behaviour.h"

namespace ff {

class Animator : public Cloneable<Animator, Component> {
 public:
  using ParameterType = AnimatorSettings::ParameterType;

  Animator() = default;
  // Throws std::invalid_argument naming the fault when the description does not hold together.
  explicit Animator(AnimatorSettings settings);
  Animator(const Animator&) = default;

  // Replaces the machine; parameters take their defaults and the default state starts over.
  void SetController(AnimatorSettings settings);
  const AnimatorSettings& settings() const { return settings_; }
  // Room for a machine of this many parameters and transitions, made ahead (while a level is built)
  // so that handing one over later does not allocate beyond the settings it is given.
  void Reserve(std::size_t parameters, std::size_t transitions);

  // Setters return false, changing nothing, when the machine has no parameter of that name and type:
  // content and code disagree, and the caller may want to know.
  bool SetBool(std::string_view name, bool value);
  bool SetInteger(std::string_view name, int value);
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);
  // Unknown names read as false / 0.
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetTrigger(std::string_view name) const;
  bool HasParameter(std::string_view name, ParameterType type) const;

  // --- what is showing
  const std::string& stateName() const;
  AnimatorPose pose() const;
  // Time in the state over its length: 0 on entry, 1 after one pass; keeps growing while it loops.
  float normalizedTime() const { return normalizedTime_; }
  // Where in its clip the pose is, in [0, 1]: wrapped for looping states, held at 1 otherwise.
  float posePhase() const;
  bool IsInState(std::string_view name) const { return stateName() == name; }

  // Jumps to a state at once, at normalised time 0. Returns false for an unknown state.
  bool Play(std::string_view state);

  float speed = 1.0f;

  // One evaluation: the state's time advances, then the first transition that holds fires (at most
  // one per evaluation, so a cycle of true conditions cannot spin). Called by AnimatorSystem.
  void Advance(float deltaTime);

 protected:
  void OnCreate() override;

 private:
  struct Value {
    ParameterType type;
    bool b = false;
    int i = 0;
  };
  struct Compiled {
    int from = -1;  // -1: any state
    int to = 0;
  };

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  bool Holds(const AnimatorSettings::Transition& t, const Compiled& c) const;
  void Enter(int state);

  AnimatorSettings settings_;
  std::vector<Value> values_;
  std::vector<Compiled> compiled_;
  int state_ = -1;
  float normalizedTime_ = 0.0f;
};

}  // namespace ff

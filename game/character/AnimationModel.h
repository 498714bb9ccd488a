// How one Animation reaches the state machine: the parameter's name, and whether it is a state
// (driven by a bool or an integer) or a trigger. Fixed once made.
#pragma once

#include <string>
#include <utility>

namespace ff {

class AnimationModel {
 public:
  AnimationModel(std::string animName, bool isState) : animName_(std::move(animName)), isState_(isState) {}

  const std::string& animName() const { return animName_; }
  bool isState() const { return isState_; }

 private:
  std::string animName_;
  bool isState_;
};

}  // namespace ff

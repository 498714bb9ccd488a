// How an animation state machine is described: parameters, states and the transitions between them.
// A plain struct so code can build one by hand and a loader can fill one from data; Animator checks it
// when it is handed over.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorPose.h"

namespace ff {

struct AnimatorSettings {
  enum class ParameterType { Bool, Int, Trigger };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultBool = false;
    int defaultInt = 0;
  };

  enum class ConditionMode {
    If,        // bool is true, or trigger is set
    IfNot,     // bool is false
    Equals,    // int == threshold
    NotEqual,  // int != threshold
    Greater,   // int > threshold
    Less,      // int < threshold
  };

  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
  };

  struct State {
    std::string name;
    AnimatorPose pose = NoPose;
    float length = 1.0f;  // seconds of one pass through the state's clip
    float speed = 1.0f;
    bool loop = true;
  };

  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;  // all must hold
    // When set, the transition waits until the state's normalised time reaches exitTime.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // An any-state transition into the state already showing would restart it every frame.
    bool canTransitionToSelf = false;
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;  // tried in order; the first that holds fires
  std::string defaultState;             // empty: the first state
};

}  // namespace ff

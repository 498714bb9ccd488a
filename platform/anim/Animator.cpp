// State machine evaluation and the checks on a machine's description.
#include "platform/anim/Animator.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"

namespace ff {

namespace {

using Mode = AnimatorSettings::ConditionMode;
using Type = AnimatorSettings::ParameterType;

// SetController checks a description, turns the state names in its transitions into indices and
// fills the live parameter values. The game changes those values through the setters, and Advance
// reads them through Holds to pick at most one transition, which Enter completes. The values run
// parallel to the described parameters and the compiled transitions to the described ones, so they
// must be rebuilt together. A state index of -1 means no state, which Advance and the pose readers
// check before indexing.
[[noreturn]] void Invalid(const std::string& what) { throw std::invalid_argument("Animator: " + what); }

// A trigger can only be tested for being set, and only integers can be compared with a threshold.
// The final return covers a type value outside the enum.
bool ModeFits(Mode mode, Type type) {
  switch (type) {
    case Type::Trigger: return mode == Mode::If;
    case Type::Bool: return mode == Mode::If || mode == Mode::IfNot;
    case Type::Int: return mode != Mode::If && mode != Mode::IfNot;
  }
  return false;
}

// stateName returns a reference, so the empty name must outlive the call; a static string does.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

Animator::Animator(AnimatorSettings settings) { SetController(std::move(settings)); }

void Animator::Reserve(std::size_t parameters, std::size_t transitions) {
  values_.reserve(parameters);
  compiled_.reserve(transitions);
}

void Animator::SetController(AnimatorSettings settings) {
  // Everything is checked before anything changes, so a bad description leaves the machine as it
  // was; the new one is then written into the room the old one had.
  for (std::size_t i = 0; i < settings.parameters.size(); ++i) {
    const auto& p = settings.parameters[i];
    if (p.name.empty()) Invalid("parameter " + std::to_string(i) + " has no name");
    for (std::size_t j = 0; j < i; ++j) {
      if (settings.parameters[j].name == p.name) Invalid("parameter \"" + p.name + "\" is declared twice");
    }
  }
  // Gives the first match or -1, and the duplicate check below relies on that: with states run,
  // idle, run, the lookup for index 2 gives 0, which exposes the repeat.
  auto stateIndex = [&settings](const std::string& name) {
    for (std::size_t i = 0; i < settings.states.size(); ++i) {
      if (settings.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
  };
  for (std::size_t i = 0; i < settings.states.size(); ++i) {
    const auto& s = settings.states[i];
    if (s.name.empty()) Invalid("state " + std::to_string(i) + " has no name");
    if (stateIndex(s.name) != static_cast<int>(i)) Invalid("state \"" + s.name + "\" is declared twice");
    // The negated comparison refuses NaN along with zero and negatives; Advance divides by this
    // length.
    if (!(s.length > 0.0f)) Invalid("state \"" + s.name + "\" needs a positive length");
  }
  // Runs once to check each transition and again to store it, so no live data is touched while a
  // check can still throw.
  const auto compile = [&](std::size_t i) {
    const auto& t = settings.transitions[i];
    Compiled c;
    if (!t.from.empty()) c.from = stateIndex(t.from);
    c.to = stateIndex(t.to);
    return c;
  };
  for (std::size_t i = 0; i < settings.transitions.size(); ++i) {
    const auto& t = settings.transitions[i];
    const std::string where = "transition " + std::to_string(i);
    const Compiled c = compile(i);
    // An empty source name also leaves -1, meaning any state, so only a non-empty name that was
    // not found is an error.
    if (!t.from.empty() && c.from < 0) Invalid(where + " starts from unknown state \"" + t.from + "\"");
    if (c.to < 0) Invalid(where + " leads to unknown state \"" + t.to + "\"");
    for (const auto& cond : t.conditions) {
      int p = -1;
      for (std::size_t j = 0; j < settings.parameters.size(); ++j) {
        if (settings.parameters[j].name == cond.parameter) p = static_cast<int>(j);
      }
      if (p < 0) Invalid(where + " tests unknown parameter \"" + cond.parameter + "\"");
      if (!ModeFits(cond.mode, settings.parameters[static_cast<std::size_t>(p)].type)) {
        Invalid(where + " tests parameter \"" + cond.parameter + "\" in a way its type does not allow");
      }
    }
  }
  // A machine without states is allowed and keeps -1; Advance then does nothing.
  int start = -1;
  if (!settings.states.empty()) {
    start = settings.defaultState.empty() ? 0 : stateIndex(settings.defaultState);
    if (start < 0) Invalid("default state \"" + settings.defaultState + "\" is not a state");
  } else if (!settings.defaultState.empty()) {
    Invalid("default state \"" + settings.defaultState + "\" is not a state");
  }
  // Room first: if it cannot be had, nothing has changed yet.
  values_.reserve(settings.parameters.size());
  compiled_.reserve(settings.transitions.size());
  values_.clear();
  for (const auto& p : settings.parameters) {
    // A default counts only for its own type: a trigger starts unset even if its description has
    // defaultBool true.
    values_.push_back(Value{p.type, p.type == Type::Bool && p.defaultBool, p.type == Type::Int ? p.defaultInt : 0});
  }
  compiled_.clear();
  for (std::size_t i = 0; i < settings.transitions.size(); ++i) compiled_.push_back(compile(i));
  // The move comes last because the loops above, and compile, still read settings.
  settings_ = std::move(settings);
  Enter(start);
}

void Animator::OnCreate() { engine().Service<AnimatorSystem>().Add(*this); }

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < settings_.parameters.size(); ++i) {
    if (settings_.parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < settings_.states.size(); ++i) {
    if (settings_.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The setters and getters call this first, so their second lookup cannot give -1 when it is used
// as an index.
bool Animator::HasParameter(std::string_view name, ParameterType type) const {
  const int p = FindParameter(name);
  return p >= 0 && values_[static_cast<std::size_t>(p)].type == type;
}

bool Animator::SetBool(std::string_view name, bool value) {
  if (!HasParameter(name, Type::Bool)) return false;
  values_[static_cast<std::size_t>(FindParameter(name))].b = value;
  return true;
}

bool Animator::SetInteger(std::string_view name, int value) {
  if (!HasParameter(name, Type::Int)) return false;
  values_[static_cast<std::size_t>(FindParameter(name))].i = value;
  return true;
}

// Triggers use the same b slot as bools, so setting one twice before an evaluation still counts as
// once.
bool Animator::SetTrigger(std::string_view name) {
  if (!HasParameter(name, Type::Trigger)) return false;
  values_[static_cast<std::size_t>(FindParameter(name))].b = true;
  return true;
}

bool Animator::ResetTrigger(std::string_view name) {
  if (!HasParameter(name, Type::Trigger)) return false;
  values_[static_cast<std::size_t>(FindParameter(name))].b = false;
  return true;
}

bool Animator::GetBool(std::string_view name) const {
  return HasParameter(name, Type::Bool) && values_[static_cast<std::size_t>(FindParameter(name))].b;
}

int Animator::GetInteger(std::string_view name) const {
  return HasParameter(name, Type::Int) ? values_[static_cast<std::size_t>(FindParameter(name))].i : 0;
}

bool Animator::GetTrigger(std::string_view name) const {
  return HasParameter(name, Type::Trigger) && values_[static_cast<std::size_t>(FindParameter(name))].b;
}

const std::string& Animator::stateName() const {
  return state_ < 0 ? EmptyName() : settings_.states[static_cast<std::size_t>(state_)].name;
}

AnimatorPose Animator::pose() const {
  return state_ < 0 ? NoPose : settings_.states[static_cast<std::size_t>(state_)].pose;
}

// At a normalised time of 2.25 a looping state gives 0.25, while a state that does not loop gives
// 1.
float Animator::posePhase() const {
  if (state_ < 0) return 0.0f;
  if (!settings_.states[static_cast<std::size_t>(state_)].loop) return normalizedTime_ < 1.0f ? normalizedTime_ : 1.0f;
  return normalizedTime_ - std::floor(normalizedTime_);
}

// Skips transitions and their conditions and leaves set triggers as they are. Naming the current
// state restarts it.
bool Animator::Play(std::string_view state) {
  const int s = FindState(state);
  if (s < 0) return false;
  Enter(s);
  return true;
}

void Animator::Enter(int state) {
  state_ = state;
  normalizedTime_ = 0.0f;
}

bool Animator::Holds(const AnimatorSettings::Transition& t, const Compiled& c) const {
  if (c.from >= 0 && c.from != state_) return false;
  if (c.from < 0 && c.to == state_ && !t.canTransitionToSelf) return false;
  // Normalised time is not wrapped for loops, so an exitTime of 2 waits for two full passes.
  if (t.hasExitTime && normalizedTime_ < t.exitTime) return false;
  for (const auto& cond : t.conditions) {
    // SetController refused conditions on unknown parameters, so the index is valid here.
    const Value& v = values_[static_cast<std::size_t>(FindParameter(cond.parameter))];
    bool ok = false;
    switch (cond.mode) {
      case Mode::If: ok = v.b; break;
      case Mode::IfNot: ok = !v.b; break;
      case Mode::Equals: ok = v.i == cond.threshold; break;
      case Mode::NotEqual: ok = v.i != cond.threshold; break;
      case Mode::Greater: ok = v.i > cond.threshold; break;
      case Mode::Less: ok = v.i < cond.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Advance(float deltaTime) {
  if (state_ < 0) return;
  const auto& s = settings_.states[static_cast<std::size_t>(state_)];
  // With a length of 0.5, both speeds at 1 and a step of 0.1, the normalised time grows by 0.2.
  normalizedTime_ += deltaTime * speed * s.speed / s.length;
  for (std::size_t i = 0; i < compiled_.size(); ++i) {
    const auto& t = settings_.transitions[i];
    if (!Holds(t, compiled_[i])) continue;
    // A trigger is consumed by the transition that used it; unused triggers stay set until they do.
    for (const auto& cond : t.conditions) {
      Value& v = values_[static_cast<std::size_t>(FindParameter(cond.parameter))];
      if (v.type == Type::Trigger) v.b = false;
    }
    // Entry resets the time to 0, so overshoot is dropped: leaving at 1.1 does not start the next
    // state at 0.1.
    Enter(compiled_[i].to);
    return;
  }
}

}  // namespace ff

// How Rigidbody::AddForce and AddTorque interpret their argument.
#pragma once

namespace ff {

enum class ForceMode {
  Force,           // mass-dependent, over the step
  Acceleration,    // mass-independent, over the step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

}  // namespace ff

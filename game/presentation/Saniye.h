// Turns a text label into a seconds counter: once a second it adds 1 to the number the label shows.
// The count lives only in the label's text. A label that holds no decimal integer makes the step
// fail and stay unchanged; the counter keeps trying once a second (so it counts on once the label
// holds a number again), and the rest of the game never notices beyond one event per failing run.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

namespace ff {

class Saniye : public Cloneable<Saniye> {
 public:
  // One counting step; a label that holds no decimal integer (or one whose next value has no room)
  // is left unchanged and the step fails with std::invalid_argument (std::out_of_range).
  void SayiArt();

 protected:
  void OnStart() override;
  // The timed step: a failure stays here, recorded once until a step succeeds again.
  bool CallMethod(std::string_view method) override;

 private:
  bool failing_ = false;
};

}  // namespace ff

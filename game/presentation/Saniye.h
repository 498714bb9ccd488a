// Turns a text label into a seconds counter: once a second it adds 1 to the number the label shows.
// The count lives only in the label's text.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

namespace ff {

class Saniye : public Cloneable<Saniye> {
 public:
  // One counting step; a label that holds no decimal integer is left unchanged and the step fails
  // with std::invalid_argument.
  void SayiArt();

 protected:
  void OnStart() override;
  bool CallMethod(std::string_view method) override;
};

}  // namespace ff

// The seconds counter's step, invoked by name once a second.
#include "game/presentation/Saniye.h"

#include <stdexcept>
#include <string>

#include "platform/core/Expect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace ff {

void Saniye::OnStart() { InvokeRepeating("SayiArt", 0.0f, 1.0f); }

void Saniye::SayiArt() {
  Text* label = gameObject().GetComponent<Text>();
  Expect(label != nullptr, "Saniye: the counter needs a text label on its object");
  std::size_t used = 0;
  const long long value = std::stoll(label->text, &used);
  if (used != label->text.size()) throw std::invalid_argument("Saniye: not a decimal integer: " + label->text);
  label->text = std::to_string(value + 1);
}

bool Saniye::CallMethod(std::string_view method) {
  if (method != "SayiArt") return false;
  SayiArt();
  return true;
}

}  // namespace ff

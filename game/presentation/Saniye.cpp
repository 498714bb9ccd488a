// The seconds counter's step, invoked by name once a second.
#include "game/presentation/Saniye.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "game/services/EventLog.h"
#include "platform/core/Engine.h"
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
  if (value == std::numeric_limits<long long>::max()) throw std::out_of_range("Saniye: no count after " + label->text);
  label->text = std::to_string(value + 1);
}

// A label is the scene author's text: a bad one must cost its own counter, not the game.
bool Saniye::CallMethod(std::string_view method) {
  if (method != "SayiArt") return false;
  try {
    SayiArt();
    failing_ = false;
  } catch (const std::logic_error& e) {  // std::invalid_argument and std::out_of_range
    if (!failing_) {
      engine().Service<EventLog>().Record("counter_failed",
                                          {{"object", gameObject().name()}, {"reason", std::string(e.what())}});
    }
    failing_ = true;
  }
  return true;
}

}  // namespace ff

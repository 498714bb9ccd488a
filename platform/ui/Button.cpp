// Click dispatch.
#include "platform/ui/Button.h"

namespace ff {

void Button::Click() {
  // A copy: listeners may change the list (or end the session that owns this button) while it runs.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& l : listeners) {
    if (l) l();
  }
}

}  // namespace ff

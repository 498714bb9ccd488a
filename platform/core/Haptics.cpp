// The vibration service and its range rule.
#include "platform/core/Haptics.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ff {

Haptics::Haptics() = default;
Haptics::~Haptics() = default;

Haptics& Haptics::Of(Engine& engine) { return engine.Service<Haptics>(); }

void Haptics::UseBackend(std::unique_ptr<HapticsBackend> backend) { backend_ = std::move(backend); }

void Haptics::Vibrate(std::initializer_list<int> pattern) {
  if (!backend_ || pattern.size() == 0) return;
  std::vector<int> kept;
  kept.reserve(pattern.size());
  for (int ms : pattern) kept.push_back(std::clamp(ms, 1, MaxMillis));
  backend_->Vibrate(kept);
  // Only the latest are kept: a long run must not grow without bound.
  if (sent_.size() >= 256) sent_.erase(sent_.begin(), sent_.begin() + 128);
  sent_.push_back(std::move(kept));
}

}  // namespace ff

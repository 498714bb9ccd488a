// Play-time bookkeeping for headless runs.
#include "platform/audio/NullMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ff {

namespace {
// Keeps voices in reusable slots and moves each through its clip by arithmetic alone. Start fills
// the first free slot and packs slot number and generation into an id; calls that take an id go
// through Resolve, which rejects one whose slot was freed or reused. Stop and Advance free a slot
// in the same way, by clearing live, releasing the clip and raising the generation, and these
// steps must stay together.
std::uint32_t IndexOf(Mixer::VoiceId id) { return static_cast<std::uint32_t>(id & 0xffffffffu); }
std::uint32_t GenerationOf(Mixer::VoiceId id) { return static_cast<std::uint32_t>(id >> 32); }
}  // namespace

Mixer::VoiceId NullMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (clip == nullptr || clip->frames() == 0) return 0;
  std::size_t index = 0;
  while (index < slots_.size() && slots_[index].live) ++index;
  if (index == slots_.size()) slots_.emplace_back();
  Slot& slot = slots_[index];
  slot.live = true;
  slot.voice = Voice{std::move(clip), settings, 0.0, nextStart_++};
  // Index 0 would make a null id, so slot i is index i + 1.
  return static_cast<VoiceId>(slot.generation) << 32 | static_cast<VoiceId>(index + 1);
}

NullMixer::Voice* NullMixer::Resolve(VoiceId id) {
  const std::uint32_t index = IndexOf(id);
  // Rejecting 0, the null id, also keeps the subtraction below from wrapping.
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& slot = slots_[index - 1];
  if (!slot.live || slot.generation != GenerationOf(id)) return nullptr;
  return &slot.voice;
}

const NullMixer::Voice* NullMixer::Find(VoiceId id) const { return const_cast<NullMixer*>(this)->Resolve(id); }

void NullMixer::Stop(VoiceId id) {
  if (Resolve(id) == nullptr) return;
  Slot& slot = slots_[IndexOf(id) - 1];
  slot.live = false;
  slot.voice.clip.reset();
  // An id issued for generation 1 now fails against generation 2, even once the slot is live
  // again.
  ++slot.generation;
}

bool NullMixer::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

void NullMixer::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Resolve(id)) v->settings.volume = volume;
}

void NullMixer::SetPitch(VoiceId id, float pitch) {
  if (Voice* v = Resolve(id)) v->settings.pitch = pitch;
}

void NullMixer::SetLoop(VoiceId id, bool loop) {
  if (Voice* v = Resolve(id)) v->settings.loop = loop;
}

void NullMixer::Advance(float realDelta) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.live) continue;
    Voice& v = slot.voice;
    // A pitch of 0 or below holds the voice where it is, as a device would.
    v.position += static_cast<double>(realDelta) * std::max(0.0f, v.settings.pitch);
    const double length = static_cast<double>(v.clip->frames()) / v.clip->sampleRate();
    if (v.position < length) continue;
    if (v.settings.loop) {
      // The overshoot carries into the next pass: a 2 s clip that reaches 2.25 s resumes at 0.25
      // s.
      v.position = std::fmod(v.position, length);
    } else {
      slot.live = false;
      v.clip.reset();
      ++slot.generation;
    }
  }
}

// The pointers lead into slots_, so a later Start that grows it invalidates them.
std::vector<const NullMixer::Voice*> NullMixer::Playing() const {
  std::vector<const Voice*> out;
  for (const Slot& s : slots_) {
    if (s.live) out.push_back(&s.voice);
  }
  // Slots are reused out of order, so age comes from the start number rather than the index.
  std::sort(out.begin(), out.end(), [](const Voice* a, const Voice* b) { return a->started < b->started; });
  return out;
}

}  // namespace ff

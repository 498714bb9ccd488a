// A checked cast from Component to one of the engine's component kinds, remembered per dynamic type.
// Contacts ask every component of the objects they reach whether it is a behaviour, and each
// collider for its body: as a dynamic_cast, each answer walked the class chain comparing type names,
// which made a field of pickups entering and leaving sensors a cost of every step. The answer for a
// dynamic type never changes, so it is looked up by that type's identity after the first time.
// SceneObject's GetComponent family answers through it, so every look-up in the game gains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"

namespace ff {

template <class T>
class ComponentCast {
 public:
  // Exactly o.GetComponent<T>(): the first component of the object that is a T and not destroyed.
  template <class Object>
  static T* In(const Object& o) {
    for (const auto& c : o.components()) {
      if (c->isDestroyed()) continue;
      if (T* t = Of(c.get())) return t;
    }
    return nullptr;
  }
  // Exactly dynamic_cast<T*>(c).
  static T* Of(Component* c) {
    if (c == nullptr) return nullptr;
    const std::type_info* type = &typeid(*c);
    // An open table keyed by the type's identity: one or two probes where a list would compare
    // against every kind met so far (the interface asks this of every component it lays out).
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (Room - 1);
    for (std::size_t probe = 0; probe < Room; ++probe, slot = (slot + 1) & (Room - 1)) {
      Known& k = known_[slot];
      if (k.type == type) return k.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
      if (k.type != nullptr) continue;
      T* t = dynamic_cast<T*>(c);
      // A game holds a few dozen component kinds; the table is kept at most three quarters full,
      // and past that the cast is simply not remembered.
      if (count_ < Room * 3 / 4) {
        k = Known{type, t != nullptr, t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0};
        ++count_;
      }
      return t;
    }
    return dynamic_cast<T*>(c);
  }

 private:
  static constexpr std::size_t Room = 128;  // a power of two
  struct Known {
    const std::type_info* type;
    bool is;
    std::ptrdiff_t offset;
  };
  static inline thread_local Known known_[Room];
  static inline thread_local std::size_t count_ = 0;
};

}  // namespace ff

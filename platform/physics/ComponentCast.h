// A checked cast from Component to one of the engine's component kinds, remembered per dynamic type.
// Contacts ask every component of the objects they reach whether it is a behaviour, and each
// collider for its body: as a dynamic_cast, each answer walked the class chain comparing type names,
// which made a field of pickups entering and leaving sensors a cost of every step. The answer for a
// dynamic type never changes, so it is looked up by that type's identity after the first time.
#pragma once

#include <cstddef>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace ff {

template <class T>
class ComponentCast {
 public:
  // Exactly o.GetComponent<T>(): the first component of the object that is a T and not destroyed.
  static T* In(const SceneObject& o) {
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
    for (int i = 0; i < count_; ++i) {
      if (known_[i].type == type) {
        return known_[i].is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + known_[i].offset) : nullptr;
      }
    }
    T* t = dynamic_cast<T*>(c);
    // A game holds a few dozen component kinds; past the room, the cast is simply not remembered.
    if (count_ < Room) {
      known_[count_++] = Known{type, t != nullptr,
                               t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0};
    }
    return t;
  }

 private:
  static constexpr int Room = 64;
  struct Known {
    const std::type_info* type;
    bool is;
    std::ptrdiff_t offset;
  };
  static inline thread_local Known known_[Room];
  static inline thread_local int count_ = 0;
};

}  // namespace ff

// Non-owning, generation-checked reference to a scene object or component. It reads as null once the
// object is destroyed, and once the engine that owned it is destroyed (it names its table by world id,
// never by pointer); using a null reference through -> or * stops the program with a message.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Expect.h"
#include "platform/core/Object.h"

namespace ff {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object != nullptr) {
      const Object* o = static_cast<const Object*>(object);
      if (o->Table() != nullptr) world_ = o->Table()->World();
      id_ = o->Id();
    }
  }
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {
    if (!other) {
      world_ = other.world_;
      id_ = other.id_;
    }
  }

  T* Get() const {
    Object* o = ObjectTable::Resolve(world_, id_);
    return o != nullptr ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const {
    T* p = Get();
    Expect(p != nullptr, "a null or destroyed reference was used");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  void Reset() { *this = Ref(); }
  ObjectId Id() const { return id_; }

  // Two references are equal when they name the same object (or were both taken of nothing).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return id_ == o.id_ && (id_.index == 0 || world_ == o.world_);
  }
  bool operator==(std::nullptr_t) const { return IsNull(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  template <class U>
  friend class Ref;
  WorldId world_{};
  ObjectId id_{};
};

}  // namespace ff

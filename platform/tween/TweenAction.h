// A completion or timeline action of a tween: a callable taking nothing and returning nothing, like
// std::function<void()>, but with room for 64 bytes of captures in place. Completion actions often
// capture a few references and a position (an icon that flies on to its counter, then removes
// itself), more than std::function keeps without going to the heap; a tween is made and completed in
// the middle of play, so its action should cost no allocation. Larger callables still work, on the
// heap.
//
// Any callable that fits is kept in place, also one whose move may throw in principle: a position
// (Vec3) is such a capture here, because the vector types are built with user-written copies, and
// refusing those would send every action that remembers a position to the heap. Moving an action is
// therefore not noexcept; it gives the strong guarantee instead: when the callable's move throws, the
// source keeps its callable and the destination stays empty.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace ff {

class TweenAction {
 public:
  static constexpr std::size_t Capacity = 64;

  TweenAction() = default;
  TweenAction(std::nullptr_t) {}
  template <class F, class Fn = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<Fn, TweenAction> && std::is_invocable_v<Fn&>>>
  TweenAction(F&& f) {
    // An empty std::function or a null function pointer gives an empty action, as std::function does.
    if constexpr (std::is_pointer_v<Fn> || IsStdFunction<Fn>::value) {
      if (!f) return;
    }
    if constexpr (StoredInPlace<Fn>()) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
      ops_ = &InPlaceOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
      ops_ = &HeapOps<Fn>;
    }
  }

  TweenAction(const TweenAction& other) {
    if (other.ops_ != nullptr) {
      other.ops_->copy(other.storage_, storage_);
      ops_ = other.ops_;
    }
  }
  TweenAction(TweenAction&& other) { TakeFrom(other); }
  TweenAction& operator=(const TweenAction& other) {
    if (this != &other) {
      TweenAction copy(other);
      Reset();
      TakeFrom(copy);
    }
    return *this;
  }
  TweenAction& operator=(TweenAction&& other) {
    if (this != &other) {
      // On a throwing move this is left empty and `other` keeps its callable.
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  ~TweenAction() { Reset(); }

  // Whether a callable of type Fn is kept inside the action rather than on the heap.
  template <class Fn>
  static constexpr bool StoredInPlace() {
    return sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t);
  }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()() {
    if (ops_ == nullptr) throw std::bad_function_call();
    ops_->call(storage_);
  }

 private:
  struct Ops {
    void (*call)(void* self);
    void (*copy)(const void* from, void* to);
    void (*move)(void* from, void* to);  // leaves `from` destroyed; on a throw, `from` as it was
    void (*destroy)(void* self) noexcept;
  };

  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class Sig>
  struct IsStdFunction<std::function<Sig>> : std::true_type {};

  template <class Fn>
  static inline const Ops InPlaceOps{
      [](void* self) { (*static_cast<Fn*>(self))(); },
      [](const void* from, void* to) { ::new (to) Fn(*static_cast<const Fn*>(from)); },
      [](void* from, void* to) {
        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* self) noexcept { static_cast<Fn*>(self)->~Fn(); },
  };
  template <class Fn>
  static inline const Ops HeapOps{
      [](void* self) { (**static_cast<Fn**>(self))(); },
      [](const void* from, void* to) { *static_cast<Fn**>(to) = new Fn(**static_cast<Fn* const*>(from)); },
      [](void* from, void* to) { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
      [](void* self) noexcept { delete *static_cast<Fn**>(self); },
  };

  void TakeFrom(TweenAction& other) {
    if (other.ops_ == nullptr) return;
    other.ops_->move(other.storage_, storage_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }
  void Reset() noexcept {
    if (ops_ == nullptr) return;
    const Ops* ops = ops_;
    ops_ = nullptr;
    ops->destroy(storage_);
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace ff

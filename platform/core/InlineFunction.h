// A callable held in place: what std::function does, with room for captures of up to `Room` bytes
// inside the object itself. A delayed action typically captures a few references and a number or
// two, more than std::function's own room (two pointers), so each one scheduled during play went to
// the heap; held here, scheduling one allocates nothing. A callable too large for the room, or one
// whose move may throw, is kept on the heap as std::function would keep it.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace ff {

template <class Signature, std::size_t Room = 64>
class InlineFunction;

template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: converts like std::function's
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: converts like std::function's
    static_assert(std::is_copy_constructible_v<D>, "a callable held like std::function's must be copyable");
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (f == nullptr) return;
    }
    if constexpr (Fits<D>()) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &InlineOps<D>::table;
    } else {
      SetHeap(new D(std::forward<F>(f)));
      ops_ = &HeapOps<D>::table;
    }
  }
  InlineFunction(const InlineFunction& o) {
    if (o.ops_ != nullptr) o.ops_->copy(o, *this);
  }
  InlineFunction(InlineFunction&& o) noexcept {
    if (o.ops_ != nullptr) o.ops_->move(o, *this);
  }
  InlineFunction& operator=(const InlineFunction& o) {
    if (this != &o) {
      InlineFunction copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      if (o.ops_ != nullptr) o.ops_->move(o, *this);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction& operator=(F&& f) {
    InlineFunction made(std::forward<F>(f));
    *this = std::move(made);
    return *this;
  }
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return f.ops_ == nullptr; }

  // Calling an empty one throws, as std::function does.
  R operator()(Args... args) const {
    if (ops_ == nullptr) throw std::bad_function_call();
    return ops_->call(const_cast<InlineFunction&>(*this), std::forward<Args>(args)...);
  }

  // Whether a callable of type F is held in place (no allocation), for tests and static checks.
  template <class F>
  static constexpr bool HeldInPlace() {
    return Fits<std::decay_t<F>>();
  }

 private:
  struct Ops {
    R (*call)(InlineFunction&, Args&&...);
    void (*copy)(const InlineFunction&, InlineFunction&);
    void (*move)(InlineFunction&, InlineFunction&) noexcept;
    void (*destroy)(InlineFunction&) noexcept;
  };
  template <class D>
  static constexpr bool Fits() {
    return sizeof(D) <= Room && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  }
  template <class D>
  struct InlineOps {
    static D& Of(InlineFunction& f) { return *std::launder(reinterpret_cast<D*>(f.buffer_)); }
    static const D& Of(const InlineFunction& f) { return *std::launder(reinterpret_cast<const D*>(f.buffer_)); }
    static R Call(InlineFunction& f, Args&&... args) { return std::invoke(Of(f), std::forward<Args>(args)...); }
    static void Copy(const InlineFunction& from, InlineFunction& to) {
      ::new (static_cast<void*>(to.buffer_)) D(Of(from));
      to.ops_ = &table;
    }
    static void Move(InlineFunction& from, InlineFunction& to) noexcept {
      ::new (static_cast<void*>(to.buffer_)) D(std::move(Of(from)));
      to.ops_ = &table;
      Destroy(from);
    }
    static void Destroy(InlineFunction& f) noexcept {
      Of(f).~D();
      f.ops_ = nullptr;
    }
    static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
  };
  template <class D>
  struct HeapOps {
    static D& Of(const InlineFunction& f) { return *static_cast<D*>(f.HeapSlot()); }
    static R Call(InlineFunction& f, Args&&... args) { return std::invoke(Of(f), std::forward<Args>(args)...); }
    static void Copy(const InlineFunction& from, InlineFunction& to) {
      to.SetHeap(new D(Of(from)));
      to.ops_ = &table;
    }
    static void Move(InlineFunction& from, InlineFunction& to) noexcept {
      to.SetHeap(from.HeapSlot());
      to.ops_ = &table;
      from.ops_ = nullptr;
    }
    static void Destroy(InlineFunction& f) noexcept {
      delete static_cast<D*>(f.HeapSlot());
      f.ops_ = nullptr;
    }
    static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
  };

  void Reset() noexcept {
    if (ops_ != nullptr) ops_->destroy(*this);
  }
  // A callable kept on the heap: its address is what the room holds.
  void SetHeap(void* p) noexcept { ::new (static_cast<void*>(buffer_)) (void*)(p); }
  void* HeapSlot() const { return *std::launder(reinterpret_cast<void* const*>(buffer_)); }

  alignas(std::max_align_t) unsigned char buffer_[Room < sizeof(void*) ? sizeof(void*) : Room];
  const Ops* ops_ = nullptr;
};

}  // namespace ff

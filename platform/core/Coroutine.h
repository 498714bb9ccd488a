// The one shim for coroutines: g++ has <coroutine>, the web toolchain's libc++ only the experimental one.
#pragma once

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace ff::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ff::coro
#else
#include <experimental/coroutine>
namespace ff::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ff::coro
#endif

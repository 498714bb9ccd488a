// Always-on checks for programming errors: a broken invariant stops the program with a message and
// the file and line of the check, in every build, instead of running on into undefined behaviour.
#pragma once

namespace ff {

[[noreturn]] void Fail(const char* message, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The default arguments are taken where Expect is called (both compilers we build with evaluate
// __builtin_FILE and __builtin_LINE at the call site), so every existing call reports its own place.
inline void Expect(bool condition, const char* message, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE()) {
  if (!condition) Fail(message, file, line);
}

}  // namespace ff

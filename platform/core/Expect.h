// Always-on checks for programming errors: a broken invariant stops the program with a message,
// in every build, instead of running on into undefined behaviour.
#pragma once

namespace ff {

[[noreturn]] void Fail(const char* message);

inline void Expect(bool condition, const char* message) {
  if (!condition) Fail(message);
}

}  // namespace ff

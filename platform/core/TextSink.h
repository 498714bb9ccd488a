// Where the engine's and the game's warnings go: standard error in a run, a string in a test. Our
// own small writer rather than std::ostream, so that the web build does not carry the standard
// streams and their locales (a tenth of its code) for a few lines of text.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace ff {

class TextSink {
 public:
  virtual ~TextSink() = default;

  virtual void Write(std::string_view text) = 0;

  TextSink& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  TextSink& operator<<(const char* text) { return *this << std::string_view(text); }
  TextSink& operator<<(const std::string& text) { return *this << std::string_view(text); }
  TextSink& operator<<(char c) { return *this << std::string_view(&c, 1); }
  // Integers in decimal; bool and char are not numbers here.
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                                      int> = 0>
  TextSink& operator<<(T n) {
    return *this << std::string_view(std::to_string(n));
  }

  // The process's standard error, written through at once (each line reaches a browser's console
  // as it ends).
  static TextSink& StandardError();
};

}  // namespace ff

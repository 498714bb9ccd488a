// Whole numbers as counter labels show them: plain digits, or digits grouped in threes with a ","
// separator (1,234,567), and the rounding a counter uses between two integers.
#pragma once

#include <string>

namespace ff {

class NumberText {
 public:
  static std::string Format(long long value, bool thousandsSeparator);
  // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), so a count-up
  // spends equal time on every step instead of leaning towards the upper one.
  static long long RoundHalfEven(double value);
};

}  // namespace ff

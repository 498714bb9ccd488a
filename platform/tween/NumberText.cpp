// Counter label text and half-to-even rounding.
#include "platform/tween/NumberText.h"

#include <cmath>
#include <cstdint>

namespace ff {

// Turns integers into label text and rounds fractions to integers. Format fills its buffer from
// the right, lowest digit first, and puts a comma in before every fourth, seventh and later digit,
// so 1234567 gives 1,234,567; the loop body runs once even for zero, which gives "0".
std::string NumberText::Format(long long value, bool thousandsSeparator) {
  // Work on the magnitude as unsigned so the most negative value does not overflow.
  const bool negative = value < 0;
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char buffer[40];
  int pos = static_cast<int>(sizeof buffer);
  int digits = 0;
  do {
    if (thousandsSeparator && digits > 0 && digits % 3 == 0) buffer[--pos] = ',';
    buffer[--pos] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (negative) buffer[--pos] = '-';
  return std::string(buffer + pos, buffer + sizeof buffer);
}

long long NumberText::RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double Limit = 9.2e18;
  // Clamping before the cast matters: converting an out-of-range double to an integer is
  // undefined.
  if (value >= Limit) return INT64_MAX;
  if (value <= -Limit) return INT64_MIN;
  const double lower = std::floor(value);
  const double diff = value - lower;
  auto result = static_cast<long long>(lower);
  // For -2.5, lower is -3 and diff 0.5; -3 is odd, so the result steps up to -2.
  if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0))) ++result;
  return result;
}

}  // namespace ff

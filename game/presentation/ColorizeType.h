// How a level mood derives one colour of its palette from the main colour.
#pragma once

namespace ff {

enum class ColorizeType : int {
  Shade = 0,          // darker: value divided
  Complementary = 1,  // kept for content written against the full list; the mood derives none
  Saturation = 2,     // paler: saturation divided
  FogConvert = 3,     // paler and brighter, for the haze
};

}  // namespace ff

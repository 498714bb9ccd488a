// Counter text: number formatting, half-to-even rounding, and the counter tween on a text setter.
#include <climits>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/tween/NumberText.h"

namespace ff::test {
namespace {

TEST(NumberTextFormat, WritesPlainOrCommaGroupedDigits) {
  struct Case {
    long long value;
    bool separators;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, true, "0"},           {999, true, "999"},         {1000, true, "1,000"},
      {1000, false, "1000"},    {105, false, "105"},        {1234567, true, "1,234,567"},
      {100000, true, "100,000"}, {-1234, true, "-1,234"},   {-5, false, "-5"},
      {LLONG_MIN, true, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::Format(c.value, c.separators), c.text) << c.value;
}

TEST(NumberTextRounding, HalvesGoToTheEvenNeighbour) {
  const std::vector<std::pair<double, long long>> cases = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {7.0, 7},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NumberText::RoundHalfEven(in), out) << in;
}

TEST_F(TweenTest, CounterShowsRoundedWholeNumbersAndStartsWritingAfterItsDelay) {
  std::string text = "old";
  Tween count = Tweens::Counter(nullptr, [&](const std::string& s) { text = s; }, 0, 10, 1.0f, false)
                    .SetEase(Ease::Linear)
                    .SetDelay(0.5f);
  Quarters(1);
  EXPECT_EQ(text, "old");
  // Quarter steps from 0 to 10 pass 2.5 and 7.5, which round to the even 2 and 8.
  const std::vector<std::string> expected = {"0", "2", "5", "8", "10"};
  for (const std::string& e : expected) {
    Quarters(1);
    EXPECT_EQ(text, e);
  }
  EXPECT_FALSE(count.IsActive());

  Tween earned = Tweens::Counter(nullptr, [&](const std::string& s) { text = s; }, 0, 105000, 0.75f, true);
  Quarters(1);
  earned.Complete();  // a count-up cut short shows its end value
  EXPECT_EQ(text, "105,000");
}

}  // namespace
}  // namespace ff::test

// The game binary's options: good command lines parse, bad ones name what was wrong.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace ff::app {
namespace {

// Feeds argument lists straight to ParseCommandLine and checks the parsed options for good lines
// and the exact error text for bad ones.
TEST(CommandLineTest, GoodOptionsParse) {
  const ParseResult r = ParseCommandLine({"--headless", "--autoplay", "--rewarded", "--levels", "3", "--seconds",
                                          "12.5", "--seed", "18446744073709551615", "--data-dir", "/tmp/x",
                                          "--events", "e.jsonl", "--input", "in.json", "--ignore-chasers"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_TRUE(r.options.rewarded);
  EXPECT_EQ(r.options.levels, 3);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 12.5);
  // The largest unsigned 64-bit value, which a parse through a signed or floating-point type would
  // not keep exactly.
  EXPECT_EQ(r.options.seed, 18446744073709551615ull);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.eventsFile, "e.jsonl");
  EXPECT_EQ(r.options.inputFile, "in.json");
  EXPECT_TRUE(r.options.ignoreChasers);
  // Without its flag the option stays off, so the true above comes from the argument and not from
  // a default.
  EXPECT_FALSE(ParseCommandLine({"--autoplay"}).options.ignoreChasers);
  EXPECT_TRUE(ParseCommandLine({}).ok());
}

// Each row holds one faulty command line and its full message, so rewording an error in the parser
// means changing it here too. The rows cover trailing characters ('2x'), 'nan', which passes as a
// number in many parsers, a seed beyond the 64-bit range, and --screenshot and --at, which are
// each refused without the other.
TEST(CommandLineTest, BadOptionsNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--fly"}, "unknown option '--fly' (see --help)"},
      {{"--levels"}, "option --levels needs a value"},
      {{"--levels", "0"}, "option --levels needs a whole number of at least 1, not '0'"},
      {{"--levels", "2x"}, "option --levels needs a whole number of at least 1, not '2x'"},
      {{"--seconds", "-1"}, "option --seconds needs a number of seconds (0 or more), not '-1'"},
      {{"--seconds", "nan"}, "option --seconds needs a number of seconds (0 or more), not 'nan'"},
      {{"--seed", "-5"}, "option --seed needs a whole number of 0 or more, not '-5'"},
      {{"--seed", "99999999999999999999"}, "option --seed needs a whole number of 0 or more, not '99999999999999999999'"},
      {{"--screenshot", "a.png"}, "option --screenshot needs --at T"},
      {{"--at", "3"}, "option --at needs --screenshot FILE"},
  };
  for (const Case& c : cases) {
    const ParseResult r = ParseCommandLine(c.args);
    // EXPECT lets the remaining rows run after a mismatch. The printed option can stand for
    // several rows, so the compared texts tell which one failed.
    EXPECT_EQ(r.error, c.message) << c.args[0];
  }
}

}  // namespace
}  // namespace ff::app

// Option parsing for the game binary: every value is checked, and a bad one is named in the error.
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ff::app {

namespace {

// Accepts the text only when strtoll consumes it to the terminating zero and the value lies within
// lo and hi, both included: "12" passes, while "12x" fails because end stops at the x. The
// caller's out is written on success alone, as in the two parsers below.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but never clears it, so a value left by an earlier call
  // would make a good number fail.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The first character is checked because strtoull takes a minus sign and wraps the result: "-1"
// would come back as 18446744073709551615. The upper limit is the type's own, reported through
// errno.
bool ParseUnsigned(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

// Serves --fps and --jitter as well as the times, so callers add their own tighter range to the 0
// to 1e7 kept here. strtod reads "nan" and "inf" as valid numbers; isfinite is needed because a
// NaN compares false with both bounds and would slip past them.
bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(v) || v < 0.0 || v > 1e7) return false;
  out = v;
  return true;
}

}  // namespace

// The defaults quoted in this text are typed by hand, so a changed initialiser in Options (fps 60,
// seed 0) has to be changed here too.
std::string UsageText() {
  return "Usage: featherfall [options]\n"
         "\n"
         "Options:\n"
         "  --headless            no window and no sound device; a fixed clock (--fps), as fast as it can\n"
         "  --autoplay            the autopilot plays (with --input: once the script is spent)\n"
         "  --ignore-chasers      the autopilot runs on as if there were no chasers (their tables)\n"
         "  --autoplay=person     a person-like player plays instead: it sees only the screen, reacts\n"
         "                        after about 0.2 s, aims imperfectly and lifts its finger between drags\n"
         "  --fps N               the headless frame rate (default 60)\n"
         "  --jitter F            headless frames last 1/N s times 1 +- up to F (0 to 0.9, seeded)\n"
         "  --rewarded            the autopilot presses the success screen's rewarded button\n"
         "  --levels N            stop after N finished sessions\n"
         "  --start-level N       set the player record's level to N before playing (layout tables)\n"
         "  --seconds S           stop after S seconds of game time\n"
         "  --seed N              seed the random generator (default 0)\n"
         "  --data-dir DIR        where the player record and the analytics log live\n"
         "  --events FILE         write the game's events as JSON lines\n"
         "  --input FILE          replay scripted pointer and key input\n"
         "  --record-input FILE   write the input that was fed (scripted or autopilot) as an --input file\n"
         "  --screenshot FILE     render the frame at --at T to a PNG and exit\n"
         "  --at T                game time of the screenshot, in seconds\n"
         "  --resources DIR       read the game's resources from DIR\n"
         "  --help                show this text\n"
         "  --version             show the version\n";
}

// The first element is already read as an option, so the caller must leave out the program name.
// The first bad argument ends the parse with the options before it already stored, so check ok()
// before using them. When a value option is repeated, the last one wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: "--events --headless" names a file
    // "--headless". Advancing i here makes the loop step over the value, while a still refers to
    // the option's own name for the messages.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay" || a == "--autoplay=autopilot") {
      o.autoplay = true;
    } else if (a == "--ignore-chasers") {
      o.ignoreChasers = true;
    } else if (a == "--autoplay=person") {
      o.autoplay = true;
      // Set together with autoplay, so code that tests only autoplay still sees a computer player.
      // A later plain --autoplay does not clear it.
      o.autoplayPerson = true;
    } else if (a == "--fps" || a == "--jitter") {
      double x = 0.0;
      if (!value(v)) return r;
      const bool fps = a == "--fps";
      // Negative numbers are already refused by ParseSeconds, so jitter needs only its upper
      // bound. The text "0.5" is a good jitter but too low a frame rate.
      if (!ParseSeconds(v, x) || (fps ? (x < 1.0 || x > 1000.0) : x > 0.9)) {
        r.error = fps ? "option --fps needs a frame rate from 1 to 1000, not '" + v + "'"
                      : "option --jitter needs a share from 0 to 0.9, not '" + v + "'";
        return r;
      }
      (fps ? o.fps : o.jitter) = x;
    } else if (a == "--rewarded") {
      o.rewarded = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--levels") {
      long long n = 0;
      if (!value(v)) return r;
      // The upper bound of 1000000000 fits a 32-bit int (at most 2147483647), so the cast below
      // loses nothing.
      if (!ParseInt(v, 1, 1000000000, n)) {
        r.error = "option --levels needs a whole number of at least 1, not '" + v + "'";
        return r;
      }
      o.levels = static_cast<int>(n);
    } else if (a == "--start-level") {
      long long n = 0;
      if (!value(v)) return r;
      if (!ParseInt(v, 1, 1000000000, n)) {
        r.error = "option --start-level needs a whole number of at least 1, not '" + v + "'";
        return r;
      }
      o.startLevel = static_cast<int>(n);
    } else if (a == "--seconds" || a == "--at") {
      double s = 0.0;
      if (!value(v)) return r;
      if (!ParseSeconds(v, s)) {
        r.error = "option " + a + " needs a number of seconds (0 or more), not '" + v + "'";
        return r;
      }
      (a == "--seconds" ? o.seconds : o.screenshotAt) = s;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      if (!ParseUnsigned(v, o.seed)) {
        r.error = "option --seed needs a whole number of 0 or more, not '" + v + "'";
        return r;
      }
      // Tells an explicit "--seed 0" from the default, which is also 0.
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--events") {
      if (!value(o.eventsFile)) return r;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return r;
    } else if (a == "--record-input") {
      if (!value(o.recordInputFile)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return r;
    } else if (a == "--resources") {
      if (!value(o.resourcesDir)) return r;
    } else {
      r.error = "unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  // Checked after the loop so that --screenshot and --at may come in either order. The optional is
  // tested for presence, not value, so "--at 0" counts as given.
  if (!o.screenshotFile.empty() && !o.screenshotAt) {
    r.error = "option --screenshot needs --at T";
  } else if (o.screenshotAt && o.screenshotFile.empty()) {
    r.error = "option --at needs --screenshot FILE";
  }
  return r;
}

}  // namespace ff::app

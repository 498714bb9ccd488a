// The game binary's options. Parsing never exits: it returns the options or a message that names
// the bad argument, and the caller decides the exit code (2 for a usage error).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff::app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  bool ignoreChasers = false;  // the autopilot neither steers around chasers nor aims for bumpers
  bool autoplayPerson = false;  // --autoplay=person: the person-like player instead of the autopilot
  double fps = 60.0;            // the headless display's frame rate
  double jitter = 0.0;          // each headless frame lasts 1/fps times 1 +- up to this share (seeded)
  bool rewarded = false;  // the autopilot takes the success screen's rewarded button
  bool help = false;
  bool version = false;
  std::optional<int> levels;
  std::optional<int> startLevel;  // the level the player record is set to before the scene loads
  std::optional<double> seconds;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string eventsFile;
  std::string inputFile;
  std::string recordInputFile;  // where the fed pointer and key input is written as an --input script
  std::string screenshotFile;
  std::optional<double> screenshotAt;
  std::string resourcesDir;  // overrides the resources folder (tests, installed layouts)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace ff::app

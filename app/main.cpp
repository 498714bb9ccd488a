// Entry point of the game binary: parse the command line, then hand over to a front-end.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopRuntime.h"
#include "app/HeadlessRuntime.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const ff::app::ParseResult parsed = ff::app::ParseCommandLine(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "featherfall: %s\n", parsed.error.c_str());
    return 2;
  }
  const ff::app::Options& o = parsed.options;
  if (o.help) {
    std::fputs(ff::app::UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("featherfall %s\n", ff::app::Version());
    return 0;
  }
  if (!o.screenshotFile.empty()) return ff::app::RunScreenshot(o);
  // The desktop front-end falls back to a headless autopilot run where no display exists.
  if (!o.headless) return ff::app::RunDesktop(o);
  return ff::app::RunHeadless(o);
}

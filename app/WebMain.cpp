// Entry point of the web build: the page passes its URL parameters as command-line arguments
// (?autoplay=1 as --autoplay, ?seed=N as --seed N), so both front-ends read one set of options.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WebRuntime.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const ff::app::ParseResult parsed = ff::app::ParseCommandLine(args);
  if (!parsed.ok()) {
    ff::app::ReportWebFailure(parsed.error);
    return 2;
  }
  return ff::app::RunWeb(parsed.options);
}

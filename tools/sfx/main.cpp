// The sound clip generator: `ff_sfx <dir>` writes the game's clips as <dir>/<Name>.wav.
#include <cstdio>
#include <exception>

#include "tools/sfx/SoundSet.h"

int main(int argc, char** argv) {
  using ff::sfx::SoundSet;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output dir>\n", argv[0]);
    return 2;
  }
  try {
    const std::size_t total = SoundSet::WriteAll(argv[1]);
    std::printf("ff_sfx: %zu clips, %zu bytes\n", SoundSet::Count(), total);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ff_sfx: %s\n", e.what());
    return 1;
  }
  return 0;
}

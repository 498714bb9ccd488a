// The sprite generator: `ff_spritegen <dir>` draws the interface's images as <dir>/<name>.png.
#include <cstdio>
#include <string>

#include "tools/sprites/SpriteSet.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ff_spritegen <output dir>\n");
    return 2;
  }
  const std::string failed = ff::sprites::SpriteSet::WriteAll(argv[1]);
  if (!failed.empty()) {
    std::fprintf(stderr, "ff_spritegen: cannot write %s\n", failed.c_str());
    return 1;
  }
  return 0;
}

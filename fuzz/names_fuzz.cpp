// Fuzz target for the names resource: the bytes become the names text in a private resource root and
// the generator reads it the way the game does, then draws names for a full field of bots and more
// than the text holds, so the numbered fallback runs too.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/opponents/NameGenerator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"

namespace {

struct NamesFuzzState {
  ff::Engine engine{ff::Engine::Settings{1}};
  std::string root;
  std::string file;
};

NamesFuzzState& State() {
  static NamesFuzzState* state = [] {
    auto* s = new NamesFuzzState();
    // One file write per input: on a disk shared with builds that costs milliseconds, in memory
    // nothing.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string dir = (base / "ff_names_fuzz_XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    s->root = dir;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(State().root, ignored);
    });
    std::filesystem::create_directories(dir + "/Util");
    s->file = dir + "/" + ff::NameGenerator::NamesPath + ".txt";
    s->engine.Service<ff::Resources>().SetRoots({s->root});
    return s;
  }();
  return *state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NamesFuzzState& s = State();
  {
    std::ofstream out(s.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  ff::NameGenerator generator(s.engine);
  // A level never asks for more than a few dozen; the cap keeps a text of thousands of empty lines from
  // timing out on a count no game makes.
  const int more = static_cast<int>(std::min<std::size_t>(generator.names().size(), 100)) + 3;
  for (int count : {1, 7, more}) {
    const auto names = generator.GetRandomEnemyNames(count);
    if (names.size() != static_cast<std::size_t>(count)) std::abort();
  }
  return 0;
}

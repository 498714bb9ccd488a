// Names for the racing bots: distinct entries of the names resource, drawn at random, with a random
// letter case. One generator per engine, made on first use, so a fresh engine starts a fresh one.
#pragma once

#include <string>
#include <vector>

namespace ff {

class Engine;

class NameGenerator {
 public:
  static constexpr const char* NamesPath = "Util/EnemyNames";

  // Reads the names resource and releases it again; a missing one is the file-not-found error.
  explicit NameGenerator(Engine& engine);
  NameGenerator(const NameGenerator&) = delete;
  NameGenerator& operator=(const NameGenerator&) = delete;

  // The current engine's generator.
  static NameGenerator& Instance();

  // `count` names, no two drawn from the same text, formatted and without spaces. Once every distinct
  // entry is used, entries come back with a number appended ("Ann2"); with no entries at all the
  // names are "Player1", "Player2", ...
  std::vector<std::string> GetRandomEnemyNames(int count);
  // `name` in alternating case (1 in 10), upper case (1 in 10), unchanged (4 in 10) or lower case.
  std::string FormatEnemyName(const std::string& name);

  // The entries of the resource in file order, empty ones included.
  const std::vector<std::string>& names() const { return names_; }

 private:
  Engine* engine_;
  std::vector<std::string> names_;
  std::size_t distinct_ = 0;
};

}  // namespace ff

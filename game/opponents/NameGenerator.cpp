// Name drawing. The draw for a plain entry repeats until it hits an unused text, which is bounded only
// while unused distinct texts remain; past that point numbered names take over.
#include "game/opponents/NameGenerator.h"

#include <cctype>
#include <unordered_set>

#include "game/services/ResourceLoader.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Engine.h"

namespace ff {

NameGenerator::NameGenerator(Engine& engine) : engine_(&engine) {
  Resources& resources = engine.Service<Resources>();
  const std::shared_ptr<const TextAsset> text = resources.Load<TextAsset>(NamesPath);
  if (text == nullptr) throw FileNotFoundError(std::string(NamesPath) + ResourceLoader::NotFoundText);
  // Every piece between line feeds is an entry, empty ones too; an empty file has no entries at all.
  const std::string& t = text->text();
  if (!t.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = t.find('\n', start);
      if (end == std::string::npos) {
        names_.push_back(t.substr(start));
        break;
      }
      names_.push_back(t.substr(start, end - start));
      start = end + 1;
    }
  }
  resources.Release<TextAsset>(NamesPath);
  distinct_ = std::unordered_set<std::string>(names_.begin(), names_.end()).size();
}

NameGenerator& NameGenerator::Instance() { return Engine::Current().Service<NameGenerator>(); }

std::vector<std::string> NameGenerator::GetRandomEnemyNames(int count) {
  std::vector<std::string> result;
  if (count <= 0) return result;
  result.reserve(static_cast<std::size_t>(count));
  Random& random = engine_->random();
  const int entries = static_cast<int>(names_.size());
  std::unordered_set<std::string> used;
  std::size_t plainUsed = 0;
  for (int i = 0; i < count; ++i) {
    std::string pick;
    if (plainUsed < distinct_) {
      do {
        pick = names_[static_cast<std::size_t>(random.Range(0, entries))];
      } while (used.count(pick) != 0);
      ++plainUsed;
    } else {
      // Every plain text is taken, so a numbered one cannot shadow a later plain draw.
      const std::string base = entries > 0 ? names_[static_cast<std::size_t>(random.Range(0, entries))] : "Player";
      for (int n = entries > 0 ? 2 : 1;; ++n) {
        pick = base + std::to_string(n);
        if (used.count(pick) == 0) break;
      }
    }
    used.insert(pick);
    result.push_back(std::move(pick));
  }
  for (std::string& name : result) {
    std::string formatted = FormatEnemyName(name);
    name.clear();
    for (char c : formatted) {
      if (c != ' ') name += c;
    }
  }
  return result;
}

std::string NameGenerator::FormatEnemyName(const std::string& name) {
  const int k = engine_->random().Range(0, 10);
  std::string out = name;
  auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  if (k == 0) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i % 2 == 0 ? upper(out[i]) : lower(out[i]);
  } else if (k == 1) {
    for (char& c : out) c = upper(c);
  } else if (k >= 6) {
    for (char& c : out) c = lower(c);
  }
  return out;
}

}  // namespace ff

// Resource lookup, the cache and the built-in kinds (text, template, scene).
#include "platform/assets/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/PrefabFormat.h"
#include "platform/assets/SceneAsset.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/FileBytes.h"

namespace ff {

// Finds resource files under the roots, decodes them by kind and caches the results. A load goes
// through LoadErased, which checks the cache, locates and reads the file, then runs the decoder
// registered for the type. Decoders may load further resources, so loading_ acts as a stack of the
// keys in progress and exposes cycles. A missing file gives null there; LoadRequired turns that
// into the error thrown here.
void Resources::ThrowNotFound(std::string_view path, std::string_view what) {
  throw FileNotFoundError(std::string(path) + ": " + std::string(what) + " was not found in the resources");
}

namespace {
void AddRootFromEnv(std::vector<std::string>& roots, const char* name) {
  const char* v = std::getenv(name);
  if (v != nullptr && *v != '\0') roots.emplace_back(v);
}

}  // namespace

Resources::Resources(Engine& engine) : engine_(&engine) {
  // Order matters: Locate takes the first root that has the file, so a generated one wins over its
  // namesake.
  AddRootFromEnv(roots_, "FF_GENERATED_RESOURCES");
  AddRootFromEnv(roots_, "FF_RESOURCES");
  RegisterType<TextAsset>(".txt", [](const ResourceFile& f) { return std::make_shared<const TextAsset>(f.bytes); });
  RegisterType<Prefab>(".prefab.json", [](const ResourceFile& f) {
    return std::make_shared<const Prefab>(PrefabFormat::ParseTemplate(f));
  });
  RegisterType<SceneAsset>(".scene.json", [](const ResourceFile& f) {
    return std::make_shared<const SceneAsset>(PrefabFormat::ParseScene(f));
  });
}

void Resources::SetRoots(std::vector<std::string> roots) {
  roots_ = std::move(roots);
  // What a path means depends on the roots, so nothing cached under the old ones stays valid.
  cache_.clear();
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  // "C:foo" style drive paths are absolute on some platforms.
  if (path.find(':') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Compares whole segments, so "a/.." is refused while "a/..b" passes. The bound includes
  // path.size() so that an empty last segment, as in "a/", ends the loop normally.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Resources::Locate(std::string_view path, std::string_view extension) const {
  if (!IsSafePath(path)) return {};
  std::error_code ec;
  for (const std::string& root : roots_) {
    std::string full = root;
    if (!full.empty() && full.back() != '/') full += '/';
    full.append(path).append(extension);
    // With ec a file system error counts as no file here and the search goes on, instead of
    // throwing.
    if (std::filesystem::is_regular_file(full, ec)) return full;
  }
  return {};
}

std::shared_ptr<const void> Resources::LoadErased(std::type_index type, std::string_view path) {
  const auto kind = kinds_.find(type);
  Expect(kind != kinds_.end(), "Resources::Load: no decoder is registered for this kind");
  Key key(type, path);
  if (const auto hit = cache_.find(key); hit != cache_.end()) return hit->second;
  Expect(!IsLoadingKey(key), "Resources::Load: a resource asked for itself while it was decoded");

  ResourceFile file;
  file.fullPath = Locate(path, kind->second.extension);
  // A miss is not cached, so a file that appears later is found by the next Load.
  if (file.fullPath.empty()) return nullptr;
  file.path = std::string(path);
  file.file = file.path + kind->second.extension;
  file.resources = this;
  if (!FileBytes::Read(file.fullPath, file.bytes)) return nullptr;

  // Must be popped on both ways out. A key left behind by a throwing decoder would make the next
  // Load of that path look like a cycle.
  loading_.push_back(key);
  std::shared_ptr<const void> value;
  try {
    value = kind->second.decode(file);
  } catch (...) {
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  if (value != nullptr) cache_.emplace(std::move(key), value);
  return value;
}

bool Resources::IsLoadingKey(const Key& key) const {
  for (const Key& l : loading_) {
    if (l == key) return true;
  }
  return false;
}

}  // namespace ff

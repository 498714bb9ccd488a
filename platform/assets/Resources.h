// Engine service: the game's resources by path (without extension) and kind. Each kind is a C++ type
// with a file extension and a decoder; modules register their own kinds (sound clips, materials,
// sprites). Roots are searched in order, so generated files can shadow hand-written ones. Loaded
// resources are shared and cached until released or until the roots change.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/assets/ResourceFile.h"
#include "platform/core/Expect.h"

namespace ff {

class Engine;

class Resources {
 public:
  template <class T>
  using Decoder = std::function<std::shared_ptr<const T>(const ResourceFile&)>;

  // Roots default to $FF_GENERATED_RESOURCES then $FF_RESOURCES (unset ones are skipped).
  explicit Resources(Engine& engine);
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  Engine& engine() const { return *engine_; }

  void SetRoots(std::vector<std::string> roots);
  const std::vector<std::string>& roots() const { return roots_; }

  // `extension` includes the dot: ".material.json".
  template <class T>
  void RegisterType(std::string extension, Decoder<T> decoder) {
    Expect(!IsRegistered<T>(), "Resources::RegisterType: this kind is registered already");
    Expect(static_cast<bool>(decoder), "Resources::RegisterType: a kind needs a decoder");
    kinds_.emplace(std::type_index(typeid(T)),
                   Kind{std::move(extension), [decoder = std::move(decoder)](const ResourceFile& f) {
                          return std::shared_ptr<const void>(decoder(f));
                        }});
  }
  template <class T>
  bool IsRegistered() const {
    return kinds_.count(std::type_index(typeid(T))) != 0;
  }

  // The resource of kind T at `path`, or null when no file of that kind is there (a file of another
  // kind at the same path does not count) or the path leaves the roots. A malformed file throws the
  // decoder's error (ContentError) and is not cached.
  template <class T>
  std::shared_ptr<const T> Load(std::string_view path) {
    return std::static_pointer_cast<const T>(LoadErased(std::type_index(typeid(T)), path));
  }
  // The same, for content that names a resource it cannot do without: a missing one raises
  // FileNotFoundError "PATH: WHAT was not found in the resources".
  template <class T>
  std::shared_ptr<const T> LoadRequired(std::string_view path, std::string_view what) {
    std::shared_ptr<const T> res = Load<T>(path);
    if (!res) ThrowNotFound(path, what);
    return res;
  }
  // `value` as the resource at `path` from now on, without a file (something made in memory, such
  // as the web build's sounds), until the roots change; a path that is loaded already is a
  // programming error.
  template <class T>
  void Provide(std::string_view path, std::shared_ptr<const T> value) {
    Expect(value != nullptr, "Resources::Provide: nothing to provide");
    Expect(cache_.emplace(Key(std::type_index(typeid(T)), path), std::move(value)).second,
           "Resources::Provide: the path is loaded already");
  }

  // Drops the cached resource; holders keep theirs. False when it was not cached.
  template <class T>
  bool Release(std::string_view path) {
    return cache_.erase(Key(std::type_index(typeid(T)), path)) != 0;
  }
  template <class T>
  bool IsCached(std::string_view path) const {
    return cache_.count(Key(std::type_index(typeid(T)), path)) != 0;
  }
  // True while the resource is being decoded: a template that refers to itself, directly or not.
  template <class T>
  bool IsLoading(std::string_view path) const {
    return IsLoadingKey(Key(std::type_index(typeid(T)), path));
  }

  // The file that holds `path` + `extension` under the first root that has it, or "".
  std::string Locate(std::string_view path, std::string_view extension) const;
  // Relative, without "..", "\\" or NUL: a path from content can never reach outside the roots.
  static bool IsSafePath(std::string_view path);

 private:
  using Key = std::pair<std::type_index, std::string>;
  struct Kind {
    std::string extension;
    std::function<std::shared_ptr<const void>(const ResourceFile&)> decode;
  };
  std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path);
  [[noreturn]] static void ThrowNotFound(std::string_view path, std::string_view what);
  bool IsLoadingKey(const Key& key) const;

  Engine* engine_;
  std::vector<std::string> roots_;
  std::map<std::type_index, Kind> kinds_;
  std::map<Key, std::shared_ptr<const void>> cache_;
  std::vector<Key> loading_;
};

}  // namespace ff

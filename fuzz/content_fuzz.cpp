// Fuzz target for the template, scene and level loader: the bytes go through the same decoders the
// resource service runs for ".prefab.json" and ".scene.json" files, with every game component
// registered and the real resources as roots, so a template use inside the input loads real templates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "platform/assets/ContentError.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/PrefabFormat.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"

namespace {

ff::Engine& FuzzEngine() {
  // One engine for the whole run: building one per input would measure engine start-up, not parsing.
  static ff::Engine* engine = [] {
    auto* e = new ff::Engine(ff::Engine::Settings{1});
    e->Service<ff::Resources>().SetRoots({FF_FUZZ_GENERATED_RESOURCES, FF_FUZZ_RESOURCES});
    ff::InstallGameServices(*e);
    return e;
  }();
  return *engine;
}

ff::ResourceFile InputFile(const std::uint8_t* data, std::size_t size, const char* extension) {
  ff::ResourceFile file;
  // A path no root holds, so the input can never be mistaken for a cached real template.
  file.path = "Fuzz/Input";
  file.file = file.path + extension;
  file.fullPath = file.file;
  file.bytes.assign(reinterpret_cast<const char*>(data), size);
  file.resources = &FuzzEngine().Service<ff::Resources>();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bad content must end in a content error (or file-not-found for a missing template); any other
  // exception escapes and libFuzzer reports it.
  try {
    const ff::Prefab prefab = ff::PrefabFormat::ParseTemplate(InputFile(data, size, ".prefab.json"));
  } catch (const ff::ContentError&) {
  } catch (const ff::FileNotFoundError&) {
  }
  try {
    const auto objects = ff::PrefabFormat::ParseScene(InputFile(data, size, ".scene.json"));
  } catch (const ff::ContentError&) {
  } catch (const ff::FileNotFoundError&) {
  }
  return 0;
}

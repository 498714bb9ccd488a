// Everything drawn with one mesh part in one call: the part and its instances.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderInstance.h"

namespace ff {

struct DrawBatch {
  const Mesh* mesh = nullptr;
  std::size_t part = 0;
  bool translucent = false;
  std::vector<RenderInstance> instances;
};

}  // namespace ff

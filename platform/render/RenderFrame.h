// What one frame draws of the world, gathered by the render system: opaque batches, then translucent
// ones (gates, shadows, particles) drawn back to front by batch, without writing depth.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/DrawBatch.h"

namespace ff {

struct RenderFrame {
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> translucent;

  std::size_t BatchCount() const { return opaque.size() + translucent.size(); }
  std::size_t InstanceCount() const {
    std::size_t n = 0;
    for (const DrawBatch& b : opaque) n += b.instances.size();
    for (const DrawBatch& b : translucent) n += b.instances.size();
    return n;
  }
};

}  // namespace ff

// Bot colours spread round the hue circle away from the player's orange (hue about 0.06).
#include "game/presentation/RunnerColors.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace ff {

namespace {
constexpr Color BotColors[RunnerColors::BotColorCount] = {
    {0.12f, 0.45f, 1.0f, 1.0f},  // blue
    {0.2f, 0.85f, 0.25f, 1.0f},  // green
    {0.7f, 0.25f, 1.0f, 1.0f},   // violet
    {1.0f, 0.2f, 0.65f, 1.0f},   // pink
    {0.1f, 0.85f, 0.9f, 1.0f},   // cyan
    {0.95f, 0.9f, 0.1f, 1.0f},   // yellow
};
}  // namespace

Color RunnerColors::Bot(std::size_t index) { return BotColors[index % BotColorCount]; }

void RunnerColors::Paint(SceneObject& runner, const Color& color) {
  if (MeshRenderer* r = runner.GetComponentInChildren<MeshRenderer>(true)) r->SetColor(color);
}

}  // namespace ff

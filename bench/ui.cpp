// Interface cost per frame (the full engine frame too): layout of a screen of about 150 elements (panels, images, labels with
// size tags, buttons) and the pointer's hit test against it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace ff;

RectTransform& Rect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.SetAnchoredPosition(position);
  rt.sizeDelta = size;
  return rt;
}

// 30 rows of: a panel, its icon, its label, its button and the button's label = 150 elements.
int BuildScreen(Engine& engine, int& clicks) {
  Scene& scene = engine.scene();
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  Rect(root, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
  int elements = 0;
  for (int i = 0; i < 30; ++i) {
    const float y = 1900.0f - 60.0f * static_cast<float>(i);
    SceneObject& panel = scene.CreateObject("Panel", &root);
    Rect(panel, Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.0f, y - 30.0f), Vec2(-40.0f, 56.0f));
    panel.AddComponent<Image>();
    SceneObject& icon = scene.CreateObject("Icon", &panel);
    Rect(icon, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(40.0f, 0.0f), Vec2(48.0f, 48.0f));
    icon.AddComponent<Image>();
    SceneObject& label = scene.CreateObject("Label", &panel);
    Rect(label, Vec2(0.1f, 0.0f), Vec2(0.6f, 1.0f), Vec2(0.0f), Vec2(0.0f));
    label.AddComponent<Text>().text = "<size=55>" + std::to_string(i + 1) + "</size><size=9> </size>th";
    SceneObject& button = scene.CreateObject("Button", &panel);
    Rect(button, Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(-120.0f, 0.0f), Vec2(200.0f, 48.0f));
    button.AddComponent<Image>();
    button.AddComponent<Button>().AddListener([&clicks] { ++clicks; });
    SceneObject& caption = scene.CreateObject("Caption", &button);
    Rect(caption, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    caption.AddComponent<Text>().text = "105";
    elements += 5;
  }
  return elements;
}

void BM_UiLayoutAndHitTest(benchmark::State& state) {
  Engine engine(Engine::Settings{1});
  engine.screen().SetSize(720, 1560);
  int clicks = 0;
  const int elements = BuildScreen(engine, clicks);
  UiSystem& ui = engine.Service<UiSystem>();
  ui.Layout();
  // Pointer over the lowest row's button, pressed and released on alternate frames.
  const Vec2 at(720.0f - 20.0f * 2.0f / 3.0f - 120.0f * 2.0f / 3.0f, 2.0f / 3.0f * (1900.0f - 60.0f * 29.0f - 30.0f));
  bool down = false;
  for (auto _ : state) {
    if (down) {
      engine.input().PointerUp(at);
    } else {
      engine.input().PointerDown(at);
    }
    down = !down;
    engine.input().BeginFrame();
    ui.ProcessPointer();
    ui.Layout();
    // What the renderer asks of every label (cached until its text or box changes).
    for (const UiDrawItem& item : ui.drawList()) {
      if (item.text != nullptr) benchmark::DoNotOptimize(item.text->Layout(item.rect).glyphs().data());
    }
  }
  state.counters["elements"] = elements;
  state.counters["clicks"] = clicks;
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiFullFrame(benchmark::State& state) {
  Engine engine(Engine::Settings{1});
  engine.screen().SetSize(720, 1560);
  int clicks = 0;
  BuildScreen(engine, clicks);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_UiFullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

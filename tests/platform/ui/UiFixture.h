// Shared fixture of the interface tests: a fresh engine with a screen of a chosen size, a canvas,
// and helpers that build anchored elements and drive the pointer through the engine's input.
#pragma once

#include <string>

#include "TestEngine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace ff::test {

class UiTest : public EngineTest {
 protected:
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;

  UiSystem& ui() { return engine.Service<UiSystem>(); }

  void MakeCanvas(int width, int height) {
    engine.screen().SetSize(width, height);
    canvasObject = &scene.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>();
  }

  SceneObject& Element(const std::string& name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                       Vec2 position, Vec2 size) {
    SceneObject& o = scene.CreateObject(name, parent != nullptr ? parent : canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.SetAnchoredPosition(position);
    rt.sizeDelta = size;
    return o;
  }
  // A centred box with an image: the usual button or panel.
  SceneObject& Box(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = Element(name, parent, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), position, size);
    o.AddComponent<Image>();
    return o;
  }
  Button& ButtonBox(const std::string& name, Vec2 position, Vec2 size, int& clicks, SceneObject* parent = nullptr) {
    auto& b = Box(name, position, size, parent).AddComponent<Button>();
    b.AddListener([&clicks] { ++clicks; });
    return b;
  }
  static RectTransform& Rt(SceneObject& o) { return *o.GetComponent<RectTransform>(); }

  void Down(Vec2 p) { engine.input().PointerDown(p); }
  void Move(Vec2 p) { engine.input().PointerMove(p); }
  void Up(Vec2 p) { engine.input().PointerUp(p); }
};

}  // namespace ff::test

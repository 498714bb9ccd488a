// The interface on its own: the canvas template with every section, the timed-action service it
// schedules with, and a player record at a chosen level and coin count. Buttons are pressed through
// the engine's input and the interface's hit test, as a finger would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "GameFixture.h"
#include "game/services/AnimationManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "game/ui/ScreenComponents.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ff::test {

class ScreensTest : public GameFixture {
 protected:
  GUIManager* gui = nullptr;

  ScreensTest() { RegisterScreenComponents(engine.Service<ComponentRegistry>()); }

  void Build(int level = 1, int coins = 0) {
    PlayerPreferences& record = PlayerPreferences::Instance();
    for (int i = 1; i < level; ++i) record.IncreaseLevel();
    record.UpdateCoins(coins);
    SceneObject& timing = scene.CreateObject("AnimationManager");
    timing.SetTag("AnimationManager");
    timing.AddComponent<AnimationManager>();
    gui = Spawn("Prefabs/UI/Canvas").GetComponent<GUIManager>();
    ASSERT_NE(gui, nullptr);
  }
  // Start-up as the game does it: the session asks for the menu with the short delay, the interface's
  // own first activation with the long one.
  void StartUp() {
    gui->SetUIState(UIState::MainMenu, false);
    Seconds(0.6);
    ASSERT_EQ(gui->guiActiveState, UIState::MainMenu);
  }

  SceneObject& Obj(std::string_view path) {
    Transform* t = gui->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  bool Active(std::string_view path) { return Obj(path).activeSelf(); }
  std::string TextAt(std::string_view path) { return Obj(path).GetComponent<Text>()->text; }
  float Scale(std::string_view path) { return Obj(path).transform().localScale().x; }

  void Key(ff::Key key) {
    engine.input().KeyDown(key);
    Frame();
  }
  // A tap on the middle of the element as it was last laid out.
  void TapOn(std::string_view path) {
    const Rect r = Obj(path).GetComponent<RectTransform>()->screenRect();
    Tap(r.center());
  }
  int UiStateEvents(const char* state) {
    int n = 0;
    for (const EventLog::Event* e : events().Named("ui_state")) n += e->String("state") == state ? 1 : 0;
    return n;
  }
  int FlyingIcons() {
    int n = 0;
    for (Transform* c : Obj("SafeArea/CollectibleSection").transform().children()) {
      if (c->gameObject().name() == "CollectibleIcon" && !c->gameObject().isDestroying()) ++n;
    }
    return n - 1;  // the counter's own icon is the template
  }
};

}  // namespace ff::test

// A headless game on the real main scene and a small test course: one platform, a finish line whose
// height tells the four layouts apart, and three bots (one nested a level deeper).
#pragma once

#include <string>
#include <vector>

#include "TestEngine.h"
#include "game/GameComponents.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneManager.h"
#include "game/services/AnimationManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"

namespace ff::test {

class FlowTest : public EngineTest {
 protected:
  void SetUp() override {
    InstallGameServices(engine);
    engine.Service<Resources>().SetRoots(
        {std::string(FF_TEST_DATA) + "/../game/flow/data", FF_TEST_GENERATED_RESOURCES, FF_TEST_RESOURCES});
    engine.Service<Resources>().Load<SceneAsset>("Scenes/Main")->Instantiate(scene);
    Frame();  // first activations: the session's start-up, then the first level
    sm = scene.FindWithTag("SceneManager")->GetComponent<SceneManager>();
    lm = scene.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    gui = scene.FindWithTag("GUIManager")->GetComponent<GUIManager>();
    anim = scene.FindWithTag("AnimationManager")->GetComponent<AnimationManager>();
    WaitForMenu();
  }

  // The level map takes a moment to appear; the start touch counts only once it has.
  void WaitForMenu() {
    for (int i = 0; i < 600 && gui->guiActiveState != UIState::MainMenu; ++i) Frame();
    ASSERT_EQ(gui->guiActiveState, UIState::MainMenu);
  }

  EventLog& log() { return engine.Service<EventLog>(); }
  PlayerPreferences& record() { return PlayerPreferences::Instance(); }
  int Requests(UIState state) const {
    int n = 0;
    for (const auto& r : gui->stateRequests()) n += r.state == state ? 1 : 0;
    return n;
  }
  // Objects named `name` that are alive and not on their way out.
  int Alive(const std::string& name) const {
    int n = 0;
    for (SceneObject* o : scene.RootObjects()) n += CountIn(*o, name);
    return n;
  }
  static int CountIn(SceneObject& o, const std::string& name) {
    int n = (o.name() == name && !o.isDestroying()) ? 1 : 0;
    for (Transform* c : o.transform().children()) n += CountIn(c->gameObject(), name);
    return n;
  }
  void Play() {
    WaitForMenu();
    sm->StartGame();
    Frame();
  }
  // Ends the level as won with `multiplier` (or failed) and waits for the result screen.
  void Finish(bool won, float multiplier = 1.0f) {
    if (won) {
      sm->RunWinStage(multiplier);
    } else {
      sm->Die();
    }
    Seconds(3.1);
    WaitForResultScreen();
  }
  // The result screen is asked for 2.5 or 3 s after the outcome; its button takes a moment to appear.
  void WaitForResultScreen() {
    for (int i = 0; i < 600 && !gui->buttonState(); ++i) Frame();
  }

  SceneManager* sm = nullptr;
  LevelManager* lm = nullptr;
  GUIManager* gui = nullptr;
  AnimationManager* anim = nullptr;
};

}  // namespace ff::test

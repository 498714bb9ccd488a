// A small course for runner tests: the managers the runner looks up (the session held still so the
// test sets its state), the real player and wing templates, and helpers that step one physics step.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "game/GameComponents.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneManager.h"
#include "game/services/AnimationManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventLog.h"
#include "game/services/ResourceLoader.h"
#include "game/ui/GUIManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameTime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ff::test {

class RunnerTest : public EngineTest {
 protected:
  void SetUp() override {
    engine.Service<Resources>().SetRoots({FF_TEST_RESOURCES, FF_TEST_GENERATED_RESOURCES});
    InstallGameServices(engine);
    Tagged("AudioManager").AddComponent<AudioManager>();
    animManager = &Tagged("AnimationManager").AddComponent<AnimationManager>();
    // The interface, progression and session are held still: the test plays their part.
    // The interface needs its canvas; it is held still like the others.
    gui = scene.Instantiate(*ResourceLoader::LoadPrefab("Prefabs/UI/Canvas")).GetComponent<GUIManager>();
    gui->SetEnabled(false);
    gui->guiActiveState = UIState::MainMenu;
    levels = &Held<LevelManager>("LevelManager");
    session = &Held<SceneManager>("SceneManager");
    session->uiManager = gui;
    session->levelManager = levels;
    session->audioManager = scene.FindWithTag("AudioManager")->GetComponent<AudioManager>();
    session->animManager = animManager;
    session->wingPrefab = ResourceLoader::LoadPrefab(SceneManager::WingPrefabPath);
  }

  SceneObject& Tagged(const char* tag) {
    SceneObject& o = scene.CreateObject(tag);
    o.SetTag(tag);
    return o;
  }
  template <class T>
  T& Held(const char* tag) {
    T& c = Tagged(tag).AddComponent<T>();
    c.SetEnabled(false);
    return c;
  }

  // The player from its template, standing at `at`.
  SceneObject& SpawnPlayer(Vec3 at) {
    SceneObject& p = scene.Instantiate(*ResourceLoader::LoadPrefab(SceneManager::PlayerPrefabPath), at,
                                       Rotation::Identity());
    movement = p.GetComponent<CharMovement>();
    collecter = p.GetComponent<CharCollecter>();
    body = p.GetComponent<Rigidbody>();
    movement->SetBot(false);
    collecter->SetBot(false);
    session->player = p;
    session->movement = movement;
    session->collecter = collecter;
    return p;
  }
  // A static box whose top face is at `topY`.
  SceneObject& Platform(float topY, const char* tag = "Platform", Vec3 size = Vec3(20.0f, 1.0f, 400.0f)) {
    SceneObject& o = scene.CreateObject(tag);
    o.SetTag(tag);
    o.transform().SetPosition(Vec3(0.0f, topY - size.y * 0.5f, size.z * 0.5f - 20.0f));
    o.AddComponent<BoxCollider>(size);
    return o;
  }
  SceneObject& Wing(Vec3 at = Vec3(0.0f, -50.0f, 0.0f)) {
    return scene.Instantiate(*session->wingPrefab, at, Rotation::Identity());
  }
  // Wings put straight on the sticks, as a gate does.
  void GiveWings(int n) {
    for (int i = 0; i < n; ++i) {
      SceneObject& w = Wing();
      w.GetComponent<Weapon>()->Init();
      ASSERT_TRUE(collecter->CollectWeapon(w, true));
    }
  }

  // Exactly one physics step in one frame.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(GameTime::PhysicsStep);
      ASSERT_EQ(engine.PhysicsStepsLastFrame(), 1);
    }
  }
  EventLog& Log() { return engine.Service<EventLog>(); }

  AnimationManager* animManager = nullptr;
  GUIManager* gui = nullptr;
  LevelManager* levels = nullptr;
  SceneManager* session = nullptr;
  CharMovement* movement = nullptr;
  CharCollecter* collecter = nullptr;
  Rigidbody* body = nullptr;
};

}  // namespace ff::test

// The runners as the renderer gathers them in play, with the autopilot at the controls: the player
// wears a hue no bot wears, after gates and boosters too, and stands tall enough on screen to be
// found at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/Autopilot.h"
#include "app/DesktopRuntime.h"
#include "platform/camera/Camera.h"
#include "game/character/CharCollecter.h"
#include "game/presentation/CourseLook.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Hsv.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/MeshRenderer.h"

namespace ff {
namespace {

class RunnerLook : public test::GameFixture {
 protected:
  void SetUp() override {
    engine.screen().SetSize(720, 1280);
    app::InstallRenderer(engine);
    LoadMainScene();
  }
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      autopilot.BeforeFrame(engine, 1.0 / 60.0);
      Frame();
    }
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : EventLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // The colour the renderer gives a runner's torso: the posed capsule nearest its body.
  Color TorsoColor(const SceneObject& body) {
    const Vec3 at = body.transform().position();
    const RenderFrame& f = engine.Service<RenderSystem>().Gather();
    Color best;
    float bestDistance = 1e9f;
    for (const DrawBatch& b : f.opaque) {
      if (b.mesh->name != "Capsule") continue;
      for (const RenderInstance& i : b.instances) {
        const float d = glm::length(Vec3(i.model[3]) - at);
        if (d < bestDistance) {
          bestDistance = d;
          best = i.color;
        }
      }
    }
    EXPECT_LT(bestDistance, 0.6f) << "no torso drawn at " << body.transform().parent()->gameObject().name();
    return best;
  }
  static float HueDistance(const Color& a, const Color& b) {
    const float d = std::fabs(Hsv::FromRgb(a).h - Hsv::FromRgb(b).h);
    return std::min(d, 1.0f - d);
  }
  std::vector<SceneObject*> Bodies(const char* tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* r : scene.FindObjectsWithTag(tag)) {
      if (SceneObject* body = FindChild(*r, "Body")) out.push_back(body);
    }
    return out;
  }
  static SceneObject* FindChild(SceneObject& o, const char* name) {
    for (Transform* c : o.transform().children()) {
      if (c->gameObject().name() == name) return &c->gameObject();
      if (SceneObject* deeper = FindChild(c->gameObject(), name)) return deeper;
    }
    return nullptr;
  }

  app::Autopilot autopilot;
};

// Whether the player (or else any bot) took a booster; the first layout's gates come before its
// boosters, so by then every runner has passed them.
bool Boosted(const std::vector<std::string>& lines, bool player) {
  for (const std::string& line : lines) {
    if (line.find("\"event\":\"booster\"") == std::string::npos) continue;
    if ((line.find("\"runner\":\"Player\"") != std::string::npos) == player) return true;
  }
  return false;
}

TEST_F(RunnerLook, ThePlayersHueIsItsOwnAfterGatesAndBoosters) {
  ASSERT_TRUE(WaitForMenu());
  auto passed = [&] {
    const std::vector<std::string> lines = EventLines();
    return Boosted(lines, true) && Boosted(lines, false);
  };
  for (int second = 0; second < 60 && !passed(); ++second) Play(1.0);
  ASSERT_TRUE(passed()) << "the autopilot's player or the bots took no booster";
  EXPECT_TRUE(Logged("\"delta\":1,\"runner\":\"Player\""));
  // Then to a frame where no runner flashes (a flash passes through a pale warm white on purpose).
  // Runners are looked up afresh each time: a bot that is knocked out is gone at once.
  auto flashing = [&] {
    for (const char* tag : {"Player", "Enemy"}) {
      for (SceneObject* r : scene.FindObjectsWithTag(tag)) {
        const CharCollecter* c = r->GetComponentInChildren<CharCollecter>(true);
        if (c != nullptr && c->IsFlashing()) return true;
      }
    }
    return false;
  };
  for (int frame = 0; frame < 600 && flashing(); ++frame) Play(1.0 / 60.0);
  ASSERT_FALSE(flashing());
  const std::vector<SceneObject*> players = Bodies("Player"), bots = Bodies("Enemy");
  ASSERT_EQ(players.size(), 1u);
  ASSERT_GE(bots.size(), 2u);
  const Color player = TorsoColor(*players[0]);
  EXPECT_GT(Hsv::FromRgb(player).s, 0.7f) << "the player's outfit is washed out";
  for (SceneObject* bot : bots) {
    const Color c = TorsoColor(*bot);
    EXPECT_GT(HueDistance(player, c), 0.08f) << bot->transform().parent()->gameObject().name();
    EXPECT_GT(Hsv::FromRgb(c).s, 0.6f) << "a bot's outfit is washed out";
  }
}

TEST_F(RunnerLook, ThePlayerStandsAtLeastEightPercentOfTheFrameTallInPlay) {
  ASSERT_TRUE(WaitForMenu());
  const Camera* camera = scene.FindWithTag("MainCamera")->GetComponent<Camera>();
  float smallest = 1.0f;
  for (int sample = 0; sample < 12; ++sample) {
    Play(1.0);
    SceneObject* player = scene.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const SceneObject* body = FindChild(*player, "Body");
    // The head's top in the rig, drawn larger about the runner's origin (its feet).
    const Vec3 feet = player->transform().position();
    const Vec3 head = Vec3(body->transform().LocalToWorldMatrix() * Vec4(0.0f, 1.15f, 0.0f, 1.0f));
    const Vec3 top = feet + (head - feet) * CourseLook::RunnerDrawScale;
    const float height = std::fabs(camera->WorldToScreenPoint(top).y - camera->WorldToScreenPoint(feet).y);
    smallest = std::min(smallest, height / camera->PixelSize().y);
  }
  RecordProperty("smallest_share", std::to_string(smallest));
  std::printf("the player's smallest share of the frame's height in play: %.3f\n", smallest);
  EXPECT_GE(smallest, 0.08f);
}

}  // namespace
}  // namespace ff

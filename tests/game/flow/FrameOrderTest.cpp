// The game's frame order: the systems run in the same order however early one of them is first asked
// for (a component loaded before the game's services are installed asks for its system at once).
#include <gmock/gmock.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "game/GameComponents.h"
#include "game/services/PlayerPreferences.h"
#include "platform/ads/RewardedAds.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioOutput.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiSystem.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;

struct Names {
  const Engine& engine;
  std::vector<std::string> operator()(FramePhase phase) const {
    std::vector<std::string> out;
    for (const EngineSystem* s : engine.Systems(phase)) out.push_back(Name(*s));
    return out;
  }
  static std::string Name(const EngineSystem& s) {
    const std::type_info& t = typeid(s);
    if (t == typeid(PhysicsWorld)) return "physics";
    if (t == typeid(NavMesh)) return "navigation";
    if (t == typeid(TweenManager)) return "tweens";
    if (t == typeid(AnimatorSystem)) return "animators";
    if (t == typeid(AudioOutput)) return "audio";
    if (t == typeid(RewardedAds)) return "ads";
    if (t == typeid(CameraSystem)) return "camera rig";
    if (t == typeid(UiSystem)) return "interface";
    if (t == typeid(PlayerPreferences)) return "player record";
    if (t == typeid(RenderSystem)) return "drawing";
    return t.name();
  }
};

TEST(FrameOrderTest, TheGamesSystemsKeepTheirOrderWhateverIsAskedForFirst) {
  // Installed in order; then with the interface, the sound, the camera rig and the player record asked
  // for first, the way a component or a behaviour loaded early would ask.
  for (bool early : {false, true}) {
    Engine engine;
    if (early) {
      engine.Service<RenderSystem>();
      engine.Service<UiSystem>();
      PlayerPreferences::Instance();
      engine.Service<RewardedAds>();
      engine.Service<AudioOutput>();
      engine.Service<CameraSystem>();
      engine.Service<AnimatorSystem>();
    }
    InstallGameServices(engine);
    PlayerPreferences::Instance();
    engine.Service<RenderSystem>();
    const Names names{engine};
    SCOPED_TRACE(early ? "asked for early" : "installed in order");
    EXPECT_THAT(names(FramePhase::AfterPhysicsCallbacks), ElementsAre("physics", "navigation"));
    EXPECT_THAT(names(FramePhase::AfterRoutines), ElementsAre("tweens", "animators", "audio", "ads"));
    EXPECT_THAT(names(FramePhase::AfterLateUpdate), ElementsAre("camera rig", "interface", "player record"));
    EXPECT_THAT(names(FramePhase::Render), ElementsAre("drawing"));
  }
}

}  // namespace
}  // namespace ff::test

// One registration for the whole game; each folder keeps the list of its own behaviours.
#include "game/GameComponents.h"

#include "game/character/CharacterComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/opponents/EnemyComponents.h"
#include "game/opponents/OpponentComponents.h"
#include "game/presentation/LevelMood.h"
#include "game/services/EventLog.h"
#include "game/services/ServiceComponents.h"
#include "game/ui/ScreenComponents.h"
#include "platform/ads/RewardedAds.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioResources.h"
#include "platform/camera/CameraComponents.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderResources.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiResources.h"
#include "platform/ui/UiSystem.h"

namespace ff {

void RegisterGameComponents(ComponentRegistry& registry) {
  // The engine modules' own components, each module registering its own fields.
  RegisterPhysicsComponents(registry);
  RegisterCameraComponents(registry);
  RegisterAnimComponents(registry);
  RegisterAudioComponents(registry);
  RegisterRenderComponents(registry);
  RegisterNavComponents(registry);
  RegisterServiceComponents(registry);
  RegisterFlowComponents(registry);
  RegisterCharacterComponents(registry);
  RegisterOpponentComponents(registry);
  RegisterEnemyComponents(registry);
  RegisterScreenComponents(registry);
  LevelMood::Register(registry);
  // The toolkit's own interface components (canvas, images, texts, buttons, world labels).
  RegisterUiComponents(registry);
}

void InstallGameServices(Engine& engine) {
  Resources& resources = engine.Service<Resources>();
  RegisterAudioResources(resources);
  RegisterRenderResources(resources);
  RegisterUiResources(resources);
  RegisterGameComponents(engine.Service<ComponentRegistry>());

  // The systems the game needs, made now so none is missing; each runs at the place in the frame it
  // declares (EngineSystem.h), whatever the order they are made in.
  engine.Service<PhysicsWorld>();
  engine.Service<NavMesh>();
  engine.Service<TweenManager>();
  engine.Service<AnimatorSystem>();
  engine.Service<AudioOutput>();
  engine.Service<RewardedAds>();
  engine.Service<CameraSystem>();
  engine.Service<UiSystem>();
  engine.Service<EventLog>();
}

}  // namespace ff

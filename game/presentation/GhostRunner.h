// The ghost of the player's best run: on a layout the player has won before, a see-through runner
// runs that finish again beside the player, from the same start press. It is drawn and nothing else:
// no collider, no body, no tag, no child of the level world, so no contact, ray, pickup, bot or rule
// of the game ever meets it, and a race goes exactly the same with it or without it.
//
// The same behaviour records: every tenth of a second of play it keeps the player's position and
// heading, and when a won session has closed it stores the path under the layout's key if it beats
// the one stored (more credited coins, or as many sooner from the start press to the finish). A
// stored path that cannot be read (damaged, another layout's, another format) is ignored, with one
// warning per layout and launch.
#pragma once

#include <optional>
#include <set>

#include "game/flow/SceneState.h"
#include "game/presentation/CharacterRig.h"
#include "game/services/GhostRecording.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextSink.h"

namespace ff {

class SceneManager;

class GhostRunner : public Cloneable<GhostRunner> {
 public:
  static constexpr const char* GhostObjName = "PlayerGhost";
  // Drawn as a runner (the runners' rig), see-through.
  static constexpr const char* GhostMesh = CharacterRig::MeshName;
  static constexpr float GhostAlpha = 0.6f;
  // The win stage's flight and the first seconds after it belong to the run; a player resting on
  // the success screen does not.
  static constexpr double AfterFinishSeconds = 3.0;

  GhostRunner() = default;
  GhostRunner(const GhostRunner& o) : Cloneable(o) {}

  // The ghost while it is shown, or null.
  SceneObject* ghost() const { return ghost_ && ghost_->activeSelf() ? ghost_.Get() : nullptr; }
  // The stored run it replays (none without a ghost).
  const std::optional<GhostRecording>& replaying() const { return replay_; }
  // The path being recorded in this session.
  const GhostRecording& recording() const { return recording_; }
  // Where the warnings go (standard error unless a test says otherwise).
  void SetWarnings(TextSink& warnings) { warnings_ = &warnings; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void PhysicsStep() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Record(double now);
  void StoreIfBest();
  void LoadFor(int layout);
  void ShowGhost(bool wanted);
  void Place(double seconds);

  Ref<SceneManager> session_;
  SceneState previous_ = SceneState::MainMenu;
  double start_ = 0.0;
  double finish_ = -1.0;
  bool recordingOn_ = false;
  bool won_ = false;
  int balanceAtStart_ = 0;
  bool playing_ = false;
  GhostRecording recording_;
  // The player the stored run was looked up for; a new level builds a new player.
  Ref<SceneObject> loadedFor_;
  std::optional<GhostRecording> replay_;
  Ref<SceneObject> ghost_;
  std::set<int> warned_;
  TextSink* warnings_ = nullptr;
};

}  // namespace ff

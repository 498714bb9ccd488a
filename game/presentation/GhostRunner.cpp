// Recording, storing and replaying the best run of each layout.
#include "game/presentation/GhostRunner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/SceneManager.h"
#include "game/presentation/CourseLook.h"
#include "game/services/GameSettings.h"
#include "game/services/PlayerPreferences.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/StoreFactory.h"

namespace ff {

namespace {

bool InPlay(SceneState s) { return s == SceneState::InGame || s == SceneState::DeadStage || s == SceneState::WinStage; }

}  // namespace

void GhostRunner::OnCreate() {
  // At the scene's root, untagged and without any part that physics or the game looks for.
  SceneObject& ghost = scene().CreateObject(GhostObjName);
  // As large as the runners are drawn (their look scales them by their tags, which the ghost has not).
  ghost.transform().SetLocalScale(Vec3(CourseLook::RunnerDrawScale));
  SceneObject& body = scene().CreateObject("Body", &ghost);
  body.transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
  MeshRenderer& renderer = body.AddComponent<MeshRenderer>();
  renderer.mesh = GhostMesh;
  renderer.SetColor(Color(0.4f, 0.75f, 1.0f, GhostAlpha));
  ghost.SetActive(false);
  ghost_ = ghost;
}

void GhostRunner::OnStart() {
  session_ = scene().FindComponentWithTag<SceneManager>("SceneManager");
  // A run's samples go into room made once, not into a list that grows during play.
  recording_.samples.reserve(GhostRecording::MaxSamples);
}

// A game closed right after a won session's result was pressed (the headless runner stops as soon
// as its last session has ended) would otherwise lose that run: no step came to see the session end.
void GhostRunner::OnDestroy() {
  if (ghost_) scene().Destroy(*ghost_);
  const PlayerPreferences* record = engine().FindService<PlayerPreferences>();
  if (won_ && playing_ && record != nullptr && record->coins() != balanceAtStart_ && !record->writingSessionResult()) {
    StoreIfBest();
  }
}

// Every step: the session's state as play left it in the last one. The start press comes in some
// runner's step, so a session starts here one step later, the same in the recorded run and the
// replayed one.
void GhostRunner::PhysicsStep() {
  if (!session_) return;
  const SceneState state = session_->state;
  const double now = engine().time().Now();
  if (state == SceneState::InGame && previous_ == SceneState::MainMenu) {
    recording_.Restart(session_->layout());
    start_ = now;
    finish_ = -1.0;
    recordingOn_ = true;
    won_ = false;
    playing_ = true;
    balanceAtStart_ = PlayerPreferences::Instance().coins();
  }
  if (state == SceneState::WinStage && previous_ != SceneState::WinStage) {
    won_ = true;
    finish_ = now;
  }
  if (state == SceneState::MainMenu && InPlay(previous_)) {
    recordingOn_ = false;
    playing_ = false;
    if (won_) StoreIfBest();
  }
  previous_ = state;
  if (recordingOn_) Record(now);
  // The recorded pose one step on is where the player of that run stood once this step had moved it.
  if (playing_) Place(now - start_ + GameTime::PhysicsStep);
}

void GhostRunner::Record(double now) {
  if (finish_ >= 0.0 && now - finish_ > AfterFinishSeconds) recordingOn_ = false;
  if (!recordingOn_ || !session_->player) return;
  const double t = now - start_;
  if (static_cast<double>(recording_.samples.size()) * GhostRecording::SampleSeconds > t + 1e-6) return;
  const Transform& player = session_->player->transform();
  recording_.Add(player.position(), player.eulerAngles().y);
}

void GhostRunner::Update() {
  if (!session_) return;
  SceneObject* player = session_->player.Get();
  if (player != loadedFor_.Get()) {
    replay_.reset();
    loadedFor_ = player;
    if (player != nullptr) LoadFor(session_->layout());
  }
  const bool wanted = player != nullptr && replay_ && GameSettings::Of(engine()).ghostOn();
  ShowGhost(wanted);
  if (!playing_) Place(0.0);
}

// Called once the session has closed: what it credited is what the balance grew by since the start
// (the closing credits the coins before anything else), and the run's time is from the start press
// to the finish (the win stage).
void GhostRunner::StoreIfBest() {
  if (recording_.samples.empty()) return;
  const long long credited = static_cast<long long>(PlayerPreferences::Instance().coins()) - balanceAtStart_;
  recording_.credited = static_cast<int>(std::max(0LL, credited));
  recording_.millis = static_cast<int>(std::lround((finish_ - start_) * 1000.0));
  KeyValueStore& store = StoreFactory::Of(engine());
  const std::string key = GhostRecording::Key(recording_.layout);
  std::string why;
  const std::optional<GhostRecording> best = GhostRecording::Decode(store.GetString(key, ""), recording_.layout, why);
  if (best && !recording_.BetterThan(*best)) return;
  store.SetString(key, recording_.Encode());
}

void GhostRunner::LoadFor(int layout) {
  KeyValueStore& store = StoreFactory::Of(engine());
  const std::string key = GhostRecording::Key(layout);
  if (!store.HasKey(key)) return;
  std::string why;
  replay_ = GhostRecording::Decode(store.GetString(key, ""), layout, why);
  if (replay_ || !warned_.insert(layout).second) return;
  TextSink& out = warnings_ != nullptr ? *warnings_ : TextSink::StandardError();
  out << "featherfall: warning: the stored best run of layout " << layout << " is ignored (" << why
      << "); the next won run replaces it\n";
}

// The ghost's object is made once, with the runner, and only shown and hidden after that: the
// objects the game makes during play then take the same places in the scene whether a ghost runs or
// not, and contacts, which the physics reports in the order of those places, come in the same order.
void GhostRunner::ShowGhost(bool wanted) {
  if (!ghost_) return;
  if (ghost_->activeSelf() == wanted) return;
  ghost_->SetActive(wanted);
  if (wanted) Place(playing_ ? engine().time().Now() - start_ : 0.0);
}

void GhostRunner::Place(double seconds) {
  if (!ghost_ || !ghost_->activeSelf() || !replay_) return;
  const GhostRecording::Sample pose = replay_->At(seconds);
  ghost_->transform().SetPosition(pose.position);
  ghost_->transform().SetEulerAngles(Vec3(0.0f, pose.heading, 0.0f));
}

}  // namespace ff

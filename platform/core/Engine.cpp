// The frame loop and the current-engine pointer.
#include "platform/core/Engine.h"

#include <algorithm>

namespace ff {

namespace {
// Live engines in creation order; the current one is the newest. Engines may die in any order, so each
// removes itself instead of restoring whatever was current when it was made.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*>* live = new std::vector<Engine*>();
  return *live;
}
}  // namespace

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings) : random_(settings.seed) {
  scene_ = std::make_unique<Scene>(*this);
  LiveEngines().push_back(this);
}

Engine::~Engine() {
  // Objects first, so their destruction callbacks still find every service; then the services.
  scene_->Clear();
  routines_.Clear();
  systems_.clear();
  while (!services_.empty()) services_.pop_back();
  scene_.reset();
  std::vector<Engine*>& live = LiveEngines();
  live.erase(std::find(live.begin(), live.end(), this));
}

Engine& Engine::Current() {
  Engine* current = CurrentOrNull();
  Expect(current != nullptr, "Engine::Current: no engine exists");
  return *current;
}

Engine* Engine::CurrentOrNull() {
  const std::vector<Engine*>& live = LiveEngines();
  return live.empty() ? nullptr : live.back();
}

void Engine::Frame(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  time_.realDelta_ = static_cast<float>(realDelta);
  time_.realNow_ += realDelta;
  const double gameDelta = std::min(realDelta, static_cast<double>(GameTime::MaxFrameDelta)) * time_.scale_;
  time_.delta_ = static_cast<float>(gameDelta);
  const double frameStart = time_.now_;
  time_.now_ += gameDelta;

  input_.BeginFrame();
  scene_->FlushStarts();

  // Physics steps at a fixed 0.02 s of game time; a step's clock reads the step's own time.
  time_.accumulator_ += gameDelta;
  stepsLastFrame_ = 0;
  constexpr double step = GameTime::PhysicsStep;
  while (time_.accumulator_ + 1e-9 >= step) {
    time_.accumulator_ -= step;
    time_.physicsNow_ += step;
    time_.inPhysicsStep_ = true;
    input_.BeginStep();
    scene_->FlushStarts();
    scene_->RunPhysicsStep();
    for (EngineSystem* s : systems_) s->AfterPhysicsCallbacks(GameTime::PhysicsStep);
    time_.inPhysicsStep_ = false;
    input_.EndStep();
    ++stepsLastFrame_;
  }
  (void)frameStart;

  scene_->FlushStarts();
  scene_->RunUpdate();
  invoker_.Run(time_.now_);
  routines_.Run();
  for (EngineSystem* s : systems_) s->AfterRoutines(time_.delta_, time_.realDelta_);
  scene_->RunLateUpdate();
  for (EngineSystem* s : systems_) s->AfterLateUpdate(time_.delta_);
  for (EngineSystem* s : systems_) s->Render();
  scene_->EndOfFrame(time_.now_);
  ++time_.frameCount_;
}

void Engine::RunFor(double seconds, double frameDelta) {
  const auto frames = static_cast<long long>(seconds / frameDelta + 0.5);
  for (long long i = 0; i < frames; ++i) Frame(frameDelta);
}

}  // namespace ff

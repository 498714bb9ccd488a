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
  for (auto& phase : systems_) phase.clear();
  while (!services_.empty()) services_.pop_back();
  scene_.reset();
  std::vector<Engine*>& live = LiveEngines();
  live.erase(std::find(live.begin(), live.end(), this));
}

void Engine::AddSystem(EngineSystem& system) {
  const FramePlace place = system.Place();
  const auto phase = static_cast<std::size_t>(place.phase);
  Expect(phase < systems_.size(), "Engine: a system declared a phase the frame does not have");
  std::vector<EngineSystem*>& list = systems_[phase];
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const EngineSystem* s) { return s->Place().priority >= place.priority; });
  Expect(at == list.end() || (*at)->Place().priority != place.priority,
         "Engine: two systems declared the same phase and priority");
  // Added while its own phase runs (a service made on first use inside a hook): behind the one
  // running, it still runs in this pass; ahead of it, from the next frame on.
  if (runningPhase_ == static_cast<int>(phase) && at - list.begin() <= static_cast<long>(runningIndex_)) {
    ++runningIndex_;
  }
  list.insert(at, &system);
}

template <class Hook>
void Engine::RunPhase(FramePhase phase, Hook&& hook) {
  const std::vector<EngineSystem*>& list = Systems(phase);
  runningPhase_ = static_cast<int>(phase);
  for (runningIndex_ = 0; runningIndex_ < list.size(); ++runningIndex_) hook(*list[runningIndex_]);
  runningPhase_ = -1;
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
    RunPhase(FramePhase::AfterPhysicsCallbacks,
             [](EngineSystem& s) { s.AfterPhysicsCallbacks(GameTime::PhysicsStep); });
    time_.inPhysicsStep_ = false;
    input_.EndStep();
    ++stepsLastFrame_;
  }
  (void)frameStart;

  scene_->FlushStarts();
  scene_->RunUpdate();
  invoker_.Run(time_.now_);
  routines_.Run();
  RunPhase(FramePhase::AfterRoutines, [&](EngineSystem& s) { s.AfterRoutines(time_.delta_, time_.realDelta_); });
  scene_->RunLateUpdate();
  RunPhase(FramePhase::AfterLateUpdate, [&](EngineSystem& s) { s.AfterLateUpdate(time_.delta_); });
  RunPhase(FramePhase::Render, [](EngineSystem& s) { s.Render(); });
  scene_->EndOfFrame(time_.now_);
  ++time_.frameCount_;
}

void Engine::RunFor(double seconds, double frameDelta) {
  const auto frames = static_cast<long long>(seconds / frameDelta + 0.5);
  for (long long i = 0; i < frames; ++i) Frame(frameDelta);
}

}  // namespace ff

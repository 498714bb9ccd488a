// The engine's context: the scene, the clocks, input, the random generator, timed invocations,
// waiting routines, the screen and the services that modules add. There is one current engine at a
// time, the newest live one (whatever order engines are destroyed in); the game reaches it through
// its behaviours (Component::engine()) or Engine::Current().
//
// A front-end owns the engine and calls Frame(realDelta) once per displayed frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Expect.h"
#include "platform/core/GameTime.h"
#include "platform/core/Input.h"
#include "platform/core/Invoker.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

namespace ff {

class Engine {
 public:
  struct Settings {
    std::uint64_t seed = 0;
  };

  Engine();
  explicit Engine(Settings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  Scene& scene() { return *scene_; }
  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Invoker& invoker() { return invoker_; }
  RoutineRunner& routines() { return routines_; }
  Screen& screen() { return screen_; }

  // One frame: input, first activations, physics steps, update, invocations and routines, tweens,
  // late update and camera, rendering, end-of-frame destruction.
  void Frame(double realDelta);
  // Frames of `frameDelta` until `seconds` of real time have passed (tests and headless runs).
  void RunFor(double seconds, double frameDelta = 1.0 / 60.0);
  int PhysicsStepsLastFrame() const { return stepsLastFrame_; }

  // --- services: one instance of each type, destroyed after the scene, in reverse order of creation.
  // A service that is an EngineSystem runs at the place in the frame it declares, not in the order
  // the services were created.
  template <class T>
  T* FindService() const {
    for (const auto& s : services_) {
      if (s->key == &ServiceKey<T>::id) return static_cast<T*>(s->object);
    }
    return nullptr;
  }
  // The service, created on first use (constructed with Engine& when it takes one).
  template <class T>
  T& Service() {
    if (T* t = FindService<T>()) return *t;
    if constexpr (std::is_constructible_v<T, Engine&>) {
      return AddService<T>(*this);
    } else {
      return AddService<T>();
    }
  }
  template <class T, class... Args>
  T& AddService(Args&&... args) {
    Expect(FindService<T>() == nullptr, "Engine::AddService: a service of this type exists already");
    auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
    T& ref = holder->value;
    services_.push_back(std::move(holder));
    if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(ref);
    return ref;
  }
  // A service owned elsewhere (a backend the front-end made); it must outlive the engine.
  template <class T>
  void SetService(T& external) {
    Expect(FindService<T>() == nullptr, "Engine::SetService: a service of this type exists already");
    services_.push_back(std::make_unique<External<T>>(external));
    if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(external);
  }
  // The systems of one phase in the order they run.
  const std::vector<EngineSystem*>& Systems(FramePhase phase) const {
    return systems_[static_cast<std::size_t>(phase)];
  }

 private:
  void AddSystem(EngineSystem& system);
  template <class Hook>
  void RunPhase(FramePhase phase, Hook&& hook);

  // One address per service type: a look-up compares these, where comparing two type_infos may
  // compare their names character by character (services are looked up thousands of times a frame).
  template <class T>
  struct ServiceKey {
    static constexpr char id = 0;
  };
  struct HolderBase {
    explicit HolderBase(const void* k) : key(k) {}
    virtual ~HolderBase() = default;
    const void* key;
    void* object = nullptr;
  };
  template <class T>
  struct Holder final : HolderBase {
    template <class... Args>
    explicit Holder(Args&&... args) : HolderBase(&ServiceKey<T>::id), value(std::forward<Args>(args)...) {
      object = &value;
    }
    T value;
  };
  template <class T>
  struct External final : HolderBase {
    explicit External(T& v) : HolderBase(&ServiceKey<T>::id) { object = &v; }
  };

  GameTime time_;
  Input input_;
  Random random_;
  Invoker invoker_;
  RoutineRunner routines_{time_};
  Screen screen_;
  std::vector<std::unique_ptr<HolderBase>> services_;
  // By phase, each sorted by priority.
  std::array<std::vector<EngineSystem*>, FramePhaseCount> systems_;
  // The phase being run and the position in it, so a system added meanwhile keeps the walk intact.
  int runningPhase_ = -1;
  std::size_t runningIndex_ = 0;
  std::unique_ptr<Scene> scene_;
  int stepsLastFrame_ = 0;
};

}  // namespace ff

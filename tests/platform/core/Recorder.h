// A behaviour that writes every callback it receives into a shared log, for order tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace ff::test {

struct Log {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

// Fixtures inherit this before EngineTest so the log outlives the engine's final callbacks.
struct WithLog {
  Log log;
};

class Recorder : public Cloneable<Recorder> {
 public:
  Log* log = nullptr;
  std::string label;
  int order = 0;
  bool logFrames = true;

  Recorder() = default;
  Recorder(Log& l, std::string name, int executionOrder = 0) : log(&l), label(std::move(name)), order(executionOrder) {}

  int ExecutionOrder() const override { return order; }
  using Behaviour::CallMethod;

 protected:
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnDisable() override { Add("disable"); }
  void OnStart() override { Add("start"); }
  void PhysicsStep() override {
    if (logFrames) Add("step");
  }
  void Update() override {
    if (logFrames) Add("update");
  }
  void LateUpdate() override {
    if (logFrames) Add("late");
  }
  void OnDestroy() override { Add("destroy"); }
  bool CallMethod(std::string_view method) override {
    if (method == "Ping") {
      Add("ping");
      return true;
    }
    return false;
  }

 private:
  void Add(const char* what) {
    if (log != nullptr) log->Add(label + ":" + what);
  }
};

}  // namespace ff::test

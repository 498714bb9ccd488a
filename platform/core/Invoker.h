// Timed invocation of a behaviour's method by name: once after a delay, or repeating at a rate.
// Runs once per frame after the frame update, in order of due time, then of scheduling. An
// invocation whose behaviour was destroyed is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace ff {

class Behaviour;

class Invoker {
 public:
  void Invoke(Behaviour& target, std::string_view method, double due);
  void InvokeRepeating(Behaviour& target, std::string_view method, double due, float rate);
  void Cancel(const Behaviour& target, std::string_view method);
  void CancelAll(const Behaviour& target);
  bool IsInvoking(const Behaviour& target, std::string_view method) const;
  std::size_t PendingCount() const { return entries_.size(); }

  void Run(double now);

 private:
  struct Entry {
    Ref<Behaviour> target;
    std::string method;
    double due = 0.0;
    float rate = 0.0f;  // 0 for a single invocation
    long long seq = 0;
    bool cancelled = false;
  };
  void Add(Behaviour& target, std::string_view method, double due, float rate);
  void KeepRoom();
  void MakeRoom();

  std::vector<Entry> entries_;
  std::vector<std::size_t> dueScratch_;
  std::string methodScratch_;
  // The names of finished entries, kept with their room: scheduling a long name again takes one of
  // them instead of allocating.
  std::vector<std::string> spareNames_;
  std::size_t longestMethod_ = 0;
  bool running_ = false;
  long long nextSeq_ = 0;
};

}  // namespace ff

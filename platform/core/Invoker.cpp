// Scheduling and running of timed invocations.
#include "platform/core/Invoker.h"

#include <algorithm>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Expect.h"

namespace ff {

void Invoker::Invoke(Behaviour& target, std::string_view method, double due) { Add(target, method, due, 0.0f); }

void Invoker::InvokeRepeating(Behaviour& target, std::string_view method, double due, float rate) {
  Expect(rate > 0.0f, "InvokeRepeating needs a rate above 0");
  Add(target, method, due, rate);
}

void Invoker::Add(Behaviour& target, std::string_view method, double due, float rate) {
  std::string name;
  if (!spareNames_.empty()) {
    name = std::move(spareNames_.back());
    spareNames_.pop_back();
  }
  name.assign(method);
  entries_.push_back({Ref<Behaviour>(target), std::move(name), due, rate, nextSeq_++, false});
  KeepRoom();
}

void Invoker::KeepRoom() {
  // Run's scratch gets its room here, when something is scheduled, and not in the frame the call
  // comes due: scheduling a call with a long name or past the list's room allocates already. A
  // call scheduled from inside Run leaves the scratch alone (Run is walking it and the running
  // call reads its name from it); Run makes the room when it is done.
  longestMethod_ = std::max(longestMethod_, entries_.back().method.size());
  if (!running_) MakeRoom();
}

void Invoker::MakeRoom() {
  if (dueScratch_.capacity() < entries_.capacity()) dueScratch_.reserve(entries_.capacity());
  if (spareNames_.capacity() < entries_.capacity()) spareNames_.reserve(entries_.capacity());
  if (methodScratch_.capacity() < longestMethod_) methodScratch_.reserve(longestMethod_);
}

void Invoker::Cancel(const Behaviour& target, std::string_view method) {
  const Ref<Behaviour> t(const_cast<Behaviour*>(&target));
  for (Entry& e : entries_) {
    if (e.target == t && e.method == method) e.cancelled = true;
  }
}

void Invoker::CancelAll(const Behaviour& target) {
  const Ref<Behaviour> t(const_cast<Behaviour*>(&target));
  for (Entry& e : entries_) {
    if (e.target == t) e.cancelled = true;
  }
}

bool Invoker::IsInvoking(const Behaviour& target, std::string_view method) const {
  const Ref<Behaviour> t(const_cast<Behaviour*>(&target));
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.target == t && e.method == method;
  });
}

void Invoker::Run(double now) {
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(running_);
  // Only what is due now and was scheduled before this pass runs in it; calls may schedule more.
  dueScratch_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].cancelled && entries_[i].due <= now + 1e-6) dueScratch_.push_back(i);
  }
  std::sort(dueScratch_.begin(), dueScratch_.end(), [this](std::size_t a, std::size_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
  });
  for (std::size_t i : dueScratch_) {
    // Copy what the call needs: the call may append to entries_ and move them.
    if (entries_[i].cancelled) continue;
    Behaviour* target = entries_[i].target.Get();
    if (target == nullptr) {
      entries_[i].cancelled = true;
      continue;
    }
    if (entries_[i].rate > 0.0f) {
      entries_[i].due += entries_[i].rate;
    } else {
      entries_[i].cancelled = true;
    }
    // Copied because the call may append to entries_ and move them; into a kept string, so a long
    // method name does not cost an allocation per call. A call never runs Run() again.
    methodScratch_.assign(entries_[i].method);
    if (!target->CallMethod(methodScratch_)) {
      const std::string message = "Invoke: the behaviour has no method named \"" + methodScratch_ + "\"";
      Fail(message.c_str());
    }
  }
  auto finished = [](const Entry& e) { return e.cancelled || e.target.IsNull(); };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (finished(entries_[i])) {
      spareNames_.push_back(std::move(entries_[i].method));
      continue;
    }
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  entries_.resize(kept);
  running_ = false;
  MakeRoom();
}

}  // namespace ff

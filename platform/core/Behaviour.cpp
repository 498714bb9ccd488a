// Behaviour's timed invocations and routines, forwarded to the engine's schedulers.
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

namespace ff {

// Hands a behaviour's timed calls and routines to the engine's invoker and routine runner, passing
// the behaviour along as their owner. The engine is reached through the owning object's scene, so
// the behaviour must be attached first.
void Behaviour::Invoke(std::string_view method, float delay) {
  engine().invoker().Invoke(*this, method, engine().time().Now() + delay);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
  // At game time 10, a delay of 2 is passed on as 12; rate goes through unchanged.
  engine().invoker().InvokeRepeating(*this, method, engine().time().Now() + delay, rate);
}

void Behaviour::CancelInvoke(std::string_view method) { engine().invoker().Cancel(*this, method); }

void Behaviour::CancelInvoke() { engine().invoker().CancelAll(*this); }

bool Behaviour::IsInvoking(std::string_view method) const { return engine().invoker().IsInvoking(*this, method); }

void Behaviour::StartRoutine(Routine routine) { engine().routines().Start(*this, std::move(routine)); }

void Behaviour::StopAllRoutines() { engine().routines().StopAll(*this); }

}  // namespace ff

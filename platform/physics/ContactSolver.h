// The narrow phase and the push-out: tests one pair the broad phase found, records the touch, and
// pushes dynamic bodies out of solids. Dynamic bodies are pushed apart by inverse mass and lose the
// approaching part of their velocity; kinematic and static sides never move. There is no bounce and
// no friction, since the game drives its runners' velocities itself.
#pragma once

namespace ff {

class BodyTable;
class BroadPhase;
class ContactSet;

class ContactSolver {
 public:
  ContactSolver(BodyTable& table, ContactSet& contacts, BroadPhase& broad)
      : table_(table), contacts_(contacts), broad_(broad) {}

  // The step being run and how many sub-steps it takes.
  void BeginStep(long long step, int subSteps) {
    step_ = step;
    subSteps_ = subSteps;
  }
  // Tests one pair (`ia` has a body) in sub-step `sub`.
  void TestPair(int ia, int ib, int sub);

 private:
  BodyTable& table_;
  ContactSet& contacts_;
  BroadPhase& broad_;
  long long step_ = 0;
  int subSteps_ = 1;
};

}  // namespace ff

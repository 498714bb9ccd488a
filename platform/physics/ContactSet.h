// The running contacts (collision and trigger) between pairs of colliders, the pairs told to ignore
// each other, and the starts and ends a step reports. Contacts are kept sorted by pair in a flat list
// beside a compact list of their keys, so a touch finds its pair quickly and a contact that starts
// reuses the room one that ended left: a steady stream of touches allocates nothing.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/ContactDispatch.h"
#include "platform/physics/ContactPoint.h"

namespace ff {

class Collider;

class ContactSet {
 public:
  using Key = std::uint64_t;
  using PairKey = std::pair<Key, Key>;
  static PairKey PairOf(Key a, Key b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

  struct Contact {
    Ref<Collider> a, b;  // a has the lower key
    bool trigger = false;
    bool reported = false;
    long long stamp = -1;  // step in which the pair last touched
    int lastSub = -1;      // sub-step of that touch
    ContactPoint point;    // on a, normal towards a
    Vec3 relativeVelocity{0.0f};  // b's velocity minus a's
  };

  // Room for as many running contacts as colliders (a field of pickups inside several sensors comes
  // near that), and for the events they can report in one step, made before play reaches them.
  void Reserve(std::size_t colliders);

  // --- ignored pairs
  void Ignore(Key a, Key b, bool ignore);
  bool Ignored(const PairKey& k) const { return !ignored_.empty() && ignored_.count(k) != 0; }
  void ForgetIgnored(Key k);  // the collider is destroyed: its pairs go

  // The running contact of the pair, or null.
  const Contact* Find(const PairKey& k) const;
  // The pair touched in sub-step `sub` of step `step`. `aRef`/`bRef` are the two sides as `aKey` and
  // `bKey` name them; `onA` is the point on the `aKey` side with its normal towards it, and
  // `velocityA`/`velocityB` their bodies' velocities (a trigger keeps neither).
  void Touch(Key aKey, const Ref<Collider>& aRef, Key bKey, const Ref<Collider>& bRef, bool trigger,
             const ContactPoint& onA, const Vec3& velocityA, const Vec3& velocityB, long long step, int sub);
  // Every running contact of the collider ends, with an exit reported where its start was.
  void EndContactsOf(Key key);

  // After the step's last sub-step: reports starts and ends, and drops contacts that no longer touch.
  // `unchanged(ref)` tells a side that nothing can have changed in this step: a contact whose two
  // sides are unchanged touches still, untested.
  template <class Unchanged>
  void Conclude(long long step, int lastSub, Unchanged unchanged);
  // Sends the events of the step to the behaviours, each side checked right before its call.
  void Dispatch();

  std::size_t size() const { return contacts_.size(); }

 private:
  struct Event {
    ContactDispatch::Kind kind;
    Ref<Collider> self, other;
    ContactPoint point;
    Vec3 relativeVelocity{0.0f};
  };
  // Where the pair's contact is, or would be inserted.
  std::size_t IndexOf(const PairKey& k) const;
  void Push(ContactDispatch::Kind kind, const Contact& c);
  void ReserveEvents();

  std::vector<std::pair<PairKey, Contact>> contacts_;
  // The pairs of contacts_, place for place: a touch looks its pair up in this compact list, which a
  // field of pickups inside the sensors asks for many times a step.
  std::vector<PairKey> keys_;
  std::set<PairKey> ignored_;
  std::vector<Event> events_;
  std::vector<Event> dispatching_;
};

template <class Unchanged>
void ContactSet::Conclude(long long step, int lastSub, Unchanged unchanged) {
  using K = ContactDispatch::Kind;
  ReserveEvents();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    Contact& c = contacts_[i].second;
    if (c.stamp < step && unchanged(c.a) && unchanged(c.b) && !Ignored(contacts_[i].first)) {
      // Neither side can have moved or changed: it touches still, untested.
      c.stamp = step;
      c.lastSub = lastSub;
    }
    const bool touchedDuring = c.stamp == step;
    const bool touchingNow = touchedDuring && c.lastSub == lastSub;
    if (touchedDuring && !c.reported) {
      Push(c.trigger ? K::TriggerEnter : K::CollisionEnter, c);
      c.reported = true;
    }
    if (!touchingNow) {
      // Passed through within one step: the start and the end are both reported, in that order.
      if (c.reported) Push(c.trigger ? K::TriggerExit : K::CollisionExit, c);
      continue;
    }
    if (kept != i) {
      contacts_[kept] = std::move(contacts_[i]);
      keys_[kept] = keys_[i];
    }
    ++kept;
  }
  contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(kept), contacts_.end());
  keys_.resize(kept);
}

}  // namespace ff

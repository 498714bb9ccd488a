// Running contacts, their starts and ends, and the dispatch of both.
#include "platform/physics/ContactSet.h"

#include <algorithm>
#include <iterator>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace ff {

void ContactSet::Reserve(std::size_t colliders) {
  if (contacts_.capacity() < colliders) contacts_.reserve(colliders);
  keys_.reserve(contacts_.capacity());
  events_.reserve(2 * contacts_.capacity());
  dispatching_.reserve(2 * contacts_.capacity());
}

// A contact reports one pair of events in a usual step (its entry or its exit). Room for a pair per
// contact the list can hold is made when that list grows, in the step that grew it, so a burst of
// entries later does not reach a new longest event list mid-play. The two lists trade places.
void ContactSet::ReserveEvents() {
  if (const std::size_t room = 2 * contacts_.capacity(); events_.capacity() < room || dispatching_.capacity() < room) {
    events_.reserve(room);
    dispatching_.reserve(room);
  }
}

void ContactSet::Ignore(Key a, Key b, bool ignore) {
  const PairKey k = PairOf(a, b);
  if (ignore) {
    ignored_.insert(k);
  } else {
    ignored_.erase(k);
  }
}

void ContactSet::ForgetIgnored(Key k) {
  for (auto it = ignored_.begin(); it != ignored_.end();) {
    it = (it->first == k || it->second == k) ? ignored_.erase(it) : std::next(it);
  }
}

std::size_t ContactSet::IndexOf(const PairKey& k) const {
  return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), k) - keys_.begin());
}

const ContactSet::Contact* ContactSet::Find(const PairKey& k) const {
  const std::size_t i = IndexOf(k);
  return i < contacts_.size() && keys_[i] == k ? &contacts_[i].second : nullptr;
}

void ContactSet::Touch(Key aKey, const Ref<Collider>& aRef, Key bKey, const Ref<Collider>& bRef, bool trigger,
                       const ContactPoint& onA, const Vec3& velocityA, const Vec3& velocityB, long long step,
                       int sub) {
  const PairKey k = PairOf(aKey, bKey);
  const std::size_t i = IndexOf(k);
  if (i == contacts_.size() || keys_[i] != k) {
    contacts_.insert(contacts_.begin() + static_cast<std::ptrdiff_t>(i), {k, Contact{}});
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(i), k);
  }
  Contact& c = contacts_[i].second;
  const bool aFirst = aKey == k.first;
  if (c.stamp < 0 || !c.a) {
    // Stored with `a` as the lower key so the stored point's normal has one meaning.
    c.a = aFirst ? aRef : bRef;
    c.b = aFirst ? bRef : aRef;
    c.trigger = trigger;
  }
  c.stamp = step;
  c.lastSub = sub;
  // A trigger contact's point and velocities reach no one: its callbacks get the collider only.
  if (c.trigger) return;
  c.point = onA;
  if (!aFirst) c.point.normal = -c.point.normal;
  c.relativeVelocity = aFirst ? velocityB - velocityA : velocityA - velocityB;
}

void ContactSet::EndContactsOf(Key key) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    auto& entry = contacts_[i];
    if (entry.first.first != key && entry.first.second != key) {
      if (kept != i) {
        contacts_[kept] = std::move(entry);
        keys_[kept] = keys_[i];
      }
      ++kept;
      continue;
    }
    // The leaving side may already be gone by the time of the dispatch; Send checks both ids.
    if (entry.second.reported) {
      Push(entry.second.trigger ? ContactDispatch::Kind::TriggerExit : ContactDispatch::Kind::CollisionExit,
           entry.second);
    }
  }
  contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(kept), contacts_.end());
  keys_.resize(kept);
}

void ContactSet::Push(ContactDispatch::Kind kind, const Contact& c) {
  Event ea{kind, c.a, c.b, c.point, c.relativeVelocity};
  ContactPoint flipped = c.point;
  flipped.normal = -flipped.normal;
  Event eb{kind, c.b, c.a, flipped, -c.relativeVelocity};
  events_.push_back(ea);
  events_.push_back(eb);
}

void ContactSet::Dispatch() {
  using K = ContactDispatch::Kind;
  dispatching_.swap(events_);
  events_.clear();
  for (const Event& e : dispatching_) {
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    if (self == nullptr || other == nullptr || self->isDestroyed() || other->isDestroyed()) continue;
    Rigidbody* selfBody = self->attachedRigidbody();
    Ref<SceneObject> bodyObject = selfBody != nullptr ? Ref<SceneObject>(selfBody->gameObject()) : Ref<SceneObject>();
    if (e.kind == K::TriggerEnter || e.kind == K::TriggerExit) {
      ContactDispatch::Send(e.kind, e.self, bodyObject, e.other, nullptr);
    } else {
      const Collision collision(*self, *other, other->attachedRigidbody(), e.point, e.relativeVelocity);
      ContactDispatch::Send(e.kind, e.self, bodyObject, e.other, &collision);
    }
  }
  dispatching_.clear();
}

}  // namespace ff

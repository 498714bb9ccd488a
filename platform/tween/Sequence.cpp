// Laying tweens and callbacks out on a sequence's timeline.
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenManager.h"

namespace ff {

// Forwards each building call to the manager, naming the sequence by id_ and an added tween by its
// own id, so the layout work happens there. Without a manager the calls do nothing, and they
// return *this either way so that they chain.
Sequence& Sequence::Append(Tween tween) {
  if (manager_ != nullptr) manager_->Place(id_, tween.Id(), TweenManager::Placement::Append, 0.0);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (manager_ != nullptr) manager_->Place(id_, tween.Id(), TweenManager::Placement::Join, 0.0);
  return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
  if (manager_ != nullptr) manager_->Place(id_, tween.Id(), TweenManager::Placement::Insert, time);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (manager_ != nullptr) manager_->PlaceInterval(id_, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenAction action) {
  // The flag tells the two callback forms apart: true goes with a filler time of 0.0, while
  // InsertCallback passes false and its own time.
  if (manager_ != nullptr) manager_->PlaceCallback(id_, std::move(action), true, 0.0);
  return *this;
}

Sequence& Sequence::InsertCallback(float time, TweenAction action) {
  if (manager_ != nullptr) manager_->PlaceCallback(id_, std::move(action), false, time);
  return *this;
}

}  // namespace ff

// A handle to a sequence: tweens and callbacks laid out on one timeline that plays, loops, completes
// and is killed as a whole. The tweens in it belong to it from then on; control them through the
// sequence. Build it completely in the frame it is created, before it starts to play.
// The timeline itself runs linearly (each tween keeps its own ease); sequences do not nest, and a
// tween in one needs a finite number of loops. A tween's own delay shifts it on the timeline.
// Callbacks on the timeline also run when a yoyo cycle passes them backwards.
#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace ff {

class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(TweenManager* manager, TweenId id) : Tween(manager, id) {}

  // At the current end of the timeline.
  Sequence& Append(Tween tween);
  // Together with the item appended last (at the same start time).
  Sequence& Join(Tween tween);
  // At `time` seconds from the start of the timeline.
  Sequence& Insert(float time, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(TweenAction action);
  Sequence& InsertCallback(float time, TweenAction action);
};

}  // namespace ff

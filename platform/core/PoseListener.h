// Told when a transform's world pose may have changed: an edit of its own pose or of an ancestor's,
// or a change of parent. A transform that nobody has read since its last change is already marked
// stale and tells nothing more until it is read again, so a listener reads the pose once it has
// dealt with the news.
#pragma once

namespace ff {

class Transform;

class PoseListener {
 public:
  virtual void PoseChanged(const Transform& t) = 0;

 protected:
  ~PoseListener() = default;
};

}  // namespace ff

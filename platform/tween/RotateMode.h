// How a rotation tween gets from the current rotation to the requested Euler angles.
#pragma once

namespace ff {

enum class RotateMode {
  Shortest,   // the shortest turn between the two orientations (a turn to 360 is no turn at all)
  Beyond360,  // the Euler angles are interpolated as numbers, so -360 about z is one full turn
};

}  // namespace ff

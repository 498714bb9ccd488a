// What an AnimationData record drives. Stored as an int; the values are part of the record's identity.
#pragma once

namespace ff {

enum class AnimationType : int {
  Position = 0,  // local position; also the kind left in delay records
  Scale = 1,
  Rotation = 2,  // world rotation, from Euler angles in degrees
  Opacity = 3,   // alpha of the object's image
  Velocity = 4,
  TextOpacity = 5,
  Audio_Pitch = 6,
  Position_Curve = 7,  // kept for old content; nothing creates it and the sweep applies nothing
  Camera = 8,          // the camera rig's follow and aim offsets
};

}  // namespace ff

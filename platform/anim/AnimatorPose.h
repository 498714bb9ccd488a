// The body pose a state shows, as a number: the game names its own poses and registers the posed
// meshes that draw them with the renderer, so a machine's state names stay free for content authors.
// 0 is a state with nothing to show (helper states, wings).
#pragma once

namespace ff {

using AnimatorPose = int;
inline constexpr AnimatorPose NoPose = 0;

}  // namespace ff

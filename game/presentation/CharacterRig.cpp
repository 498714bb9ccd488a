// Poses of the runners: idle breathing, the run cycle, the fall, the glide, a trap's knock-back, the win
// dance.
#include "game/presentation/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "game/presentation/RunnerPose.h"

namespace ff {

namespace {
constexpr float TwoPi = 6.2831853f;
const Color Skin{1.0f, 0.84f, 0.7f, 1.0f};

// A limb hanging from `pivot`, turned by `swing` about x (forward is +z) and `spread` about z.
Mat4 Limb(const Mat4& root, Vec3 pivot, float swingDeg, float spreadDeg, Vec3 size) {
  Mat4 m = glm::translate(root, pivot);
  m = glm::rotate(m, glm::radians(spreadDeg), Vec3(0, 0, 1));
  m = glm::rotate(m, glm::radians(swingDeg), Vec3(1, 0, 0));
  m = glm::translate(m, Vec3(0.0f, -size.y, 0.0f));
  return glm::scale(m, size);
}
}  // namespace

void CharacterRig::Pose(AnimatorPose pose, float phase, const Color& body, std::vector<RenderSystem::PosedPart>& parts) {
  const float s = std::sin(TwoPi * phase);
  float armSwing = 0.0f, armSpread = 8.0f, legSwing = 0.0f, tilt = 0.0f, lift = 0.0f, back = 0.0f;
  switch (pose) {
    case RunnerPose::Run:
      armSwing = -40.0f * s;
      legSwing = 38.0f * s;
      tilt = 8.0f;
      lift = 0.06f * std::fabs(s);
      break;
    case RunnerPose::Fall:
      // No wings to hold it: upright, arms flung up and flailing, legs kicking.
      armSpread = 135.0f + 20.0f * s;
      legSwing = -18.0f + 10.0f * s;
      tilt = 4.0f;
      break;
    case RunnerPose::Glide:
      // Chest down into the wind, arms out like the wings they hold, legs tucked; a slow bob.
      armSpread = 92.0f + 3.0f * s;
      armSwing = 12.0f;
      legSwing = -14.0f;
      tilt = 30.0f;
      lift = 0.04f * s;
      break;
    case RunnerPose::KnockBack: {
      // Thrown up and back, arms flung over the head, then flat on the back behind the trap.
      const float p = std::clamp(phase, 0.0f, 1.0f);
      const float e = 1.0f - (1.0f - p) * (1.0f - p);
      tilt = -82.0f * e;
      lift = 0.55f * std::sin(3.14159265f * p) - 0.62f * e;
      back = -0.9f * e;
      armSpread = 40.0f + 110.0f * e;
      armSwing = -70.0f * e;
      legSwing = 30.0f * std::sin(3.14159265f * p);
      break;
    }
    case RunnerPose::Win:
      armSpread = 150.0f + 20.0f * s;
      legSwing = 10.0f * s;
      lift = 0.25f * std::fabs(s);
      break;
    default:
      armSpread = 8.0f + 3.0f * s;
      lift = 0.015f * s;
      break;
  }
  Mat4 root = glm::translate(Mat4(1.0f), Vec3(0.0f, lift, back));
  root = glm::rotate(root, glm::radians(tilt), Vec3(1, 0, 0));

  const Color legs = Color(body.r * 0.55f, body.g * 0.55f, body.b * 0.55f, body.a);
  // A see-through body (a ghost) has a see-through head too.
  const Color head = Color(Skin.r, Skin.g, Skin.b, body.a);
  parts.clear();
  parts.push_back({"Capsule", glm::scale(glm::translate(root, Vec3(0.0f, 0.1f, 0.0f)), Vec3(0.72f, 0.45f, 0.5f)), body});
  parts.push_back({"Sphere", glm::scale(glm::translate(root, Vec3(0.0f, 0.86f, 0.0f)), Vec3(0.56f)), head});
  parts.push_back({"Sphere", glm::scale(glm::translate(root, Vec3(0.0f, 0.98f, -0.04f)), Vec3(0.58f, 0.34f, 0.58f)), legs});
  const Vec3 arm(0.17f, 0.3f, 0.17f), leg(0.21f, 0.33f, 0.21f);
  parts.push_back({"Capsule", Limb(root, Vec3(-0.4f, 0.45f, 0.0f), armSwing, -armSpread, arm), body});
  parts.push_back({"Capsule", Limb(root, Vec3(0.4f, 0.45f, 0.0f), -armSwing, armSpread, arm), body});
  parts.push_back({"Capsule", Limb(root, Vec3(-0.17f, -0.3f, 0.0f), legSwing, 0.0f, leg), legs});
  parts.push_back({"Capsule", Limb(root, Vec3(0.17f, -0.3f, 0.0f), -legSwing, 0.0f, leg), legs});
}

}  // namespace ff

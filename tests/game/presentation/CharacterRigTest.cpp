// The runner's rig as the renderer draws it: seven parts in the body's colours, arms spread in the
// glide and hanging while idle.
#include <gtest/gtest.h>

#include "game/presentation/CharacterRig.h"
#include "game/presentation/RunnerPose.h"

namespace ff {
namespace {

Vec3 LeftHand(AnimatorPose pose) {
  std::vector<RenderSystem::PosedPart> parts;
  CharacterRig::Pose(pose, 0.25f, Color(0.95f, 0.55f, 0.2f, 1.0f), parts);
  EXPECT_EQ(parts.size(), 7u);  // torso, head, hair, two arms, two legs
  EXPECT_EQ(parts[0].color, Color(0.95f, 0.55f, 0.2f, 1.0f));
  // The left arm's far end: where the limb reaches from the shoulder.
  return Vec3(parts[3].local * Vec4(0.0f, -1.0f, 0.0f, 1.0f));
}

TEST(CharacterRigTest, ArmsHangWhileIdleAndSpreadInTheGlide) {
  const Vec3 idle = LeftHand(RunnerPose::Idle);
  const Vec3 gliding = LeftHand(RunnerPose::Fall);
  EXPECT_LT(idle.y, 0.2f);
  EXPECT_LT(gliding.x, idle.x - 0.3f);
  EXPECT_GT(gliding.y, idle.y + 0.3f);
  // A state with no pose stands as idle does.
  EXPECT_EQ(LeftHand(RunnerPose::None), idle);
}

}  // namespace
}  // namespace ff

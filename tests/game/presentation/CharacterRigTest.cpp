// The runner's rig as the renderer draws it: seven parts in the body's colours, arms spread in the
// glide and hanging while idle, the body leaning into the glide and thrown onto its back by a trap;
// and which of those poses a runner is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "GameFixture.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "game/presentation/CharacterRig.h"
#include "game/presentation/CourseLook.h"
#include "game/presentation/RunnerPose.h"
#include "platform/anim/Animator.h"

namespace ff {
namespace {

struct Posed {
  Vec3 head, leftHand;
};
Posed Pose(AnimatorPose pose, float phase = 0.25f) {
  std::vector<RenderSystem::PosedPart> parts;
  CharacterRig::Pose(pose, phase, Color(0.95f, 0.55f, 0.2f, 1.0f), parts);
  return {Vec3(parts[1].local * Vec4(0.0f, 0.0f, 0.0f, 1.0f)), Vec3(parts[3].local * Vec4(0.0f, -1.0f, 0.0f, 1.0f))};
}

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
  const Vec3 gliding = LeftHand(RunnerPose::Glide);
  EXPECT_LT(idle.y, 0.2f);
  EXPECT_LT(gliding.x, idle.x - 0.3f);
  EXPECT_GT(gliding.y, idle.y + 0.3f);
  // A state with no pose stands as idle does.
  EXPECT_EQ(LeftHand(RunnerPose::None), idle);
}

TEST(CharacterRigTest, TheGlideLeansForwardAndAKnockBackEndsOnTheBackBehind) {
  const Posed run = Pose(RunnerPose::Run), fall = Pose(RunnerPose::Fall), glide = Pose(RunnerPose::Glide);
  // Forward is +z: the gliding head is well ahead of the running and the upright falling ones, and lower.
  EXPECT_GT(glide.head.z, fall.head.z + 0.3f);
  EXPECT_GT(glide.head.z, run.head.z + 0.25f);
  EXPECT_LT(glide.head.y, fall.head.y - 0.05f);
  EXPECT_LT(glide.leftHand.x, -0.6f) << "arms spread out to the side";
  // The knock-back starts upright, goes up, and ends lying: the head behind the feet and near the ground.
  const Posed start = Pose(RunnerPose::KnockBack, 0.0f), mid = Pose(RunnerPose::KnockBack, 0.5f);
  const Posed end = Pose(RunnerPose::KnockBack, 1.0f), after = Pose(RunnerPose::KnockBack, 3.0f);
  EXPECT_GT(start.head.y, 0.5f);
  EXPECT_GT(mid.head.y, end.head.y + 0.5f);
  EXPECT_LT(end.head.z, -1.2f);
  EXPECT_LT(end.head.y, -0.4f);
  EXPECT_EQ(after.head, end.head) << "it lies still";
}

class RunnerPoseTest : public test::GameFixture {};

// The player from its template: its body's state on the ground, the glide in the air with wings on
// its sticks (the plain fall without), and the knock-back from a trap's hit on, run once over its time.
TEST_F(RunnerPoseTest, GlideInTheAirWithWingsAndKnockBackAfterATrap) {
  SceneObject& player = Spawn("Prefabs/Player/Player");
  Frame();
  auto poseNow = [&](float* phaseOut = nullptr) {
    AnimatorPose pose = RunnerPose::None;
    float phase = -1.0f;
    EXPECT_TRUE(CourseLook::PoseOf(player, pose, phase));
    if (phaseOut != nullptr) *phaseOut = phase;
    return pose;
  };
  CharMovement& movement = *player.GetComponent<CharMovement>();
  CharCollecter& collector = *player.GetComponent<CharCollecter>();
  EXPECT_NE(poseNow(), RunnerPose::Glide);
  movement.isGliding = true;
  EXPECT_NE(poseNow(), RunnerPose::Glide) << "no wings: it falls";
  ASSERT_TRUE(collector.CollectWeapon(Spawn("Prefabs/Player/Wing"), true));
  EXPECT_EQ(poseNow(), RunnerPose::Glide);
  movement.isGliding = false;
  EXPECT_NE(poseNow(), RunnerPose::Glide) << "back on the road";

  movement.isGliding = true;
  collector.trapHitAt = engine.time().Now();
  float phase = -1.0f;
  EXPECT_EQ(poseNow(&phase), RunnerPose::KnockBack) << "a hit runner is thrown back, wings or not";
  EXPECT_FLOAT_EQ(phase, 0.0f);
  Seconds(CourseLook::KnockBackSeconds / 2.0);
  EXPECT_EQ(poseNow(&phase), RunnerPose::KnockBack);
  EXPECT_NEAR(phase, 0.5f, 0.05f);
  Seconds(CourseLook::KnockBackSeconds);
  poseNow(&phase);
  EXPECT_FLOAT_EQ(phase, 1.0f);
}

// Carried wings are drawn as a fanned wing: longest a little out along the stick, shorter at the body
// and at the tip. A shed wing flutters (turns) as it falls and shrinks to nothing; its world is untouched.
TEST_F(RunnerPoseTest, CarriedWingsFanAndShedWingsFlutterAway) {
  SceneObject& player = Spawn("Prefabs/Player/Player");
  Frame();
  CharCollecter& collector = *player.GetComponent<CharCollecter>();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(collector.CollectWeapon(Spawn("Prefabs/Player/Wing"), true));
  Seconds(0.2);
  // The look reads only where a wing sits and its state: each is put in its place as landed.
  for (Ref<Weapon>& w : collector.wings) w->state = WeaponState::LANDED;
  auto length = [](const SceneObject& wing) {
    Mat4 m(1.0f);
    EXPECT_TRUE(CourseLook::WingLook(wing, m)) << "a carried wing";
    return glm::length(Vec3(m[0]));
  };
  const SceneObject& stick = *collector.leftStick;
  std::vector<float> lengths;
  for (const Transform* c : stick.transform().children()) {
    if (c->gameObject().GetComponent<Weapon>() != nullptr) lengths.push_back(length(c->gameObject()));
  }
  ASSERT_EQ(lengths.size(), 5u);
  const float longest = *std::max_element(lengths.begin(), lengths.end());
  EXPECT_LT(lengths.front(), longest - 0.2f);
  EXPECT_LT(lengths.back(), longest - 0.2f);

  Weapon& shed = *collector.wings.back();
  ASSERT_TRUE(collector.ReleaseWing());
  const Vec3 where = shed.transform().position();
  Mat4 m(1.0f);
  Seconds(0.1);
  ASSERT_TRUE(CourseLook::WingLook(shed.gameObject(), m));
  EXPECT_GT(glm::length(Vec3(m[0])), 0.8f);
  EXPECT_NE(m, Mat4(glm::scale(Mat4(1.0f), Vec3(glm::length(Vec3(m[0])))))) << "it turns as it falls";
  Seconds(CourseLook::ShedFadeSeconds);
  ASSERT_TRUE(CourseLook::WingLook(shed.gameObject(), m));
  EXPECT_LT(glm::length(Vec3(m[0])), 1e-4f);
  EXPECT_LT(shed.transform().position().y, where.y) << "and it still falls as the game has it";
}

}  // namespace
}  // namespace ff

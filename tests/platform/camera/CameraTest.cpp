// Camera projection to render pixels and back, and the follow-camera rig: offsets in the target's
// heading frame, damping, aiming, cleared targets and the shake's bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/FollowCamera.h"
#include "platform/math/Mathf.h"

namespace ff::test {
namespace {

// Runs an engine frame by frame and compares camera poses and projected points, axis by axis
// within a tolerance, with values worked out by hand. The first fixture puts one camera into the
// scene; the second adds a player and a rig that sits on an object of its own. A test moves the
// player or changes a rig setting, a frame lets the rig place itself, and the resulting pose is
// read from the output camera's transform. The order matters: a pose is compared only after a
// frame has carried the change through.
void ExpectNear(const Vec3& a, const Vec3& b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public EngineTest {
 protected:
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
};

TEST_F(CameraTest, ProjectsToRenderPixelsWithTheOriginBottomLeft) {
  engine.screen().SetSize(1080, 1920);
  // The resolution differs from the screen size on purpose: the expected centre is (360, 640),
  // half of 720x1280, where the screen size would give (540, 960).
  engine.screen().SetResolution(720, 1280);
  const float tanHalf = std::tan(30.0f * Mathf::Deg2Rad);
  const float d = 10.0f;
  const float aspect = 720.0f / 1280.0f;
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // At depth 10 the half height is 10 * tan(30°), about 5.77, and the half width is 0.5625 times
  // that, about 3.25. The last case goes half of that width to the right, so x = 360 + 180 = 540.
  // The z of each result is the depth in front of the camera.
  const Case cases[] = {
      {{0, 0, d}, {360, 640, d}},
      {{0, d * tanHalf, d}, {360, 1280, d}},                    // top edge
      {{-d * tanHalf * aspect, -d * tanHalf, d}, {0, 0, d}},    // bottom-left corner
      {{d * tanHalf * aspect * 0.5f, 0, d}, {540, 640, d}},     // +x is right
  };
  for (const Case& c : cases) ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, RaysThroughPixelsProjectBackOntoThemFromAnyPose) {
  cameraObject.transform().SetPosition({4, 20, -7});
  cameraObject.transform().SetEulerAngles({35, 120, 0});
  // Passed to both calls below, so the round trip does not depend on the engine's current
  // resolution.
  const Vec2 size(720, 1280);
  // The renderer's view matrix agrees with the projection's view space.
  const Vec3 probe(9, -3, 30);
  const Vec4 viewed = camera.WorldToCameraMatrix() * Vec4(probe, 1.0f);
  // The expected value is the offset from the camera turned back by its rotation, with no sign
  // flipped, so view space keeps +z pointing forward.
  ExpectNear(Vec3(viewed), glm::inverse(cameraObject.transform().rotation()) * (probe - Vec3(4, 20, -7)), 1e-4f);
  const Vec2 pixels[] = {{0, 0}, {360, 640}, {719, 1279}, {100, 1200}, {650, 30}};
  for (const Vec2& p : pixels) {
    const CameraRay ray = camera.ScreenPointToRay(p, size);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    ExpectNear(ray.origin, {4, 20, -7}, 1e-5f);
    // Two distances along one ray must land on the same pixel, which catches an error in direction
    // that a single near point could hide.
    for (float dist : {1.0f, 50.0f}) {
      const Vec3 s = camera.WorldToScreenPoint(ray.GetPoint(dist), size);
      EXPECT_NEAR(s.x, p.x, 0.05f);
      EXPECT_NEAR(s.y, p.y, 0.05f);
      EXPECT_GT(s.z, 0.0f);
    }
  }
}

class FollowCameraTest : public CameraTest {
 protected:
  SceneObject& player = scene.CreateObject("Player");
  SceneObject& vcamObject = scene.CreateObject("VCAM");
  // No output is set here, and the rig then drives the main camera, which is the one the base
  // fixture made.
  FollowCamera& rig = vcamObject.AddComponent<FollowCamera>();

  void SetUp() override {
    rig.follow = player;
    rig.lookAt = player;
    rig.body.followOffset = {3, 25, -23};
    rig.aim.aimOffset = {0, 6, 0};
  }
  Vec3 Look() const { return cameraObject.transform().forward(); }
};

TEST_F(FollowCameraTest, OffsetIsKeptInTheTargetsHeadingFrameAndTheMainCameraFollows) {
  struct Case {
    float heading;
    Vec3 expected;  // camera position relative to the target
  };
  // A heading of 90 turns the offset's +z towards +x and its +x towards -z, so (3, 25, -23)
  // becomes (-23, 25, -3). Height is the same in each case.
  const Case cases[] = {{0, {3, 25, -23}}, {90, {-23, 25, -3}}, {180, {-3, 25, 23}}, {270, {23, 25, 3}}};
  for (const Case& c : cases) {
    player.transform().SetPosition({10, 1, 40});
    // Pitch and roll of the runner must not tip the camera; only the heading turns the offset.
    player.transform().SetEulerAngles({20, c.heading, 15});
    // The heading jumps by 90 between cases; without the snap, damping would leave the rig
    // trailing behind the expected place.
    rig.SnapToTargets();
    Frame();
    ExpectNear(cameraObject.transform().position(), Vec3(10, 1, 40) + c.expected, 1e-3f);
    ExpectNear(vcamObject.transform().position(), Vec3(10, 1, 40) + c.expected, 1e-3f);
    // The player's position plus the aim offset: (10, 1, 40) + (0, 6, 0). The runner's pitch and
    // roll do not tilt this offset either.
    const Vec3 aimPoint = Vec3(10, 7, 40);
    ExpectNear(Look(), SafeNormalize(aimPoint - cameraObject.transform().position()), 1e-4f);
  }
}

TEST_F(FollowCameraTest, DampingTrailsSmoothlyAndConverges) {
  Frame();  // the first frame with a target places the rig without damping
  const Vec3 start = rig.basePosition();
  player.transform().SetPosition({0, 0, 10});
  // The heading is unchanged, so the rig's goal moves by just as much as the player did.
  const Vec3 goal = start + Vec3(0, 0, 10);

  Frame();
  const float afterOne = rig.basePosition().z;
  EXPECT_GT(afterOne, start.z);
  EXPECT_LT(afterOne, goal.z - 5.0f);  // a 1 s smoothing time closes far less than half in one frame

  float last = afterOne;
  for (int i = 0; i < 600; ++i) {  // ten smoothing times
    Frame();
    const float z = rig.basePosition().z;
    EXPECT_GE(z, last - 1e-5f);  // never overshoots backwards
    EXPECT_LE(z, goal.z + 1e-4f);
    last = z;
  }
  ExpectNear(rig.basePosition(), goal, 1e-3f);
}

TEST_F(FollowCameraTest, ClearedTargetsLeaveTheCameraWhereItIsStillLookingTheSameWay) {
  Frame();
  const Vec3 placed = cameraObject.transform().position();
  const Quat looking = cameraObject.transform().rotation();

  // Only the position target is cleared, so the rig must stay put while it keeps turning towards
  // the player.
  rig.follow.Reset();
  player.transform().SetPosition({0, -30, 50});
  Frames(30);
  ExpectNear(cameraObject.transform().position(), placed, 1e-5f);
  // Still aimed at the target as it falls away.
  ExpectNear(Look(), SafeNormalize(Vec3(0, -24, 50) - placed), 1e-4f);

  rig.lookAt.Reset();
  const Quat now = cameraObject.transform().rotation();
  player.transform().SetPosition({50, 0, 0});
  Frames(30);
  EXPECT_LT(Rotation::Angle(cameraObject.transform().rotation(), now), 1e-2f);
  // Shows that the camera did turn while it was still aiming; otherwise a rig that never rotates
  // would pass the check above.
  EXPECT_GT(Rotation::Angle(now, looking), 1.0f);

  // A destroyed target reads as cleared too.
  rig.follow = player;
  rig.lookAt = player;
  Frames(2);
  scene.Destroy(player);
  // Destruction takes effect during this frame, so the resting position is read only after it.
  Frame();
  const Vec3 left = cameraObject.transform().position();
  Frames(10);
  ExpectNear(cameraObject.transform().position(), left, 1e-5f);
}

TEST_F(FollowCameraTest, NoiseStaysWithinItsAmplitudeMovesSmoothlyAndStopsAtZero) {
  rig.body.damping = {0, 0, 0};
  rig.noise.amplitudeGain = 1.41f * 0.85f;
  rig.noise.frequencyGain = 0.025f;
  // A reference, so the bounds below follow the current gain; they have to be checked before the
  // gain is set to zero.
  const FollowCamera::NoiseStage& n = rig.noise;
  Frame();
  Vec3 prev = rig.noisePosition();
  // Starts inverted, so the first sample replaces both bounds.
  Vec3 lo(1e9f), hi(-1e9f);
  float maxStep = 0.0f;
  // 3000 frames at 1/60 s are 50 s, which gives the slow shake time to cover enough of its range
  // for the spread check.
  for (int i = 0; i < 3000; ++i) {
    Frame();
    const Vec3 p = rig.noisePosition();
    const Vec3 a = rig.noiseAngles();
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(std::fabs(p[k]), n.amplitudeGain * n.positionAmplitude[k] + 1e-6f);
      EXPECT_LE(std::fabs(a[k]), n.amplitudeGain * n.angleAmplitude[k] + 1e-6f);
    }
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    maxStep = std::max(maxStep, glm::length(p - prev));
    prev = p;
  }
  // It really shakes, over a good part of its range, yet never jumps between frames.
  for (int k = 0; k < 3; ++k) EXPECT_GT(hi[k] - lo[k], 0.3f * n.amplitudeGain * n.positionAmplitude[k]);
  EXPECT_LT(maxStep, 0.05f);
  // The shake is an offset in the rig's own axes, added on top of the base pose, and prev holds
  // the last frame's offset. The base pose itself stays free of shake.
  ExpectNear(cameraObject.transform().position(), rig.basePosition() + rig.baseRotation() * prev, 1e-4f);

  rig.noise.amplitudeGain = 0.0f;
  rig.noise.frequencyGain = 0.0f;
  Frame();
  ExpectNear(cameraObject.transform().position(), rig.basePosition(), 1e-6f);
  EXPECT_LT(Rotation::Angle(cameraObject.transform().rotation(), rig.baseRotation()), 1e-3f);
}

TEST_F(FollowCameraTest, DrivesTheChosenOutputAndTheMainCameraIsTheFirstLiveOne) {
  auto& system = engine.Service<CameraSystem>();
  EXPECT_EQ(system.MainCamera(), &camera);
  SceneObject& other = scene.CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  rig.output = second;
  Frame();
  ExpectNear(other.transform().position(), rig.basePosition(), 1e-5f);
  // The main camera was never moved, so it is still at the origin: a rig with a chosen output
  // drives that one alone.
  ExpectNear(cameraObject.transform().position(), Vec3(0), 1e-6f);

  cameraObject.SetActive(false);
  EXPECT_EQ(system.MainCamera(), &second);
  system.SetMainCamera(&camera);
  EXPECT_EQ(system.MainCamera(), &second);  // the chosen one is inactive
  cameraObject.SetActive(true);
  // The choice made while the camera was inactive does not have to be repeated once it is active
  // again.
  EXPECT_EQ(system.MainCamera(), &camera);
}

}  // namespace
}  // namespace ff::test

// The camera rig as AnimationManager controls it: defaults at first activation, the immediate
// offset, camera records, resets that leave records running, the shake and its time limit, and the
// offsets showing on the main camera.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/services/AnimationManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"

namespace ff::test {
namespace {

float Smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

void ExpectVecNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraRigTest : public EngineTest {
 protected:
  SceneObject& player = scene.CreateObject("Player");
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  SceneObject& vcamObject = scene.CreateObject("VCAM");
  FollowCamera& vcam = vcamObject.AddComponent<FollowCamera>();
  SceneObject& managerObject = scene.CreateObject("AnimationManager");
  AnimationManager& manager = managerObject.AddComponent<AnimationManager>();

  void SetUp() override {
    cameraObject.SetTag("MainCamera");
    vcamObject.SetTag("VCAM");
    managerObject.SetTag("AnimationManager");
    vcam.body.followOffset = {1, 1, 1};  // whatever the scene had: first activation restores the defaults
    vcam.noise.amplitudeGain = 2.0f;
    vcam.follow = player;
    vcam.lookAt = player;
    vcam.body.damping = {0, 0, 0};
    Frames(1, 0.25);
  }
  void Step(int n = 1) { Frames(n, 0.25); }
};

TEST_F(CameraRigTest, FirstActivationSetsTheDefaultsWithoutShake) {
  ExpectVecNear(manager.FollowOffset(), Vec3(3, 25, -23));
  ExpectVecNear(manager.AimOffset(), Vec3(0, 6, 0));
  EXPECT_EQ(manager.NoiseAmplitude(), 0.0f);
  EXPECT_EQ(manager.NoiseFrequency(), 0.0f);
  // The offsets are what the player sees through the main camera.
  ExpectVecNear(cameraObject.transform().position(), Vec3(3, 25, -23), 1e-4f);
}

TEST_F(CameraRigTest, SetCameraOffsetIsRelativeToTheDefaultNotToTheLastValue) {
  const struct {
    Vec3 offset;
    Vec3 expected;
  } cases[] = {{{3, 2, -2}, {6, 27, -25}}, {{3, 2, -2}, {6, 27, -25}}, {{0, 0, 0}, {3, 25, -23}}};
  manager.AnimateCamera({0, 0, 0}, {1, 1, 1}, 0.0f);  // a stray aim value must survive
  Step();
  for (const auto& c : cases) {
    manager.SetCameraOffset(c.offset);
    ExpectVecNear(manager.FollowOffset(), c.expected);
  }
  ExpectVecNear(manager.AimOffset(), Vec3(0, 6, 0));  // a zero-length record applies nothing
}

TEST_F(CameraRigTest, AnimateCameraGlidesAlongSmoothstepAndLandsExactlyWhenItsTimeIsReached) {
  manager.AnimateCamera({0, 13, -20}, {0, 6, 0}, 0.5f);
  Step();
  const float s = Smoothstep(0.5f);
  ExpectVecNear(manager.FollowOffset(), Vec3(3 - 3 * s, 25 - 12 * s, -23 + 3 * s));
  ExpectVecNear(manager.AimOffset(), Vec3(0, 6, 0));
  Step();
  ExpectVecNear(manager.FollowOffset(), Vec3(0, 13, -20), 0.0f);
  ExpectVecNear(cameraObject.transform().position(), Vec3(0, 13, -20), 1e-4f);
}

TEST_F(CameraRigTest, ResetAtOnceOrOverTimeAndResetLeavesRunningRecordsWriting) {
  manager.SetCameraOffset({10, 10, 10});
  manager.ResetCamera();
  ExpectVecNear(manager.FollowOffset(), Vec3(3, 25, -23));

  manager.SetCameraOffset({4, 0, 0});
  manager.ResetCamera(1.0f);
  Step(2);
  ExpectVecNear(manager.FollowOffset(), Vec3(7 - 4 * Smoothstep(0.5f), 25, -23));
  Step(2);
  ExpectVecNear(manager.FollowOffset(), Vec3(3, 25, -23));

  manager.AnimateCamera({0, 13, -20}, {0, 2, 0}, 1.0f);
  Step();
  manager.Reset();
  ExpectVecNear(manager.FollowOffset(), Vec3(3, 25, -23));
  Step(3);
  ExpectVecNear(manager.FollowOffset(), Vec3(0, 13, -20));  // the record outlived the reset
  ExpectVecNear(manager.AimOffset(), Vec3(0, 2, 0));
}

TEST_F(CameraRigTest, ShakeStartsStopsAndEndsByItselfAfterItsLimit) {
  manager.StartShakeCam(1.41f);
  EXPECT_FLOAT_EQ(manager.NoiseAmplitude(), 1.41f * 0.85f);
  EXPECT_FLOAT_EQ(manager.NoiseFrequency(), 0.025f);
  Step(8);
  EXPECT_GT(glm::length(vcam.noisePosition()), 0.0f);  // the main camera really shakes

  manager.StopShakeCam();
  EXPECT_EQ(manager.NoiseAmplitude(), 0.0f);
  EXPECT_EQ(manager.NoiseFrequency(), 0.0f);
  EXPECT_FLOAT_EQ(manager.CamShakeCounter(), 2.0f);  // stopping leaves the counter alone

  // The limit is 100000 s of game time since the last start; frames that long only come from Sweep.
  manager.StartShakeCam();
  manager.Sweep(60000.0f, 0.0f, GameTime::PhysicsStep);
  manager.Sweep(60000.0f, 0.0f, GameTime::PhysicsStep);
  EXPECT_FLOAT_EQ(manager.NoiseAmplitude(), 0.85f);
  manager.Sweep(0.0f, 0.0f, GameTime::PhysicsStep);  // the counter is past the limit: silenced
  EXPECT_EQ(manager.NoiseAmplitude(), 0.0f);
  manager.StartShakeCam();  // a fresh start sets the counter back
  manager.Sweep(1.0f, 0.0f, GameTime::PhysicsStep);
  EXPECT_FLOAT_EQ(manager.NoiseAmplitude(), 0.85f);
  EXPECT_FLOAT_EQ(manager.CamShakeCounter(), 1.0f);
}

}  // namespace
}  // namespace ff::test

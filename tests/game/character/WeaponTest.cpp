// The wing item's flight onto its place (the arc at mid-flight, the instant flight) and its release.
#include <gmock/gmock.h>

#include "RunnerFixture.h"
#include "platform/render/MeshRenderer.h"

namespace ff::test {
namespace {

class WeaponTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    holder = &scene.CreateObject("Stick");
    wingObject = &Wing(Vec3(0.0f));
    wing = wingObject->GetComponent<Weapon>();
    // The step runs the new objects' first activations, so each test calls FlyTo on a wing that
    // has already started.
    Step();
  }
  SceneObject* holder = nullptr;
  SceneObject* wingObject = nullptr;
  Weapon* wing = nullptr;
};

TEST_F(WeaponTest, MidFlightTheArcIsAtItsFullHeight) {
  // Read before the flight, which blends the material from white back to this colour.
  const Color own = wing->MaterialColor();
  wing->FlyTo(*holder, Vec3(2, 0, 0), 4.0f, 4.0f, true, Vec3(2.0f), Vec3(0, 90, 0), 1.0f);
  EXPECT_EQ(wing->GetState(), WeaponState::FLYING);
  wing->timeCounter = 0.5f;
  // The flight blends from the wing's current local position, not its take-off point: half way
  // from here is (1.5, 0.5, 0.5), whereas from the origin it would be (1, 0, 0).
  wingObject->transform().SetLocalPosition(Vec3(1, 1, 1));
  Step();
  // From (1,1,1) half way to (2,0,0), then 4 towards local -x and 4 towards local +z.
  EXPECT_LT(glm::length(wingObject->transform().localPosition() - Vec3(1.5f - 4.0f, 0.5f, 0.5f + 4.0f)), 1e-5f);
  EXPECT_LT(glm::length(wingObject->transform().localScale() - Vec3(1.5f)), 1e-5f);
  const Color half = Color::Lerp(Color::White(), own, 0.5f);
  EXPECT_NEAR(wing->MaterialColor().r, half.r, 1e-5f);
  // Thirty steps at 50 a second make 0.6 s, more than the 0.5 s of flight left.
  Step(30);
  EXPECT_EQ(wing->GetState(), WeaponState::LANDED);
  EXPECT_LT(glm::length(wingObject->transform().localPosition() - Vec3(2, 0, 0)), 1e-5f);
}

TEST_F(WeaponTest, InstantFlightPlacesAtOnceAndEndsOnTheNextStep) {
  wing->FlyTo(*holder, Vec3(0, 3, 0), 4.0f, 4.0f, true, Vec3(2.0f), Vec3(0, 90, 0), 0.0f);
  EXPECT_EQ(wingObject->transform().localPosition(), Vec3(0, 3, 0));
  EXPECT_LT(Rotation::Angle(wingObject->transform().localRotation(), Rotation::Euler(0, 90, 0)), 0.01f);
  // With zero duration FlyTo sets position and rotation itself; the scale stays at 1 until the
  // step that lands the wing.
  EXPECT_EQ(wingObject->transform().localScale(), Vec3(1.0f));
  EXPECT_TRUE(wing->rigidbody->isKinematic());
  EXPECT_FALSE(wing->rigidbody->detectCollisions());
  Step();
  EXPECT_EQ(wing->GetState(), WeaponState::LANDED);
  EXPECT_EQ(wingObject->transform().localScale(), Vec3(2.0f));
}

TEST_F(WeaponTest, ReleasedWhileFlyingItDetachesFallsAndIsGoneAfterThreeSeconds) {
  // Raising the holder sets world and local positions 10 apart, so a detach that kept the local
  // position would show as a jump.
  holder->transform().SetPosition(Vec3(0, 10, 0));
  wing->FlyTo(*holder, Vec3(1, 0, 0), 4.0f, 4.0f, true, Vec3(1.0f), Vec3(0.0f), 1.0f);
  Step(10);
  const Vec3 at = wingObject->transform().position();
  wing->Release();
  EXPECT_EQ(wing->GetState(), WeaponState::DROPPED);
  EXPECT_EQ(wingObject->transform().parent(), nullptr);
  EXPECT_LT(glm::length(wingObject->transform().position() - at), 1e-5f);
  // The wing is destroyed during this test, so its end is checked through a Ref, which turns
  // false, and not through the raw pointers, which would dangle.
  Ref<SceneObject> ref = wingObject;
  const float vy = wing->rigidbody->velocity().y;
  Step();
  EXPECT_LT(wing->rigidbody->velocity().y, vy - 2.5f + 1e-3f);  // the extra push on top of gravity
  // With the step above this makes about 2.92 s since the release, just short of three; the next
  // 0.2 s passes it.
  Seconds(2.9);
  EXPECT_TRUE(ref);
  Seconds(0.2);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace ff::test

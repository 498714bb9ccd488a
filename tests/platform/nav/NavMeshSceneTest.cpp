// The mesh read from the level's tagged platforms and their box colliders.
#include <cmath>

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/math/Mathf.h"
#include "platform/nav/ConvexPolygon2D.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"

namespace ff::test {
namespace {

class NavMeshSceneTest : public EngineTest {
 protected:
  SceneObject& Platform(const Vec3& at, const Vec3& size, const Vec3& euler = Vec3(0.0f), const Vec3& scale = Vec3(1.0f),
                        SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject("Platform", parent);
    o.SetTag("Platform");
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    o.AddComponent<BoxCollider>(size);
    return o;
  }
};

TEST_F(NavMeshSceneTest, WalkableTopsComeFromTheSolidBoxCollidersOfActivePlatforms) {
  // A long, turned, scaled platform whose collider is offset upwards: its top is at 1 + 2 * (0.5 + 0.25).
  SceneObject& main = Platform(Vec3(0, 1, 0), Vec3(4, 1, 10), Vec3(0, 30, 0), Vec3(1, 2, 1));
  main.GetComponent<BoxCollider>()->SetCenter(Vec3(0, 0.25f, 0));
  // A child of a scaled parent: its world size doubles along x.
  SceneObject& parent = scene.CreateObject("Holder");
  parent.transform().SetLocalScale(Vec3(2, 1, 1));
  parent.transform().SetLocalPosition(Vec3(40, 0, 0));
  Platform(Vec3(0, 0, 0), Vec3(3, 1, 3), Vec3(0), Vec3(1), &parent);
  // Not walkable ground: inactive, a trigger, a disabled collider, another tag, too steep.
  Platform(Vec3(100, 0, 0), Vec3(3, 1, 3)).SetActive(false);
  Platform(Vec3(110, 0, 0), Vec3(3, 1, 3)).GetComponent<BoxCollider>()->SetIsTrigger(true);
  Platform(Vec3(120, 0, 0), Vec3(3, 1, 3)).GetComponent<BoxCollider>()->SetEnabled(false);
  Platform(Vec3(130, 0, 0), Vec3(3, 1, 3)).SetTag("Tower");
  Platform(Vec3(140, 0, 0), Vec3(3, 1, 3), Vec3(45, 0, 0));

  NavMesh& mesh = engine.Service<NavMesh>();
  mesh.Build(scene.FindObjectsWithTag("Platform"));
  ASSERT_EQ(mesh.polygons().size(), 2u);
  EXPECT_EQ(mesh.regionCount(), 2);

  const NavHit top = mesh.FindNearest(Vec3(0, 10, 0));
  EXPECT_NEAR(top.position.y, 2.5f, 1e-4f);
  EXPECT_NEAR(ConvexPolygon2D::SignedArea(mesh.polygons()[top.polygon].outline), 40.0f, 1e-3f);
  // Along the turned long axis the top reaches 5 units from the centre.
  const Vec3 along(5 * std::sin(30 * Mathf::Deg2Rad), 2.5f, 5 * std::cos(30 * Mathf::Deg2Rad));
  EXPECT_NEAR(Distance(mesh.FindNearest(along * 1.2f).position, along), 0.0f, 1e-3f);

  const NavHit child = mesh.FindNearest(Vec3(40, 5, 0));
  EXPECT_NEAR(ConvexPolygon2D::SignedArea(mesh.polygons()[child.polygon].outline), 18.0f, 1e-3f);
  EXPECT_NEAR(mesh.polygons()[child.polygon].boundsMax.x, 43.0f, 1e-4f);
}

}  // namespace
}  // namespace ff::test

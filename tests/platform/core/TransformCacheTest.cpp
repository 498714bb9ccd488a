// World poses are kept between reads: every kind of edit, on the object or on any ancestor, must show in
// the next read of a descendant, exactly as if the chain were composed afresh.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "TestEngine.h"
#include "platform/core/PoseListener.h"

namespace ff::test {
namespace {

// The chain composed from the local poses alone, with no cache involved.
Mat4 Composed(const Transform& t) {
  // Read right to left, a point is scaled first, then rotated, then moved; another order would let
  // the scale or rotation act on the local position too.
  const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1.0f), t.localScale());
  // The parent's matrix goes on the left, so a point passes through the local pose first and the
  // recursion ends at the object without a parent.
  return t.parent() != nullptr ? Composed(*t.parent()) * local : local;
}

// Kept apart from the matrix because scale is mixed into the matrix's columns. Normalizing at each
// level stops rounding from drifting the quaternion away from unit length down the chain.
Quat ComposedRotation(const Transform& t) {
  return t.parent() != nullptr ? Rotation::Normalize(ComposedRotation(*t.parent()) * t.localRotation())
                               : t.localRotation();
}

// Multiplies axis by axis and ignores rotations between the levels: a root scale of (0.5, 1, 3)
// over a mid scale of 2 gives (1, 2, 6) at mid.
Vec3 ComposedScale(const Transform& t) {
  return t.parent() != nullptr ? ComposedScale(*t.parent()) * t.localScale() : t.localScale();
}

// The largest absolute difference over the 16 elements, so one wrong element cannot be averaged
// away. glm indexes the column first, then the row.
float MaxDifference(const Mat4& a, const Mat4& b) {
  float d = 0.0f;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) d = std::max(d, std::fabs(a[c][r] - b[c][r]));
  }
  return d;
}

// A chain of three, Root over Mid over Leaf, with Other as a separate root to move branches to.
// Edits are made anywhere in it, but the checks read the leaf, which depends on every level above.
class TransformCacheTest : public EngineTest {
 protected:
  // Members are initialised in declaration order, so each parent must be declared before the child
  // that takes its address.
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& mid = scene.CreateObject("Mid", &root);
  SceneObject& leaf = scene.CreateObject("Leaf", &mid);
  SceneObject& other = scene.CreateObject("Other");

  // The turned root and scaled mid make the order of composition matter; with identity poses a
  // wrongly composed chain could still match.
  TransformCacheTest() {
    root.transform().SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
    root.transform().SetLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    mid.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
    mid.transform().SetLocalScale(Vec3(2.0f));
    leaf.transform().SetLocalPosition(Vec3(0.5f, 0.0f, 0.0f));
    other.transform().SetLocalPosition(Vec3(-4.0f, 0.0f, 1.0f));
    other.transform().SetLocalEulerAngles(Vec3(10.0f, 0.0f, 45.0f));
  }

  // Every world read of the leaf (and of its inverse) after the edit matches the fresh composition.
  void ExpectFresh(const std::string& edit) {
    const Transform& t = leaf.transform();
    const Mat4 m = Composed(t);
    EXPECT_LT(MaxDifference(t.LocalToWorldMatrix(), m), 1e-5f) << edit;
    // Column 3 of the matrix holds the translation, which is the world position.
    EXPECT_LT(glm::length(t.position() - Vec3(m[3])), 1e-5f) << edit;
    EXPECT_LT(glm::length(t.TransformPoint(Vec3(1.0f, 2.0f, 3.0f)) - Vec3(m * Vec4(1.0f, 2.0f, 3.0f, 1.0f))), 1e-4f)
        << edit;
    const Vec3 world(3.0f, -1.0f, 2.0f);
    EXPECT_LT(glm::length(t.InverseTransformPoint(world) - Vec3(glm::inverse(m) * Vec4(world, 1.0f))), 1e-4f)
        << edit;
    // Compared with the rotation alone, since the full matrix would stretch the direction by the
    // chain's scale.
    EXPECT_LT(glm::length(t.forward() - ComposedRotation(t) * Vectors::Forward), 1e-5f) << edit;
    EXPECT_LT(glm::length(t.lossyScale() - ComposedScale(t)), 1e-5f) << edit;
  }
};

TEST_F(TransformCacheTest, EveryEditShowsInTheNextReadOfADescendant) {
  Transform& r = root.transform();
  Transform& m = mid.transform();
  Transform& l = leaf.transform();
  // The edits run in this order on the same objects and build on each other: "that parent moves"
  // reaches the leaf only because the entry before it put the leaf under Other.
  const std::vector<std::pair<std::string, std::function<void()>>> edits = {
      {"root local position", [&] { r.SetLocalPosition(Vec3(5.0f, 0.0f, -1.0f)); }},
      {"root local rotation", [&] { r.SetLocalRotation(Rotation::Euler(0.0f, 90.0f, 0.0f)); }},
      {"root local euler angles", [&] { r.SetLocalEulerAngles(Vec3(20.0f, 0.0f, 0.0f)); }},
      {"root local scale", [&] { r.SetLocalScale(Vec3(0.5f, 1.0f, 3.0f)); }},
      {"mid world position", [&] { m.SetPosition(Vec3(0.0f, 10.0f, 0.0f)); }},
      {"mid world rotation", [&] { m.SetRotation(Rotation::Euler(0.0f, 0.0f, 60.0f)); }},
      {"root translate", [&] { r.Translate(Vec3(0.0f, -3.0f, 0.0f)); }},
      {"mid rotate locally", [&] { m.Rotate(Vec3(0.0f, 15.0f, 0.0f)); }},
      {"mid rotate in world space", [&] { m.Rotate(Vec3(15.0f, 0.0f, 0.0f), true); }},
      {"root look at", [&] { r.LookAt(Vec3(10.0f, 0.0f, 10.0f)); }},
      {"leaf moves to another parent, world pose kept", [&] { l.SetParent(&other.transform(), true); }},
      {"that parent moves", [&] { other.transform().SetLocalPosition(Vec3(0.0f, 7.0f, 0.0f)); }},
      {"leaf back under mid, local pose kept", [&] { l.SetParent(&m, false); }},
      {"mid leaves the root", [&] { m.SetParent(nullptr, true); }},
      {"the old root moves without it", [&] { r.SetLocalPosition(Vec3(100.0f, 0.0f, 0.0f)); }},
      {"mid goes under the leaf's old parent", [&] { m.SetParent(&other.transform(), false); }},
      {"leaf's own local position", [&] { l.SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f)); }},
  };
  for (const auto& [name, edit] : edits) {
    (void)leaf.transform().position();  // the pose is cached before every edit
    (void)leaf.transform().WorldToLocalMatrix();
    edit();
    ExpectFresh(name);
  }
}

// A turn of an object keeps its world position (it is not recomputed), but a reader that took only
// that position must still learn of every later edit that moves it or turns it: its listener is told
// and its version moves, whether the position was read alone or with the rest of the pose.
TEST_F(TransformCacheTest, APositionReadAloneStillLearnsOfEveryLaterEdit) {
  struct Counter final : PoseListener {
    virtual ~Counter() = default;
    int told = 0;
    void PoseChanged(const Transform&) override { ++told; }
  } counter;
  Transform& l = leaf.transform();
  l.SetPoseListener(&counter);
  const std::vector<std::pair<std::string, std::function<void()>>> edits = {
      {"leaf's own rotation", [&] { l.SetLocalRotation(Rotation::Euler(0.0f, 45.0f, 0.0f)); }},
      {"leaf's own scale", [&] { l.SetLocalScale(Vec3(3.0f)); }},
      {"root moves", [&] { root.transform().SetLocalPosition(Vec3(0.0f, 9.0f, 0.0f)); }},
      {"mid turns", [&] { mid.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 30.0f)); }},
      {"leaf's own rotation again", [&] { l.SetLocalEulerAngles(Vec3(5.0f, 0.0f, 0.0f)); }},
      {"leaf's own position", [&] { l.SetLocalPosition(Vec3(1.0f, 1.0f, 1.0f)); }},
      {"mid grows", [&] { mid.transform().SetLocalScale(Vec3(0.5f)); }},
  };
  for (const bool whole : {false, true}) {
    for (const auto& [name, edit] : edits) {
      const std::string what = name + (whole ? " (whole pose read)" : " (position read alone)");
      const Vec3 before = l.position();
      if (whole) (void)l.rotation();
      const std::uint32_t version = l.poseVersion();
      const int told = counter.told;
      edit();
      EXPECT_NE(l.poseVersion(), version) << what;
      EXPECT_EQ(counter.told, told + 1) << what;
      if (name.rfind("leaf's own rotation", 0) == 0 || name == "leaf's own scale") {
        EXPECT_EQ(l.position(), before) << what;  // to the bit: the same arithmetic kept
      }
      ExpectFresh(what);
    }
  }
  l.SetPoseListener(nullptr);
}

// Objects built from a template or cloned get their local poses written directly: their first read
// must compose them, under the new parent too.
TEST_F(TransformCacheTest, ClonesAndTemplateCopiesReadTheirOwnPose) {
  (void)leaf.transform().position();
  // Taken after the leaf's world pose was read, so a copy that carried that pose along would be
  // caught below.
  const Prefab prefab = Prefab::FromObject(mid);
  SceneObject& built = scene.Instantiate(prefab, Vec3(0.0f, 0.0f, -5.0f), Rotation::Euler(0.0f, 180.0f, 0.0f));
  SceneObject& cloned = scene.Clone(mid, Vec3(8.0f, 1.0f, 0.0f), Rotation::Euler(0.0f, 0.0f, 90.0f), &other);
  for (SceneObject* copy : {&built, &cloned}) {
    Transform* copiedLeaf = copy->transform().Find("Leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    EXPECT_LT(MaxDifference(copiedLeaf->LocalToWorldMatrix(), Composed(*copiedLeaf)), 1e-5f) << copy->name();
    // Matching the composition is not enough if the copy landed on its source. The source leaf is
    // near (2.87, 2, 4.23), while the built root is at (0, 0, -5).
    EXPECT_GT(glm::length(copiedLeaf->position() - leaf.transform().position()), 1.0f) << copy->name();
  }
}

}  // namespace
}  // namespace ff::test

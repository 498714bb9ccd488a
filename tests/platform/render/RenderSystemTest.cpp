// Gathering the world into batches: one per mesh part however many copies, colours per instance,
// the game's rules for tagged objects, posed meshes, and the particles and trails it keeps.
#include <gtest/gtest.h>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "TestEngine.h"

namespace ff {
namespace {

class RenderSystemTest : public test::EngineTest {
 protected:
  RenderSystem& rs = engine.Service<RenderSystem>();

  // Shapes of the kinds a game registers: several slots, two parts in one slot, a see-through part
  // beside an opaque one.
  void SetUp() override {
    rs.meshes().Register("Platform", [] {
      MeshBuilder b("Platform");
      for (int slot = 0; slot < 4; ++slot) b.BeginPart(slot).BoxFace(Mat4(1.0f), slot);
      return b.Build();
    });
    rs.meshes().Register("Gate", [] {
      MeshBuilder b("Gate");
      b.BeginPart(0, true, 0.85f).Box(Mat4(1.0f));
      b.BeginPart(0).Box(MeshBuilder::Place(Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f, 0.1f, 1.0f)));
      return b.Build();
    });
    rs.meshes().Register("Coin", [] {
      MeshBuilder b("Coin");
      b.Prism(Mat4(1.0f), 8);
      b.BeginPart(0).Ring(Mat4(1.0f), 0.3f, 8);
      return b.Build();
    });
    rs.meshes().Register("Stick", [] {
      MeshBuilder b("Stick");
      b.Prism(Mat4(1.0f), 8);
      return b.Build();
    });
  }

  MeshRenderer& Add(const std::string& name, const std::string& mesh, const Color& c, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.SetColor(c);
    return r;
  }
  static const DrawBatch* Find(const std::vector<DrawBatch>& list, const std::string& mesh, std::size_t part = 0) {
    for (const DrawBatch& b : list) {
      if (b.mesh->name == mesh && b.part == part) return &b;
    }
    return nullptr;
  }
};

TEST_F(RenderSystemTest, CopiesWithTheirOwnColoursShareOneBatchPerPart) {
  for (int i = 0; i < 200; ++i) {
    MeshRenderer& r = Add("Platform", "Platform", Color(static_cast<float>(i) / 200.0f, 0.5f, 0.5f, 1.0f));
    r.gameObject().transform().SetLocalPosition(Vec3(0.0f, 0.0f, static_cast<float>(i) * 10.0f));
    r.material(2).SetColor("_Color", Color::Green());
    r.material(2).SetColor("_ColorDimCurve", Color(0.0f, 0.25f, 0.0f, 1.0f));
  }
  for (int i = 0; i < 50; ++i) Add("Coin", "Coin", Color::Yellow());
  const RenderFrame& f = rs.Gather();
  EXPECT_EQ(f.opaque.size(), 4u + 2u);  // the platform's four parts, the coin's two
  EXPECT_TRUE(f.translucent.empty());
  const DrawBatch* sides = Find(f.opaque, "Platform", 0);
  const DrawBatch* top = Find(f.opaque, "Platform", 2);
  ASSERT_NE(sides, nullptr);
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(sides->instances.size(), 200u);
  EXPECT_FLOAT_EQ(sides->instances[100].color.r, 0.5f);
  EXPECT_FLOAT_EQ(sides->instances[100].model[3].z, 1000.0f);
  EXPECT_EQ(top->instances[7].color, Color::Green());
  EXPECT_EQ(top->instances[7].dim, Color(0.0f, 0.25f, 0.0f, 1.0f));
  EXPECT_EQ(f.InstanceCount(), 200u * 4u + 50u * 2u);
}

TEST_F(RenderSystemTest, SeeThroughAndHiddenThingsGoWhereTheyBelong) {
  Add("Pane", "Cube", Color(0.3f, 0.5f, 1.0f, 0.6f));
  Add("Wall", "Cube", Color::White());
  Add("Invisible", "Cube", Color(1.0f, 1.0f, 1.0f, 0.0f));
  MeshRenderer& off = Add("Off", "Sphere", Color::White());
  off.gameObject().SetActive(false);
  MeshRenderer& clipped = Add("Clipped", "Sphere", Color::White());
  clipped.material().SetVector("_Plane", Vec4(0.0f, 1.0f, 0.0f, -2.0f));
  const RenderFrame& f = rs.Gather();
  ASSERT_EQ(f.translucent.size(), 1u);
  EXPECT_EQ(f.translucent[0].instances.size(), 1u);
  EXPECT_FLOAT_EQ(f.translucent[0].instances[0].color.a, 0.6f);
  ASSERT_NE(Find(f.opaque, "Cube"), nullptr);
  EXPECT_EQ(Find(f.opaque, "Cube")->instances.size(), 1u);
  ASSERT_NE(Find(f.opaque, "Sphere"), nullptr);
  ASSERT_EQ(Find(f.opaque, "Sphere")->instances.size(), 1u);
  EXPECT_EQ(Find(f.opaque, "Sphere")->instances[0].plane, Vec4(0.0f, 1.0f, 0.0f, -2.0f));
}

TEST_F(RenderSystemTest, TaggedObjectsTakeTheShapesTheFrontEndNames) {
  rs.AddMeshRule({"Multiplier", "Pane", "Gate"});
  rs.AddMeshRule({"Coin", "", "Coin"});
  rs.AddStandIn({"LeftStick", "Stick", Color::Red(), Vec3(0.0f), Vec3(1.0f)});
  rs.AddShadowTag("Player");

  SceneObject& gate = scene.CreateObject("Multiplier2");
  gate.SetTag("Multiplier");
  Add("Pane", "Cube", Color(0.3f, 0.5f, 1.0f, 1.0f), &gate);
  Add("Post", "Cube", Color::White(), &gate);  // not the named child: keeps its own mesh
  MeshRenderer& coin = Add("Coin", "Circle", Color::Yellow());
  coin.gameObject().SetTag("Coin");
  scene.CreateObject("LeftStick").SetTag("LeftStick");
  scene.CreateObject("Player").SetTag("Player");

  const RenderFrame& f = rs.Gather();
  ASSERT_NE(Find(f.translucent, "Gate", 0), nullptr);
  EXPECT_NE(Find(f.opaque, "Gate", 1), nullptr);
  EXPECT_NE(Find(f.opaque, "Cube"), nullptr);
  EXPECT_NE(Find(f.opaque, "Coin"), nullptr);
  EXPECT_EQ(Find(f.opaque, "Circle"), nullptr);
  ASSERT_NE(Find(f.opaque, "Stick"), nullptr);
  EXPECT_EQ(Find(f.opaque, "Stick")->instances[0].color, Color::Red());
  EXPECT_NE(Find(f.translucent, "Blob"), nullptr);
}

TEST_F(RenderSystemTest, PosedMeshesDrawThePartsOfTheObjectsPose) {
  struct Seen {
    AnimatorPose pose = -1;
    float phase = -1.0f;
    Color color;
  } seen;
  rs.RegisterPosedMesh("Puppet", [&seen](AnimatorPose pose, float phase, const Color& color,
                                         std::vector<RenderSystem::PosedPart>& parts) {
    seen = {pose, phase, color};
    parts.clear();
    parts.push_back({"Sphere", MeshBuilder::Place(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f)), Color::White()});
    // One arm per pose number, so the test can count what was asked for.
    for (int i = 0; i < pose; ++i) parts.push_back({"Capsule", Mat4(1.0f), color});
  });
  rs.AddMeshRule({"Player", "Body", "Puppet"});
  SceneObject& player = scene.CreateObject("Player");
  player.SetTag("Player");
  player.transform().SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
  Add("Body", "Capsule", Color(0.95f, 0.55f, 0.2f, 1.0f), &player);

  // Without a pose source the drawer is asked for no pose.
  const RenderFrame& f = rs.Gather();
  EXPECT_EQ(seen.pose, NoPose);
  EXPECT_EQ(Find(f.opaque, "Capsule"), nullptr);  // the body's own capsule is replaced
  ASSERT_NE(Find(f.opaque, "Sphere"), nullptr);
  EXPECT_EQ(Vec3(Find(f.opaque, "Sphere")->instances[0].model[3]), Vec3(3.0f, 1.0f, 0.0f));

  rs.SetPoseSource([](const SceneObject& o, AnimatorPose& out, float& phase) {
    if (!o.CompareTag("Player")) return false;
    out = 3;
    phase = 0.25f;
    return true;
  });
  const RenderFrame& posed = rs.Gather();
  EXPECT_EQ(seen.pose, 3);
  EXPECT_FLOAT_EQ(seen.phase, 0.25f);
  EXPECT_EQ(seen.color, Color(0.95f, 0.55f, 0.2f, 1.0f));
  ASSERT_NE(Find(posed.opaque, "Capsule"), nullptr);
  EXPECT_EQ(Find(posed.opaque, "Capsule")->instances.size(), 3u);
}

TEST_F(RenderSystemTest, ADrawScaleGrowsTheTaggedObjectAndEverythingUnderItAboutItsOrigin) {
  rs.AddDrawScale("Player", 2.0f);
  rs.AddShadowTag("Player");
  SceneObject& player = scene.CreateObject("Player");
  player.SetTag("Player");
  player.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  Add("Hand", "Sphere", Color::Red(), &player).gameObject().transform().SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
  Add("Elsewhere", "Cube", Color::Red()).gameObject().transform().SetPosition(Vec3(1.0f, 0.0f, 0.0f));
  const RenderFrame& f = rs.Gather();
  const Mat4& hand = Find(f.opaque, "Sphere")->instances[0].model;
  EXPECT_EQ(Vec3(hand[3]), Vec3(12.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(glm::length(Vec3(hand[0])), 2.0f);
  EXPECT_FLOAT_EQ(glm::length(Vec3(Find(f.translucent, "Blob")->instances[0].model[0])), 3.0f);  // 1.5 x 2
  EXPECT_EQ(Vec3(Find(f.opaque, "Cube")->instances[0].model[3]), Vec3(1.0f, 0.0f, 0.0f));  // untagged: as it is
}

// Every style is drawn as sprites or paper, never as boxes; size and colour move from their start to
// their end values over a particle's life; a burst comes out at once and gravity pulls it down.
TEST_F(RenderSystemTest, ParticlesAreSpritesThatGrowFadeAndFall) {
  for (ParticleEmitter::Style style : {ParticleEmitter::Style::Soft, ParticleEmitter::Style::Paper, ParticleEmitter::Style::Streak}) {
    SceneObject& o = scene.CreateObject("Effect");
    auto& e = o.AddComponent<ParticleEmitter>();
    e.style = style;
    e.rateOverTime = 0.0f;
    e.burst = 20;
    e.startLifetime = 1.0f;
    e.startSpeed = 0.0f;
    e.startSize = 1.0f;
    e.endSize = 3.0f;
    e.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    e.endColor = Color(0.0f, 0.0f, 1.0f, 0.0f);
    e.gravity = 10.0f;
    e.spinSpeed = 90.0f;
  }
  rs.Gather();
  rs.AdvanceEffects(0.02f);
  EXPECT_EQ(rs.ParticleCount(), 60u);  // the bursts, and nothing more at a rate of 0
  rs.AdvanceEffects(0.4f);
  rs.Render();  // gathers with the effects; no frame has run, so it advances nothing
  const RenderFrame& f = rs.frame();
  EXPECT_EQ(Find(f.opaque, "Cube"), nullptr);
  EXPECT_EQ(Find(f.translucent, "Cube"), nullptr);
  const DrawBatch* soft = Find(f.translucent, "SoftDot");
  ASSERT_NE(soft, nullptr);
  ASSERT_NE(Find(f.translucent, "Quad"), nullptr);
  EXPECT_EQ(Find(f.translucent, "Quad")->instances.size(), 40u);  // paper and streaks
  // Lifetimes vary a little about 1 s: at 0.42 s each is about 40% of the way.
  for (const RenderInstance& i : soft->instances) {
    const float size = glm::length(Vec3(i.model[0]));
    ASSERT_GT(size, 1.6f);
    ASSERT_LT(size, 2.1f);
    ASSERT_GT(i.color.b, 0.3f);
    ASSERT_LT(i.color.a, 0.7f);
    ASSERT_LT(i.model[3].y, -0.5f);  // fallen under gravity from about 0
  }
}

TEST_F(RenderSystemTest, ParticlesFollowTheirEmitterAndGoWithIt) {
  SceneObject& o = scene.CreateObject("Confetti");
  auto& e = o.AddComponent<ParticleEmitter>();
  e.rateOverTime = 50.0f;
  e.startLifetime = 1.0f;
  rs.Gather();
  for (int i = 0; i < 10; ++i) rs.AdvanceEffects(0.02f);  // 0.2 s at 50 per second
  EXPECT_EQ(rs.ParticleCount(), 10u);
  e.SetEmissionEnabled(false);
  rs.Gather();
  for (int i = 0; i < 60; ++i) rs.AdvanceEffects(0.02f);
  EXPECT_EQ(rs.ParticleCount(), 0u);  // none new, and the old ones lived out their second

  e.SetEmissionEnabled(true);
  rs.Gather();
  rs.AdvanceEffects(0.2f);
  EXPECT_GT(rs.ParticleCount(), 0u);
  scene.Destroy(o);
  Frame();
  rs.Gather();
  rs.AdvanceEffects(0.02f);
  EXPECT_EQ(rs.ParticleCount(), 0u);
}

TEST_F(RenderSystemTest, ATrailIsARibbonOfSegmentsWhileEmitting) {
  SceneObject& o = scene.CreateObject("Wingtip");
  auto& t = o.AddComponent<TrailRenderer>();
  t.time = 10.0f;
  for (int i = 0; i < 5; ++i) {
    o.transform().SetLocalPosition(Vec3(0.0f, 0.0f, static_cast<float>(i)));
    rs.Gather();
    rs.AdvanceEffects(0.02f);
  }
  rs.Render();  // gathers, advances by the frame's time and adds the effects
  // Flat pieces facing the camera, not boxes.
  const DrawBatch* segments = nullptr;
  for (const DrawBatch& b : rs.frame().translucent) {
    EXPECT_NE(b.mesh->name, "Cube");
    segments = b.mesh->name == "Quad" ? &b : segments;
  }
  ASSERT_NE(segments, nullptr);
  EXPECT_EQ(segments->instances.size(), 4u);
  EXPECT_NEAR(segments->instances[0].model[3].z, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace ff

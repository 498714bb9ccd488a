// The level mood: the palette it derives from one colour (the worked example), where it writes it, and
// what it leaves alone.
#include <gtest/gtest.h>

#include <functional>

#include "game/presentation/LevelMood.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "TestEngine.h"

namespace ff {
namespace {

// Checks what a LevelMood writes to the level's renderers and to the engine's render settings as
// it wakes. Course builds a tagged object with its renderer on a child; Mood fills in a LevelMood
// while its object is inactive, then activates it. No test here runs a frame, so all the writing
// has to happen inside that activation. Order matters: a course must exist and be active before
// Mood is called, or it keeps its own colour.
class MoodTest : public test::EngineTest {
 protected:
  MeshRenderer& Course(const char* tag, bool active = true) {
    SceneObject& o = scene.CreateObject(tag);
    o.SetTag(tag);
    SceneObject& surface = scene.CreateObject("Surface", &o);
    auto& r = surface.AddComponent<MeshRenderer>();
    r.mesh = "Platform";
    r.SetColor(Color(0.42f, 0.78f, 0.55f, 1.0f));
    o.SetActive(active);
    return r;
  }
  LevelMood& Mood(const std::function<void(LevelMood&)>& author) {
    // The author's values are in place before the object wakes, as when a template is instantiated.
    SceneObject& o = scene.CreateObject("Mood");
    o.SetActive(false);
    LevelMood& m = o.AddComponent<LevelMood>();
    author(m);
    o.SetActive(true);
    return m;
  }
  RenderSettings& settings() { return engine.Service<RenderSettings>(); }
};

// The expected values are written to two decimals, so each may be off by 0.005 from rounding
// alone; 0.006 allows for that and little more. Alpha is not rounded and gets a much tighter
// bound.
void ExpectColor(const Color& c, float r, float g, float b, float a = 1.0f) {
  EXPECT_NEAR(c.r, r, 0.006f);
  EXPECT_NEAR(c.g, g, 0.006f);
  EXPECT_NEAR(c.b, b, 0.006f);
  EXPECT_NEAR(c.a, a, 1e-6f);
}

TEST_F(MoodTest, OneMainColourGivesTheWholePalette) {
  MeshRenderer& platform = Course("Platform");
  MeshRenderer& tower = Course("Tower");
  Mood([](LevelMood& m) { m.moodMain = Color(0.2f, 0.4f, 0.8f, 1.0f); });

  const Material& sky = settings().skybox();
  EXPECT_EQ(sky.GetColor("_Color2"), Color(0.2f, 0.4f, 0.8f, 1.0f));
  ExpectColor(sky.GetColor("_Color1"), 0.63f, 0.69f, 0.8f);
  // Equal to the main colour with its saturation halved, 0.75 to 0.375, and its value raised from
  // 0.8 to 1: 0.625, 0.75, 1.
  ExpectColor(settings().fogColor, 0.63f, 0.75f, 1.0f);
  EXPECT_TRUE(settings().fog);
  EXPECT_FLOAT_EQ(settings().fogStartDistance, 75.0f);
  EXPECT_FLOAT_EQ(settings().fogEndDistance, 400.0f);

  for (MeshRenderer* r : {&platform, &tower}) {
    // Stops the test here if a slot is missing, because the lines below index materials 0 to 3.
    ASSERT_GE(r->materialCount(), 4);
    ExpectColor(r->activeMaterial(0)->GetColor("_Color"), 0.71f, 0.74f, 0.8f);   // middle
    ExpectColor(r->activeMaterial(1)->GetColor("_Color"), 0.05f, 0.1f, 0.2f);    // bottom
    ExpectColor(r->activeMaterial(2)->GetColor("_Color"), 0.63f, 0.69f, 0.8f);   // top
    ExpectColor(r->activeMaterial(3)->GetColor("_Color"), 0.03f, 0.06f, 0.11f);  // line
    // The dim colour is half of the same slot's _Color, as 0.8 gives 0.4 in blue, while alpha
    // stays at 1.
    ExpectColor(r->activeMaterial(0)->GetColor("_ColorDimCurve"), 0.36f, 0.37f, 0.4f);
    ExpectColor(r->activeMaterial(1)->GetColor("_ColorDimCurve"), 0.03f, 0.05f, 0.1f);
  }
}

TEST_F(MoodTest, WithoutAutoColorizeTheAuthorsColoursStandAsSet) {
  MeshRenderer& platform = Course("Platform");
  const Color top(0.9f, 0.1f, 0.1f, 0.5f), sky(0.1f, 0.2f, 0.3f, 1.0f);
  Mood([&](LevelMood& m) {
    m.autoColorize = false;
    // Set although autoColorize is off, to show that it then reaches neither the sky nor the
    // platforms.
    m.moodMain = Color(0.2f, 0.4f, 0.8f, 1.0f);
    m.platformTop = top;
    m.skyTopColor = sky;
    m.fogColor = Color::Red();
  });
  EXPECT_EQ(platform.activeMaterial(2)->GetColor("_Color"), top);
  // The middle colour was not set by the author, so its black default is written instead of a
  // shade of moodMain.
  EXPECT_EQ(platform.activeMaterial(0)->GetColor("_Color"), Color::Black());
  EXPECT_EQ(settings().skybox().GetColor("_Color2"), sky);
  EXPECT_EQ(settings().fogColor, Color::Red());
}

TEST_F(MoodTest, FogOffStillTakesItsColourAndDistances) {
  Mood([](LevelMood& m) {
    m.autoColorize = false;
    m.fogActive = false;
    m.fogColor = Color::Green();
    m.fogDistanceStart = 10.0f;
    m.fogDistanceEnd = 20.0f;
  });
  EXPECT_FALSE(settings().fog);
  EXPECT_EQ(settings().fogColor, Color::Green());
  EXPECT_FLOAT_EQ(settings().fogStartDistance, 10.0f);
  EXPECT_FLOAT_EQ(settings().fogEndDistance, 20.0f);
}

TEST_F(MoodTest, OnlyWhatIsThereAndActiveWhenTheMoodWakesIsColoured) {
  MeshRenderer& hidden = Course("Platform", false);
  SceneObject& bare = scene.CreateObject("Bare");  // a platform without a renderer is passed over
  bare.SetTag("Platform");
  Mood([](LevelMood& m) { m.moodMain = Color(0.2f, 0.4f, 0.8f, 1.0f); });
  // Created after the mood has woken, so it tests the moment of the search, as the inactive course
  // tests its reach.
  MeshRenderer& later = Course("Platform");
  for (MeshRenderer* r : {&hidden, &later}) {
    // Still the single material from Course; a coloured renderer would have at least four.
    EXPECT_EQ(r->materialCount(), 1);
    EXPECT_EQ(r->GetColor(), Color(0.42f, 0.78f, 0.55f, 1.0f));
  }
}

}  // namespace
}  // namespace ff

// The level's palette, written once into the fog, the sky and the platforms' own material instances.
#include "game/presentation/LevelMood.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Hsv.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace ff {

namespace {
constexpr const char* ColorProperty = "_Color";
constexpr const char* DimProperty = "_ColorDimCurve";
// Matches the four parts SlottedBlock builds for the "Platform" and "Tower" meshes, and sizes the
// colour table in Apply, so a change to one needs a change to the others.
constexpr int PlatformSlots = 4;
}  // namespace

// The Has check lets this be called again on the same registry without registering the type twice.
void LevelMood::Register(ComponentRegistry& registry) {
  if (registry.Has("LevelMood")) return;
  registry.Register<LevelMood>("LevelMood", [](LevelMood& m, FieldReader& f) {
    f.Read("moodMain", m.moodMain);
    f.Read("autoColorize", m.autoColorize);
    f.Read("fogActive", m.fogActive);
    f.Read("fogDistanceEnd", m.fogDistanceEnd);
    f.Read("fogDistanceStart", m.fogDistanceStart);
    f.Read("fogColor", m.fogColor);
    f.Read("skyTopColor", m.skyTopColor);
    f.Read("skyBottomColor", m.skyBottomColor);
    f.Read("platformBottom", m.platformBottom);
    f.Read("platformLine", m.platformLine);
    f.Read("platformMiddle", m.platformMiddle);
    f.Read("platformTop", m.platformTop);
  });
}

void LevelMood::OnCreate() { Apply(); }

// Works in HSV so that the hue of moodMain is kept while brightness or saturation changes. cPower
// is a divisor and must not be zero: above 1 it darkens (Shade) or greys (Saturation). FogConvert
// ignores it. A black moodMain has value 0, so each result is black too.
Color LevelMood::AutoColorize(ColorizeType cType, float cPower) const {
  Hsv hsv = Hsv::FromRgb(moodMain);
  switch (cType) {
    case ColorizeType::Shade:
      hsv.v /= cPower;
      break;
    case ColorizeType::Saturation:
      hsv.s /= cPower;
      break;
    case ColorizeType::FogConvert:
      // Paler but brighter than the main colour: saturation 0.8 and value 0.6 become 0.4 and 0.75.
      hsv.s *= 0.5f;
      hsv.v *= 1.25f;
      break;
    case ColorizeType::Complementary:
      break;
  }
  return hsv.ToRgb();
}

Color LevelMood::ShadeIt(const Color& colorH, float sPower) {
  Hsv hsv = Hsv::FromRgb(colorH);
  hsv.v /= sPower;
  return hsv.ToRgb();
}

void LevelMood::Apply() {
  // Derived colours overwrite whatever the scene data put in these fields; with autoColorize off,
  // the loaded colours are used as they are.
  if (autoColorize) {
    skyTopColor = moodMain;
    // A main saturation of 0.7 becomes 0.2 here; platformTop uses the same divisor and so gets the
    // same colour.
    skyBottomColor = AutoColorize(ColorizeType::Saturation, 3.5f);
    fogColor = AutoColorize(ColorizeType::FogConvert, 1.0f);
    platformBottom = AutoColorize(ColorizeType::Shade, 4.0f);
    platformLine = AutoColorize(ColorizeType::Shade, 7.0f);
    platformMiddle = AutoColorize(ColorizeType::Saturation, 7.0f);
    platformTop = AutoColorize(ColorizeType::Saturation, 3.5f);
  }

  RenderSettings& settings = engine().Service<RenderSettings>();
  settings.fog = fogActive;
  settings.fogColor = fogColor;
  settings.fogEndDistance = fogDistanceEnd;
  settings.fogStartDistance = fogDistanceStart;

  Material& sky = settings.skybox();
  sky.SetColor(RenderSettings::SkyTop, skyTopColor);
  sky.SetColor(RenderSettings::SkyBottom, skyBottomColor);

  // Indexed by material slot, not in field order: sides, underside, walking surface, edge band.
  // Reordering it would paint the wrong faces.
  const Color colours[PlatformSlots] = {platformMiddle, platformBottom, platformTop, platformLine};
  for (const char* tag : {"Platform", "Tower"}) {
    for (SceneObject* object : gameObject().scene().FindObjectsWithTag(tag)) {
      // The course's platforms carry their renderer on a child; one without any renderer has
      // nothing to colour and is passed over rather than crashing the level's start.
      MeshRenderer* renderer = object->GetComponentInChildren<MeshRenderer>();
      if (renderer == nullptr) continue;
      for (int slot = 0; slot < PlatformSlots; ++slot) {
        renderer->material(static_cast<std::size_t>(slot)).SetColor(ColorProperty, colours[slot]);
      }
      for (int slot = 0; slot < PlatformSlots; ++slot) {
        // The dim colour is the slot's own at half the value, so 0.8 becomes 0.4 with hue and
        // saturation kept.
        renderer->material(static_cast<std::size_t>(slot)).SetColor(DimProperty, ShadeIt(colours[slot], 2.0f));
      }
    }
  }
}

}  // namespace ff

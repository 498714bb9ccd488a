// The shapes of the course and of the runners' sticks, made of primitives.
#include "game/presentation/CourseMeshes.h"

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace ff {

namespace {

Mat4 Place(Vec3 position, Vec3 scale, Vec3 eulerDegrees = Vec3(0.0f)) { return MeshBuilder::Place(position, scale, eulerDegrees); }

const Mat4 Identity(1.0f);
// How far markings stand off the face they are painted on, as a fraction of the shape's depth.
constexpr float DecalOffset = 0.05f;

// The four slots that a level's mood colours: 0 the sides, 1 the underside, 2 the walking surface,
// 3 a band along the top edge that marks where the surface ends.
void SlottedBlock(MeshBuilder& b, int sides, float band) {
  const float sideTop = 0.5f - band;
  const float sideHeight = sideTop + 0.5f;
  const Mat4 body = Place({0.0f, -0.5f + sideHeight / 2.0f, 0.0f}, {1.0f, sideHeight, 1.0f});
  const Mat4 edge = Place({0.0f, 0.5f - band / 2.0f, 0.0f}, {1.004f, band, 1.004f});
  b.BeginPart(0);
  if (sides == 4) {
    for (int f : {0, 1, 4, 5}) b.BoxFace(body, f);
  } else {
    b.Prism(body, sides, false);
  }
  b.BeginPart(2);
  if (sides == 4) {
    b.BoxFace(Identity, 2);
  } else {
    b.PrismCap(Identity, sides, true);
  }
  // The band is an open ring around the top, standing a little proud of the sides: beyond the far
  // edge its inner side is what shows as the trim.
  b.BeginPart(3);
  b.TwoSided();
  if (sides == 4) {
    for (int f : {0, 1, 4, 5}) b.BoxFace(edge, f);
  } else {
    b.Prism(edge, sides, false);
  }
  // The underside last, and seen from both sides: between the top's edge and the band, a slit a
  // pixel wide looks into the block onto its underside. Drawn after the top, whatever of it lies
  // under the top fails the depth test before it is shaded.
  b.BeginPart(1);
  b.TwoSided();
  if (sides == 4) {
    b.BoxFace(Identity, 3);
  } else {
    b.PrismCap(Identity, sides, false);
  }
}

}  // namespace

const std::vector<std::string>& CourseMeshes::Names() {
  static const std::vector<std::string> names{"Platform", "Tower",   "Coin",      "Wing", "Gate",
                                              "Booster",  "Trap",    "Checker",   "BonusRing", "Stick", "Marker"};
  return names;
}

Mesh CourseMeshes::Build(std::string_view name) {
  MeshBuilder b{std::string(name)};
  if (name == "Platform") {
    SlottedBlock(b, 4, 0.06f);
  } else if (name == "Tower") {
    SlottedBlock(b, 12, 0.02f);
  } else if (name == "Coin") {
    // Standing on its edge, facing the runner; a raised rim catches the light.
    b.Prism(Place(Vec3(0.0f), {1.0f, 0.16f, 1.0f}, {90.0f, 0.0f, 0.0f}), 20);
    b.BeginPart(0, false, 1.0f, Vec3(0.8f, 0.65f, 0.3f));
    b.Ring(Place({0.0f, 0.0f, -0.085f}, Vec3(1.0f)), 0.36f, 20);
  } else if (name == "Wing") {
    // A feather in the unit box: a quill along x and vanes swept back from it, longest at the root.
    // A course holds several hundred wings and the runners carry dozens more, so every triangle here
    // is paid hundreds of times a frame (the software driver keeps about 270 bytes per drawn
    // triangle): three broad vanes read as a feather at the size a wing is seen.
    b.BeginPart(0, false, 1.0f, Vec3(0.75f));
    b.Box(Place({0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.08f}));
    b.BeginPart(0);
    for (int i = 0; i < 3; ++i) {
      const float x = -0.34f + 0.32f * static_cast<float>(i);
      const float length = 0.95f - 0.24f * static_cast<float>(i);
      b.Box(Place({x, 0.0f, -length / 2.0f + 0.02f}, {0.31f, 0.4f, length}, {0.0f, -12.0f, 0.0f}));
    }
    b.Pyramid(Place({0.5f, 0.0f, -0.1f}, {0.25f, 0.3f, 0.2f}, {0.0f, 0.0f, -90.0f}));
  } else if (name == "Gate") {
    b.BeginPart(0, true, 0.85f);
    b.Box(Identity);
    b.BeginPart(0, false, 1.0f, Vec3(0.55f));
    b.Box(Place({-0.49f, 0.0f, 0.0f}, {0.04f, 1.0f, 1.2f}));
    b.Box(Place({0.49f, 0.0f, 0.0f}, {0.04f, 1.0f, 1.2f}));
    b.Box(Place({0.0f, 0.49f, 0.0f}, {1.0f, 0.04f, 1.2f}));
  } else if (name == "Booster") {
    b.Box(Identity);
    b.BeginPart(0, false, 1.0f, Vec3(1.8f));
    for (int i = 0; i < 3; ++i) {
      const float z = -0.3f + 0.3f * static_cast<float>(i);
      b.Box(Place({-0.06f, 0.6f, z}, {0.18f, 0.3f, 0.1f}, {0.0f, 40.0f, 0.0f}));
      b.Box(Place({0.06f, 0.6f, z}, {0.18f, 0.3f, 0.1f}, {0.0f, -40.0f, 0.0f}));
    }
  } else if (name == "Trap") {
    b.BeginPart(0, false, 1.0f, Vec3(0.45f));
    b.Box(Place({0.0f, -0.42f, 0.0f}, {1.0f, 0.16f, 1.0f}));
    b.BeginPart(0);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        b.Pyramid(Place({-0.33f + 0.33f * i, -0.34f, -0.33f + 0.33f * j}, {0.28f, 0.84f, 0.28f}));
      }
    }
  } else if (name == "Checker") {
    b.BeginPart(0, false, 1.0f, Vec3(1.0f));
    b.Box(Identity);
    b.BeginPart(0, false, 1.0f, Vec3(0.08f));
    for (int i = 0; i < 12; ++i) {
      for (int row = 0; row < 2; ++row) {
        if ((i + row) % 2 != 0) continue;
        const float x = -0.5f + (static_cast<float>(i) + 0.5f) / 12.0f;
        const float y = row == 0 ? 0.25f : -0.25f;
        // Squares stand clear of the banner's faces by DecalOffset of its depth: the banner is thin,
        // and nearer squares would fight it for depth in the distance and flicker into combs.
        b.BoxFace(Place({x, y, -DecalOffset}, {1.0f / 12.0f, 0.5f, 1.0f}), 5);
        b.BoxFace(Place({x, y, DecalOffset}, {1.0f / 12.0f, 0.5f, 1.0f}), 4);
      }
    }
  } else if (name == "BonusRing") {
    b.Prism(Place(Vec3(0.0f), {1.0f, 2.0f, 1.0f}), 24);
    b.BeginPart(0, false, 1.0f, Vec3(0.6f));
    b.Ring(Place({0.0f, 1.0f + 2.0f * DecalOffset, 0.0f}, Vec3(0.92f), {90.0f, 0.0f, 0.0f}), 0.38f, 24);
  } else if (name == "Stick") {
    b.Prism(Place({0.0f, 0.0f, 0.0f}, {0.08f, 1.0f, 0.08f}, {0.0f, 0.0f, 90.0f}), 8);
  } else if (name == "Marker") {
    // The ring under the player's feet, lying flat and facing up.
    b.BeginPart(0, true, 0.85f);
    b.Ring(Place({0.0f, 0.0f, 0.0f}, Vec3(1.0f), {90.0f, 0.0f, 0.0f}), 0.3f, 28);
  } else {
    b.Box(Identity);
  }
  return b.Build();
}

Mesh CourseMeshes::BuildFar(std::string_view name) {
  MeshBuilder b{std::string(name)};
  if (name == "Coin") {
    // Eight sides and an eight-sided rim: within a pixel of the round coin below FarCoinPixels.
    b.Prism(Place(Vec3(0.0f), {1.0f, 0.16f, 1.0f}, {90.0f, 0.0f, 0.0f}), 8);
    b.BeginPart(0);
    b.Ring(Place({0.0f, 0.0f, -0.085f}, Vec3(1.0f)), 0.36f, 8);
  } else if (name == "Wing") {
    // The quill as it is, and the three stepped vanes as one block of the same area.
    b.BeginPart(0);
    b.Box(Place({0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.08f}));
    b.BeginPart(0);
    b.Box(Place({-0.02f, 0.0f, -0.335f}, {0.95f, 0.4f, 0.71f}));
  } else {
    return Build(name);
  }
  return b.Build();
}

float CourseMeshes::FarBelowPixels(std::string_view name) {
  if (name == "Coin") return FarCoinPixels;
  if (name == "Wing") return FarWingPixels;
  return 0.0f;
}

void CourseMeshes::Register(MeshLibrary& library) {
  for (const std::string& name : Names()) {
    library.Register(name, [name] { return Build(name); });
    if (const float below = FarBelowPixels(name); below > 0.0f) {
      library.RegisterFar(name, [name] { return BuildFar(name); }, below);
    }
  }
}

}  // namespace ff

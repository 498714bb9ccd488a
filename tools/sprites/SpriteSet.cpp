// The interface's images. Flat colours with a darker rim and a light top band read well on small phone screens and scale
// cleanly, so every sprite follows that one style.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/sprites/Canvas2D.h"
#include "tools/sprites/SpriteSet.h"

namespace ff::sprites {
namespace {

// Draws a fixed table of interface images from layered signed-distance shapes. A drawing function
// paints back to front onto a transparent canvas sized by its table row; tile-like images share
// one helper that scales to the canvas, while other shapes sit at literal pixel positions, with y
// growing upwards. The pixel query and the PNG export both render through the same step, so they
// yield the same picture. Nothing is cached and the table is constant, so calls may come in any
// order.
constexpr float Pi = 3.14159265f;

// Splits the low 24 bits into straight, not premultiplied, channels: 0xffca28 gives 1.0, 0.792 and
// 0.157. Higher bits are dropped, so opacity has to be passed in a; Fill does the premultiplying.
Rgba Hex(unsigned v, float a = 1.0f) {
  return {static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
          static_cast<float>(v & 0xff) / 255.0f, a};
}

// A rounded tile with a rim and a glossy top band: buttons, level boxes, title plates.
void Tile(Canvas2D& c, unsigned rim, unsigned body, unsigned gloss, float radius) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.Fill(Canvas2D::RoundedBox(w / 2, h / 2, w / 2 - 2, h / 2 - 2, radius), Hex(rim));
  // Centred 3 px high so the rim looks heavier below: at height 128 the rim spans y 2 to 126 and
  // the body 14 to 120, leaving 12 px under it and 6 px above.
  c.Fill(Canvas2D::RoundedBox(w / 2, h / 2 + 3, w / 2 - 8, h / 2 - 11, radius - 6), Hex(body));
  c.Fill(Canvas2D::RoundedBox(w / 2, h * 0.72f, w / 2 - 16, h * 0.12f, h * 0.1f), Hex(gloss, 0.45f));
}

// The level's digit stays readable on top: the check mark is a badge in the lower right corner.
void LevelCompleted(Canvas2D& c) {
  Tile(c, 0x2e7d32, 0x4caf50, 0xffffff, 28);
  c.Fill(Canvas2D::Circle(100, 28, 25), Hex(0x1b5e20));
  c.Fill(Canvas2D::Circle(100, 28, 21), Hex(0xffffff));
  // The tick drops from (89, 30) to (97, 21), then rises to (111, 37). One union blends the joint
  // once.
  c.Fill(Canvas2D::Union(Canvas2D::Segment(89, 30, 97, 21, 5), Canvas2D::Segment(97, 21, 111, 37, 5)), Hex(0x2e7d32));
}
void LevelNext(Canvas2D& c) { Tile(c, 0x546e7a, 0x90a4ae, 0xffffff, 28); }
void LevelCurrent(Canvas2D& c) {
  Tile(c, 0xe65100, 0xffa726, 0xffffff, 28);
  c.Fill(Canvas2D::Ring(64, 64, 58, 3), Hex(0xfff3e0));
}

void Coin(Canvas2D& c) {
  c.Fill(Canvas2D::Circle(64, 64, 60), Hex(0xc77800));
  c.Fill(Canvas2D::Circle(64, 67, 52), Hex(0xffc107));
  c.Fill(Canvas2D::Ring(64, 67, 38, 4), Hex(0xffa000));
  c.Fill(Canvas2D::RoundedBox(64, 67, 7, 22, 6), Hex(0xfff8e1));
}

void Key(Canvas2D& c) {
  const Rgba gold = Hex(0xffca28);
  c.Fill(Canvas2D::Circle(40, 88, 26), gold);
  c.Erase(Canvas2D::Circle(40, 88, 11));
  c.Fill(Canvas2D::Segment(56, 72, 108, 20, 9), gold);
  // Both teeth start on the shaft's centre line, where x + y = 128, and leave it at a right angle.
  // Moving the shaft means moving them too.
  c.Fill(Canvas2D::Segment(96, 32, 110, 46, 7), gold);
  c.Fill(Canvas2D::Segment(82, 46, 94, 58, 7), gold);
}

void Skull(Canvas2D& c) {
  const Rgba bone = Hex(0xeceff1);
  c.Fill(Canvas2D::Circle(64, 74, 46), bone);
  c.Fill(Canvas2D::RoundedBox(64, 30, 28, 20, 8), bone);
  c.Erase(Canvas2D::Circle(46, 74, 13));
  c.Erase(Canvas2D::Circle(82, 74, 13));
  // The nose reaches down to y 44 and the jaw up to y 50, so cutting it before the jaw is painted
  // would fill part of it again.
  c.Erase(Canvas2D::Triangle(64, 56, 57, 44, 71, 44));
  // Slots at x 50, 64 and 78 run from y 10, the jaw's lower edge, to y 30, parting the teeth.
  for (int i = 0; i < 3; ++i) c.Erase(Canvas2D::RoundedBox(50.0f + 14.0f * i, 20, 2, 10, 1));
}

void Chest(Canvas2D& c) {
  c.Fill(Canvas2D::RoundedBox(64, 48, 56, 34, 8), Hex(0x6d4c41));
  c.Fill(Canvas2D::RoundedBox(64, 46, 50, 28, 6), Hex(0x8d6e63));
  c.Fill(Canvas2D::RoundedBox(64, 92, 56, 20, 14), Hex(0x5d4037));
  c.Fill(Canvas2D::RoundedBox(64, 92, 50, 14, 10), Hex(0xa1887f));
  // Painted after body and lid to cover their seam: the lid starts at y 72 and this band spans y
  // 67 to 77.
  c.Fill(Canvas2D::RoundedBox(64, 72, 60, 5, 2), Hex(0xffc107));
  c.Fill(Canvas2D::RoundedBox(64, 66, 9, 12, 3), Hex(0xffc107));
}

void Shine(Canvas2D& c) {
  // Twelve soft rays; the level map turns it slowly behind the chest.
  const float cx = 128, cy = 128;
  for (int i = 0; i < 12; ++i) {
    // Rays are 30 degrees apart and reach 5.4 degrees to either side: ray 1 runs from 24.6 to 35.4
    // degrees.
    const float a0 = (static_cast<float>(i) - 0.18f) * 2 * Pi / 12, a1 = (static_cast<float>(i) + 0.18f) * 2 * Pi / 12;
    c.Fill(Canvas2D::Triangle(cx, cy, cx + 124 * std::cos(a0), cy + 124 * std::sin(a0), cx + 124 * std::cos(a1),
                              cy + 124 * std::sin(a1)),
           Hex(0xfff59d, 0.55f));
  }
  // Translucent, so the rays still show through: opacity is 0.6 between them and 0.6 + 0.4 * 0.55
  // = 0.82 over them.
  c.Fill(Canvas2D::Circle(cx, cy, 40), Hex(0xfffde7, 0.6f));
}

void Finger(Canvas2D& c) {
  // The pointing hand of a touch hint: index finger up, thumb out to the left, the other three
  // fingers folded as knuckles on the right, so it reads as "tap and drag" at a glance.
  const Rgba skin = Hex(0xffe0c4), rim = Hex(0x6d4c41), crease = Hex(0xd7a98c);
  // Builds the whole silhouette, pushed outwards by grow pixels. Box radii grow with the half
  // sizes, which keeps the outline even. The shapes hold their parameters by value, so the result
  // outlives these locals.
  auto hand = [](float grow) {
    auto finger = Canvas2D::RoundedBox(50, 120, 13 + grow, 42 + grow, 13 + grow);
    auto palm = Canvas2D::RoundedBox(68, 52, 38 + grow, 38 + grow, 20 + grow);
    auto thumb = Canvas2D::Segment(36, 62, 12, 92, 11 + grow);
    auto knuckles =
        Canvas2D::Union(Canvas2D::Union(Canvas2D::Circle(74, 88, 12 + grow), Canvas2D::Circle(94, 84, 11 + grow)),
                        Canvas2D::Circle(110, 74, 10 + grow));
    return Canvas2D::Union(Canvas2D::Union(finger, palm), Canvas2D::Union(thumb, knuckles));
  };
  // The larger silhouette goes first; the skin then covers all but a 5 px rim. Since each is a
  // single union, no outlines appear where finger, palm and thumb meet.
  c.Fill(hand(5.0f), rim);
  c.Fill(hand(0.0f), skin);
  c.Fill(Canvas2D::Segment(66, 78, 82, 76, 1.5f), crease);
  c.Fill(Canvas2D::Segment(86, 74, 100, 70, 1.5f), crease);
}

void Arrow(Canvas2D& c) {
  const Rgba white = Hex(0xffffff, 0.9f);
  c.Fill(Canvas2D::RoundedBox(128, 32, 80, 9, 9), white);
  c.Fill(Canvas2D::Triangle(8, 32, 52, 62, 52, 2), white);
  c.Fill(Canvas2D::Triangle(248, 32, 204, 2, 204, 62), white);
}

void Area(Canvas2D& c) {
  // The strip the finger may drag in: a faint panel with a brighter rim.
  c.Fill(Canvas2D::RoundedBox(128, 64, 124, 60, 40), Hex(0xffffff, 0.35f));
  // Without this cut the faint fill would add to the panel below, giving 0.1 + 0.9 * 0.35 = 0.415
  // and a middle brighter than the rim.
  c.Erase(Canvas2D::RoundedBox(128, 64, 116, 52, 34));
  c.Fill(Canvas2D::RoundedBox(128, 64, 116, 52, 34), Hex(0xffffff, 0.1f));
}

void Infinity(Canvas2D& c) {
  c.Fill(Canvas2D::Union(Canvas2D::Ring(84, 64, 34, 8), Canvas2D::Ring(172, 64, 34, 8)), Hex(0xffffff, 0.85f));
}

void ButtonGreen(Canvas2D& c) { Tile(c, 0x1b5e20, 0x43a047, 0xffffff, 40); }
void ButtonBlue(Canvas2D& c) { Tile(c, 0x0d47a1, 0x1e88e5, 0xffffff, 40); }
void ButtonBg(Canvas2D& c) { c.Fill(Canvas2D::RoundedBox(128, 128, 126, 126, 48), Hex(0x263238, 0.75f)); }
void TitleBgSuccess(Canvas2D& c) { Tile(c, 0xf57f17, 0xfbc02d, 0xffffff, 50); }
void TitleBgFail(Canvas2D& c) { Tile(c, 0xb71c1c, 0xe53935, 0xffffff, 50); }
void CollectibleBg(Canvas2D& c) { c.Fill(Canvas2D::RoundedBox(128, 40, 126, 38, 38), Hex(0x000000, 0.45f)); }
void RewardedIcon(Canvas2D& c) {
  // A play triangle in a disc: the mark of the rewarded choice.
  c.Fill(Canvas2D::Circle(64, 64, 60), Hex(0xffffff));
  c.Fill(Canvas2D::Circle(64, 64, 52), Hex(0x7b1fa2));
  c.Fill(Canvas2D::Triangle(50, 90, 50, 38, 94, 64), Hex(0xffffff));
}
void ProgressBg(Canvas2D& c) { c.Fill(Canvas2D::RoundedBox(128, 24, 126, 22, 22), Hex(0x37474f, 0.85f)); }
// Inset 4 px from the progress background on all sides; a radius equal to the half height makes
// round ends.
void ProgressFill(Canvas2D& c) { c.Fill(Canvas2D::RoundedBox(128, 24, 122, 18, 18), Hex(0x66bb6a)); }

struct Entry {
  const char* name;
  int width, height;
  void (*draw)(Canvas2D&);
};

// The position here is the index callers pass. Keep the array size equal to the number of rows: a
// larger size would leave rows with a null name and draw. Resizing a row does not rescale literal
// coordinates in its drawing function.
const std::array<Entry, 21> Entries = {{
    {"levelCompleted", 128, 128, LevelCompleted},
    {"levelNext", 128, 128, LevelNext},
    {"levelCurrent", 128, 128, LevelCurrent},
    {"coin", 128, 128, Coin},
    {"key", 128, 128, Key},
    {"skull", 128, 128, Skull},
    {"chest", 128, 128, Chest},
    {"shine", 256, 256, Shine},
    {"finger", 128, 170, Finger},
    {"arrow", 256, 64, Arrow},
    {"area", 256, 128, Area},
    {"infinity", 256, 128, Infinity},
    {"buttonGreen", 256, 128, ButtonGreen},
    {"buttonBlue", 256, 128, ButtonBlue},
    {"buttonBg", 256, 256, ButtonBg},
    {"titleBgSuccess", 512, 160, TitleBgSuccess},
    {"titleBgFail", 512, 160, TitleBgFail},
    {"collectibleBg", 256, 80, CollectibleBg},
    {"rewardedIcon", 128, 128, RewardedIcon},
    {"progressBg", 256, 48, ProgressBg},
    {"progressFill", 256, 48, ProgressFill},
}};

// An index past the end throws std::out_of_range.
const Entry& At(std::size_t i) { return Entries.at(i); }

Canvas2D Drawn(const Entry& e) {
  Canvas2D canvas(e.width, e.height);
  e.draw(canvas);
  return canvas;
}

}  // namespace

std::size_t SpriteSet::Count() { return Entries.size(); }
std::string SpriteSet::Name(std::size_t i) { return At(i).name; }
int SpriteSet::Width(std::size_t i) { return At(i).width; }
int SpriteSet::Height(std::size_t i) { return At(i).height; }

// Renders afresh on each call and returns width * height * 4 bytes, 87040 for the 128 x 170
// finger.
std::vector<std::uint8_t> SpriteSet::Pixels(std::size_t i) { return Drawn(At(i)).Rgba8(Canvas2D::Rows::BottomUp); }

std::string SpriteSet::WriteAll(const std::string& dir) {
  for (const Entry& e : Entries) {
    const std::string path = dir + "/" + e.name + ".png";
    // Stops at the first failure: images already written stay on disk and later ones are not
    // tried.
    if (!Drawn(e).Save(path)) return path;
  }
  return "";
}

}  // namespace ff::sprites

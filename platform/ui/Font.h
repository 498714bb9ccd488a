// The interface font: a TrueType file held in memory and its metrics at any size. Loading sits behind
// this one class so a front-end can hand over bytes it fetched itself (the web build preloads the
// file); everything else only measures through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ff {

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // FileNotFoundError when the file cannot be read; ContentError naming `name` when it is no font.
  static std::shared_ptr<const Font> FromFile(const std::string& path);
  static std::shared_ptr<const Font> FromBytes(std::string bytes, std::string name);
  // $FF_FONT when set, else DejaVu Sans Bold where Debian's fonts-dejavu-core puts it.
  static std::string DefaultPath();

  const std::string& name() const { return name_; }
  // Metrics at `size` = the em height in the caller's units (canvas units or world units).
  float Advance(std::uint32_t codepoint, float size) const;
  float Kerning(std::uint32_t left, std::uint32_t right, float size) const;
  float Ascent(float size) const { return ascent_ * size / unitsPerEm_; }
  float Descent(float size) const { return descent_ * size / unitsPerEm_; }  // negative: below the baseline
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / unitsPerEm_; }
  bool HasGlyph(std::uint32_t codepoint) const;

  // The font's own data for the renderer's glyph rasteriser.
  const std::string& bytes() const { return bytes_; }

 private:
  struct Info;
  Font(std::string bytes, std::string name);
  int AdvanceUnits(std::uint32_t codepoint) const;

  std::string bytes_;
  std::string name_;
  std::unique_ptr<Info> info_;
  float unitsPerEm_ = 1.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  std::vector<int> asciiAdvance_;
  mutable std::unordered_map<std::uint32_t, int> advances_;
  mutable std::unordered_map<std::uint64_t, int> kerning_;
};

}  // namespace ff

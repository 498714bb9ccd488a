// Reads typed values out of a parsed JSON document and turns every mismatch into a ContentError that
// names the file and the JSON pointer of the bad value. Shared by the template format, the component
// registry and the decoders of other modules (materials).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Color.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace ff {

class ContentReader {
 public:
  explicit ContentReader(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }

  [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const;

  // Parses a whole document; a syntax error names the line and column.
  nlohmann::json Parse(const std::string& text) const;

  // One value each; `pointer` names `value` in messages.
  void Decode(const nlohmann::json& value, const std::string& pointer, int& out) const;
  void Decode(const nlohmann::json& value, const std::string& pointer, float& out) const;
  void Decode(const nlohmann::json& value, const std::string& pointer, bool& out) const;
  void Decode(const nlohmann::json& value, const std::string& pointer, std::string& out) const;
  void Decode(const nlohmann::json& value, const std::string& pointer, Vec2& out) const;
  void Decode(const nlohmann::json& value, const std::string& pointer, Vec3& out) const;
  void Decode(const nlohmann::json& value, const std::string& pointer, Vec4& out) const;
  // [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
  void Decode(const nlohmann::json& value, const std::string& pointer, Color& out) const;
  // Euler angles in degrees, [x, y, z].
  void Decode(const nlohmann::json& value, const std::string& pointer, Quat& out) const;
  // A uniform number or [x, y, z].
  void DecodeScale(const nlohmann::json& value, const std::string& pointer, Vec3& out) const;

  void ExpectObject(const nlohmann::json& value, const std::string& pointer) const;
  std::size_t ArraySize(const nlohmann::json& value, const std::string& pointer) const;
  static const nlohmann::json& Element(const nlohmann::json& array, std::size_t index);
  // Content with keys outside `allowed` has a typo in it; `owner` says whose fields they are.
  void ExpectOnlyKeys(const nlohmann::json& object, const std::string& pointer,
                      std::initializer_list<std::string_view> allowed, std::string_view owner) const;

  // JSON pointer of a member / an element, with the standard escapes (~0, ~1).
  static std::string Child(const std::string& pointer, std::string_view key);
  static std::string Child(const std::string& pointer, std::size_t index);

 private:
  std::string file_;
};

}  // namespace ff

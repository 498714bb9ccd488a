// A material: a named set of colour, vector and float properties that shaders read by name
// ("_Color", "_Plane"). Loaded materials are shared and never change; a renderer that needs its own
// values takes a per-object copy with Instance().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ff {

class Material {
 public:
  // The property that Color() and SetColor(Color) mean.
  static constexpr const char* MainColor = "_Color";

  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Absent properties read as clear colour, zero vector and 0.
  Color GetColor(std::string_view property) const;
  Vec4 GetVector(std::string_view property) const;
  float GetFloat(std::string_view property) const;
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
  bool HasVector(std::string_view property) const { return vectors_.find(property) != vectors_.end(); }
  bool HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }
  void SetColor(std::string_view property, const Color& c) { colors_[std::string(property)] = c; }
  void SetVector(std::string_view property, const Vec4& v) { vectors_[std::string(property)] = v; }
  void SetFloat(std::string_view property, float f) { floats_[std::string(property)] = f; }

  Color color() const { return GetColor(MainColor); }
  void SetColor(const Color& c) { SetColor(MainColor, c); }

  // A copy for one object, so changing it leaves the shared material alone.
  std::shared_ptr<Material> Instance() const;
  // Makes this material what Instance() would make of `m`, in its own storage.
  void BecomeInstanceOf(const Material& m);

  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, Vec4, std::less<>>& vectors() const { return vectors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

 private:
  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vec4, std::less<>> vectors_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace ff

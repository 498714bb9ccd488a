// Reads the exposed fields of one component from its JSON object. A component type registers a small
// function that calls Read("moveSpeed", c.moveSpeed) for each exposed field; fields absent from the
// data keep the component's defaults, and fields the function never asked for are reported as typos.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/ContentReader.h"

namespace ff {

class FieldReader {
 public:
  FieldReader(const ContentReader& reader, const nlohmann::json& object, std::string pointer, std::string typeName);

  void Read(std::string_view field, int& out) { ReadValue(field, out); }
  void Read(std::string_view field, float& out) { ReadValue(field, out); }
  void Read(std::string_view field, bool& out) { ReadValue(field, out); }
  void Read(std::string_view field, std::string& out) { ReadValue(field, out); }
  void Read(std::string_view field, Vec2& out) { ReadValue(field, out); }
  void Read(std::string_view field, Vec3& out) { ReadValue(field, out); }
  void Read(std::string_view field, Vec4& out) { ReadValue(field, out); }
  void Read(std::string_view field, Color& out) { ReadValue(field, out); }
  void Read(std::string_view field, Quat& out) { ReadValue(field, out); }

  // Enumerations are stored as their integer values.
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  void Read(std::string_view field, E& out) {
    int v = static_cast<int>(out);
    if (ReadValue(field, v)) out = static_cast<E>(v);
  }

  // Arrays of any readable element type; the whole array replaces the default.
  template <class T>
  void Read(std::string_view field, std::vector<T>& out) {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element references");
    const nlohmann::json* v = Take(field);
    if (v == nullptr) return;
    const std::string p = ContentReader::Child(pointer_, field);
    std::vector<T> values(reader_->ArraySize(*v, p));
    for (std::size_t i = 0; i < values.size(); ++i) {
      reader_->Decode(ContentReader::Element(*v, i), ContentReader::Child(p, i), values[i]);
    }
    out = std::move(values);
  }

  // Every key of the object that no Read asked for is a content error.
  void CheckAllRead() const;

  const std::string& typeName() const { return typeName_; }
  const ContentReader& reader() const { return *reader_; }

 private:
  const nlohmann::json* Take(std::string_view field);
  template <class T>
  bool ReadValue(std::string_view field, T& out) {
    const nlohmann::json* v = Take(field);
    if (v == nullptr) return false;
    reader_->Decode(*v, ContentReader::Child(pointer_, field), out);
    return true;
  }

  const ContentReader* reader_;
  const nlohmann::json* object_;
  std::string pointer_;
  std::string typeName_;
  std::vector<std::string> read_;
};

}  // namespace ff

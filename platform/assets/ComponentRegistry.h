// Engine service that maps a component type name in content to a factory: it makes the component and
// reads the fields the type exposes to data. Registration is one line per type:
//   registry.Register<CharMovement>("CharMovement", [](CharMovement& c, FieldReader& f) {
//     f.Read("moveSpeed", c.moveSpeed);
//   });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/ContentReader.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/Component.h"
#include "platform/core/Expect.h"

namespace ff {

class ComponentRegistry {
 public:
  template <class T>
  using Fields = std::function<void(T&, FieldReader&)>;

  // A type without a field function takes no fields from data.
  template <class T>
  void Register(std::string typeName, Fields<T> fields = {}) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
    Expect(!Has(typeName), "ComponentRegistry::Register: this type name is registered already");
    factories_.emplace(std::move(typeName), [fields = std::move(fields)](FieldReader& reader) {
      auto c = std::make_unique<T>();
      if (fields) fields(*c, reader);
      return std::unique_ptr<Component>(std::move(c));
    });
  }

  bool Has(std::string_view typeName) const { return factories_.find(typeName) != factories_.end(); }

  // Builds the component that `object` ({"type": "Name", ...fields}) describes; `pointer` is the
  // object's place in its file.
  std::unique_ptr<Component> Create(const ContentReader& reader, const nlohmann::json& object,
                                    const std::string& pointer) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>(FieldReader&)>, std::less<>> factories_;
};

}  // namespace ff

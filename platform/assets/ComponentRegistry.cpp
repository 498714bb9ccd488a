// Component creation from content.
#include "platform/assets/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace ff {

// Builds a component in stages: the type name is decoded from the object, selects a factory, and
// that factory makes the component and reads its fields through a FieldReader.
std::unique_ptr<Component> ComponentRegistry::Create(const ContentReader& reader, const nlohmann::json& object,
                                                     const std::string& pointer) const {
  reader.ExpectObject(object, pointer);
  const auto type = object.find("type");
  // The iterator is dereferenced below, so this relies on Fail not returning.
  if (type == object.end()) reader.Fail(ContentReader::Child(pointer, "type"), "expected a component type name");
  std::string name;
  reader.Decode(*type, ContentReader::Child(pointer, "type"), name);
  const auto factory = factories_.find(name);
  if (factory == factories_.end()) {
    reader.Fail(ContentReader::Child(pointer, "type"), "expected a registered component type, not \"" + name + "\"");
  }
  FieldReader fields(reader, object, pointer, name);
  std::unique_ptr<Component> c = factory->second(fields);
  // Must follow the factory call, which is what reads the fields.
  fields.CheckAllRead();
  return c;
}

}  // namespace ff

// Field lookup with bookkeeping of which keys were consumed.
#include "platform/assets/FieldReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace ff {

// Looks up one component's fields and notes each requested name in read_, present or not, so
// CheckAllRead belongs after the last Read; reader and object are held by pointer and must outlive
// this.
FieldReader::FieldReader(const ContentReader& reader, const nlohmann::json& object, std::string pointer,
                         std::string typeName)
    : reader_(&reader), object_(&object), pointer_(std::move(pointer)), typeName_(std::move(typeName)) {
  // Counts as read from the start, so CheckAllRead accepts it.
  read_.emplace_back("type");
}

const nlohmann::json* FieldReader::Take(std::string_view field) {
  read_.emplace_back(field);
  const auto it = object_->find(std::string(field));
  return it != object_->end() ? &*it : nullptr;
}

void FieldReader::CheckAllRead() const {
  for (auto it = object_->begin(); it != object_->end(); ++it) {
    if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) {
      reader_->Fail(ContentReader::Child(pointer_, it.key()), "unknown field of " + typeName_);
    }
  }
}

}  // namespace ff

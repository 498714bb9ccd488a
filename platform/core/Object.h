// Base of everything the scene owns and hands out references to: scene objects and components.
#pragma once

#include "platform/core/ObjectTable.h"

namespace ff {

class Object {
 public:
  virtual ~Object() = default;

  ObjectId Id() const { return id_; }
  const ObjectTable* Table() const { return table_; }
  bool IsRegistered() const { return id_.index != 0; }

 protected:
  Object() = default;
  // A copy is a new object: it gets its own id when it is registered.
  Object(const Object&) {}
  Object& operator=(const Object&) { return *this; }

 private:
  friend class Scene;
  ObjectTable* table_ = nullptr;
  ObjectId id_{};
};

}  // namespace ff

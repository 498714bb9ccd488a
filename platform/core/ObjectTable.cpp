// Slot allocation with generations, for objects within a table and for the tables themselves.
#include "platform/core/ObjectTable.h"

#include "platform/core/Expect.h"

namespace ff {

// Hands out index-and-generation ids from slot pools: one pool per table for its objects, which it
// does not own, and one shared by all tables, which each joins on construction and leaves on
// destruction.
SlotPool<const ObjectTable*>& ObjectTable::Worlds() {
  if (worlds_ == nullptr) worlds_ = new SlotPool<const ObjectTable*>();
  return *worlds_;
}

ObjectTable::ObjectTable() {
  SlotPool<const ObjectTable*>& worlds = Worlds();
  const std::uint32_t index = worlds.Acquire();
  worlds[index] = this;
  world_ = {index, worlds.generation(index)};
}

ObjectTable::~ObjectTable() {
  SlotPool<const ObjectTable*>& worlds = Worlds();
  worlds[world_.index] = nullptr;
  worlds.Release(world_.index);
}

ObjectId ObjectTable::Add(Object* object) {
  const std::uint32_t index = objects_.Acquire();
  objects_[index] = object;
  return {index, objects_.generation(index)};
}

void ObjectTable::Remove(ObjectId id) {
  // Stops a stale or repeated id before it can release a slot that may now hold another object.
  Expect(Resolve(id) != nullptr, "ObjectTable::Remove of an id that is not live");
  objects_[id.index] = nullptr;
  objects_.Release(id.index);
}

}  // namespace ff

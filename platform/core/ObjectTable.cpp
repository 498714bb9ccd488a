// Slot allocation with generations, for objects within a table and for the tables themselves.
#include "platform/core/ObjectTable.h"

#include "platform/core/Expect.h"

namespace ff {

ObjectTable::ObjectTable() {
  slots_.resize(1);
  std::vector<WorldSlot>& worlds = Worlds();
  std::vector<std::uint32_t>& free = FreeWorlds();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(worlds.size());
    worlds.push_back({});
  }
  worlds[index].table = this;
  world_ = {index, worlds[index].generation};
}

ObjectTable::~ObjectTable() {
  WorldSlot& w = Worlds()[world_.index];
  w.table = nullptr;
  ++w.generation;
  if (w.generation == 0) w.generation = 1;  // 0 never names a live generation
  FreeWorlds().push_back(world_.index);
}

ObjectId ObjectTable::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  Expect(Resolve(id) != nullptr, "ObjectTable::Remove of an id that is not live");
  Slot& s = slots_[id.index];
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // 0 never names a live generation
  free_.push_back(id.index);
}

}  // namespace ff

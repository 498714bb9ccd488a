// The table that gives every live scene object and component an id made of an index and a generation.
// Index 0 is null; a destroyed object's slot gets a new generation, so old ids stop resolving.
//
// Every table is itself a world with an id of the same shape (WorldId), kept in one list of live
// tables. A reference carries the world's id, not a pointer to the table, so a reference kept after
// its engine (and the engine's table) is gone finds no world and reads null instead of freed memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/SlotPool.h"

namespace ff {

class Object;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

struct WorldId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const WorldId&, const WorldId&) = default;
};

class ObjectTable {
 public:
  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Resolve(ObjectId id) const {
    Object* const* object = objects_.Find(id.index, id.generation);
    return object != nullptr ? *object : nullptr;
  }
  std::size_t LiveCount() const { return objects_.LiveCount(); }

  WorldId World() const { return world_; }
  // The live table of a world, or null once that table is destroyed (or for the null world).
  static const ObjectTable* Find(WorldId world) {
    if (worlds_ == nullptr) return nullptr;
    const ObjectTable* const* table = worlds_->Find(world.index, world.generation);
    return table != nullptr ? *table : nullptr;
  }
  // Resolves a world's id in one step: null when the world or the object is gone.
  static Object* Resolve(WorldId world, ObjectId id) {
    const ObjectTable* table = Find(world);
    return table != nullptr ? table->Resolve(id) : nullptr;
  }

 private:
  SlotPool<Object*> objects_;
  WorldId world_{};

  // Slot 0 is the null world. The main thread alone creates engines, so the list needs no lock. It is
  // made by the first table and never freed, so a table made or destroyed during static set-up or
  // tear-down still finds it; lookups read it inline, and before any table exists find nothing.
  static SlotPool<const ObjectTable*>& Worlds();
  static inline SlotPool<const ObjectTable*>* worlds_ = nullptr;
};

}  // namespace ff

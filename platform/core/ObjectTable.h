// The table that gives every live scene object and component an id made of an index and a generation.
// Index 0 is null; a destroyed object's slot gets a new generation, so old ids stop resolving.
#pragma once

#include <cstdint>
#include <vector>

namespace ff {

class Object;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class ObjectTable {
 public:
  ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  std::size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace ff

// The scene: owns every scene object and component, keeps the id table, runs the lifecycle callbacks
// in the documented order, and defers destruction to the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ObjectTable.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ff {

class Behaviour;
class Engine;
class PrefabPool;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }
  const ObjectTable& table() const { return table_; }

  // --- creation
  // A new empty object, active, at the origin (under `parent` if given, keeping its local pose).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // From a template: the root at the template's own local pose under `parent`.
  SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
  // From a template at a world position and rotation.
  SceneObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // Several templates as root objects at once, at their own poses: every object exists before the
  // first creation callback runs (how a scene file is loaded).
  std::vector<SceneObject*> InstantiateAll(const std::vector<const Prefab*>& prefabs);
  // A clone of a live object and its hierarchy, at the original's world pose, with the same parent.
  SceneObject& Clone(const SceneObject& original);
  SceneObject& Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                     SceneObject* parent = nullptr);

  // --- destruction: after `delay` seconds of game time, at the end of that frame.
  void Destroy(SceneObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);
  // As Destroy(object, delay), with every callback and at the same moment, but the object's tree goes
  // back to `pool` instead of being freed when it still has its template's shape (see PrefabPool).
  void HandBack(SceneObject& object, float delay, PrefabPool& pool);
  // Destroys everything now (callbacks run); used when the engine shuts down.
  void Clear();

  // --- lookup (active objects only, in creation order)
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  // The same search into the caller's list (cleared first), so a kept list spares the allocation.
  void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  SceneObject* Find(std::string_view name) const;
  // The component T on the first active object with `tag`; null when there is none or it lacks one.
  template <class T>
  T* FindComponentWithTag(std::string_view tag) const {
    SceneObject* o = FindWithTag(tag);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (!o->activeInHierarchy() || o->destroying_) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  std::vector<SceneObject*> RootObjects() const;
  std::size_t ObjectCount() const { return objects_.size(); }
  // Changes whenever an object or component is made or destroyed, or an object moves in the
  // hierarchy (a new parent or place among its siblings); active flags and poses do not count. What
  // a reader keeps of the tree (which objects hold which components, in which order) holds while
  // this stays the same. SceneObject::treeVersion() tells the same of one object's subtree.
  std::uint64_t structureVersion() const { return structureVersion_; }
  // Counts the objects' destructions (a tree handed back to its pool counts as one): a reference to
  // an object only goes null or to a destroying object when it changes, so a reader's references
  // that were all live at one count are all live while it stays.
  std::uint64_t destructionCount() const { return destructionCount_; }

  // --- the frame (called by the engine)
  void FlushStarts();
  void RunPhysicsStep();
  void RunUpdate();
  void RunLateUpdate();
  void EndOfFrame(double now);

  // --- bookkeeping called by SceneObject, Transform and Component
  void HierarchyChanged(SceneObject& object);
  void ComponentAdded(Component& component);
  void SyncComponent(Component& component);
  // The tree changed at `where` (an object or component made or destroyed there, or it moved): the
  // structure version moves, and `where` and each of its ancestors take the new version as theirs.
  void StructureChanged(SceneObject& where);

 private:
  SceneObject& Build(const PrefabNode& node, SceneObject* parent, std::vector<SceneObject*>& created);
  SceneObject& NewObject(std::string name);
  // Takes `owned` into the scene as a new object: its id, serial and place in creation order, and
  // the structure change.
  SceneObject& Adopt(std::unique_ptr<SceneObject> owned);
  void Register(Component& c);
  void ActivateTree(const std::vector<SceneObject*>& objects);
  void RefreshActive(SceneObject& root);
  void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
  void DestroyNow(SceneObject& object, PrefabPool* pool = nullptr);
  void DestroyComponentNow(Component& component);
  void MergePending();
  static void SortByRunOrder(std::vector<Behaviour*>& v);
  void Compact();
  template <class F>
  void ForEachRunning(F&& f);

  Engine* engine_;
  ObjectTable table_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, in creation order
  std::vector<Behaviour*> behaviours_;               // sorted by (order, serial)
  std::vector<Behaviour*> pending_;                  // registered while a loop ran
  std::vector<Behaviour*> startQueue_;
  // Kept buffers, so a steady frame does not go to the heap: the batch of first activations being run,
  // the merge target of newly registered behaviours, and one subtree list per nesting level of
  // RefreshActive (activation callbacks may activate other objects while a subtree is walked).
  std::vector<Behaviour*> startBatch_;
  std::vector<Behaviour*> mergeBuffer_;
  std::vector<std::unique_ptr<std::vector<SceneObject*>>> subtreeBuffers_;
  std::size_t subtreeDepth_ = 0;
  struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
    double due;
    PrefabPool* pool = nullptr;  // hand the object back to this pool instead of freeing it
  };
  std::vector<PendingDestroy> destroyQueue_;
  // Pools: trees destroyed this frame that go back to a pool once every list has dropped them, the
  // kept lists a tree is taken out into, in the order its objects were made.
  friend class PrefabPool;
  struct Recycled {
    SceneObject* root;
    PrefabPool* pool;
  };
  std::vector<Recycled> recycled_;
  std::vector<std::unique_ptr<SceneObject>> recycledTree_;
  std::vector<SceneObject*> recycledOrder_;
  // Builds the pooled tree `tree` (pre-order, as Build makes it) into the scene as Instantiate would
  // build `prefab`: the same ids, creation order and callbacks; `tree` is left empty.
  // (position and rotation as Instantiate's, or none to keep the template's.)
  SceneObject& Reuse(std::vector<std::unique_ptr<SceneObject>>& tree, const Prefab& prefab, const Vec3* position,
                     const Quat* rotation, SceneObject* parent);
  SceneObject& ReuseNode(const PrefabNode& node, SceneObject* parent, std::vector<std::unique_ptr<SceneObject>>& tree,
                         std::size_t& next, std::vector<SceneObject*>& created);
  // A waiting tree of `node`: objects and components, unlinked and unregistered, in Build's order.
  void BuildIdle(const PrefabNode& node, std::vector<std::unique_ptr<SceneObject>>& out);
  // A recycled tree made ready to wait again: unlinked, its components made afresh from `root`'s.
  void Renew(std::vector<std::unique_ptr<SceneObject>>& tree, const PrefabNode& root);
  void RenewNode(const PrefabNode& node, std::vector<std::unique_ptr<SceneObject>>& tree, std::size_t& next);
  bool Fits(const SceneObject& object, const PrefabNode& node) const;
  // A pool going away: its queued hand-backs become plain destruction.
  void ForgetPool(const PrefabPool& pool);
  // The objects that lost a component since the last compaction (only theirs have lists to prune).
  std::vector<Ref<SceneObject>> componentsGone_;
  long long nextSerial_ = 1;
  bool dirty_ = false;
  std::uint64_t structureVersion_ = 0;
  std::uint64_t destructionCount_ = 0;
};

}  // namespace ff

// Lifecycle rules of the scene. Callbacks follow component state: every change of an object's activity
// or a component's enabled flag goes through SyncComponent, which runs exactly the callbacks that the
// new state calls for. Destruction is deferred to the end of the frame; memory is released only after
// every list that could name the object has been filtered.
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"
#include "platform/core/Expect.h"
#include "platform/core/PrefabPool.h"

namespace ff {

namespace {
// A lower execution order goes first and the serial breaks ties: (order 0, serial 7) runs before
// (5, 2), and (0, 3) before (0, 7).
bool RunsBefore(const Behaviour* a, const Behaviour* b, int oa, int ob, long long sa, long long sb) {
  (void)a;
  (void)b;
  return oa != ob ? oa < ob : sa < sb;
}

// Takes one level of the kept subtree lists while alive; released on the way out, also when a
// callback throws.
struct DepthLevel {
  std::size_t& depth;
  explicit DepthLevel(std::size_t& d) : depth(d) { ++depth; }
  ~DepthLevel() { --depth; }
  DepthLevel(const DepthLevel&) = delete;
  DepthLevel& operator=(const DepthLevel&) = delete;
};
}  // namespace

Scene::Scene(Engine& engine) : engine_(&engine) { componentsGone_.reserve(64); }

// Clear runs here, while the table and the lists still exist, because the callbacks it triggers
// may use them; the members are destroyed afterwards.
Scene::~Scene() { Clear(); }

// --- creation ------------------------------------------------------------------------------------

SceneObject& Scene::NewObject(std::string name) {
  return Adopt(std::make_unique<SceneObject>(*this, std::move(name)));
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> owned) {
  SceneObject& o = *owned;
  o.table_ = &table_;
  o.id_ = table_.Add(&o);
  o.serial_ = nextSerial_++;
  StructureChanged(o);
  objects_.push_back(std::move(owned));
  return o;
}

void Scene::Register(Component& c) {
  c.table_ = &table_;
  c.id_ = table_.Add(&c);
  if (auto* b = ComponentCast<Behaviour>::Of(&c)) {
    b->serial_ = nextSerial_++;
    b->order_ = b->ExecutionOrder();
    b->listed_ = true;
    pending_.push_back(b);
  }
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  SceneObject& o = NewObject(std::move(name));
  if (parent != nullptr) {
    o.transform_.AttachRaw(&parent->transform_);
    // NewObject raised the version while the object still had no parent, so it is raised again now
    // that the walk upwards can reach the new ancestors.
    StructureChanged(o);
  }
  o.activeInHierarchy_ = o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
  return o;
}

// Builds the tree parent first and appends each object to `created` in that order. No lifecycle
// callback runs here: the caller passes `created` to ActivateTree once everything exists.
SceneObject& Scene::Build(const PrefabNode& node, SceneObject* parent, std::vector<SceneObject*>& created) {
  SceneObject& o = NewObject(node.name);
  o.tag_ = node.tag;
  o.activeSelf_ = node.active;
  o.transform_.localPosition_ = node.position;
  o.transform_.localRotation_ = node.rotation;
  o.transform_.localScale_ = node.scale;
  if (parent != nullptr) {
    o.transform_.AttachRaw(&parent->transform_);
    StructureChanged(o);
  }
  // The parent is finished before its children are built, so its activeInHierarchy_ is already
  // right when a child reads it.
  o.activeInHierarchy_ = o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
  created.push_back(&o);
  for (const auto& proto : node.components) {
    std::unique_ptr<Component> c = proto->Clone();
    c->owner_ = &o;
    Component& ref = *c;
    o.components_.push_back(std::move(c));
    Register(ref);
  }
  for (const PrefabNode& child : node.children) Build(child, &o, created);
  return o;
}

SceneObject& Scene::Instantiate(const Prefab& prefab, SceneObject* parent) {
  std::vector<SceneObject*> created;
  SceneObject& root = Build(prefab.root(), parent, created);
  // Activation comes after the whole tree is built, so a creation callback on the root can already
  // find its children and their components.
  ActivateTree(created);
  return root;
}

SceneObject& Scene::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  std::vector<SceneObject*> created;
  SceneObject& root = Build(prefab.root(), parent, created);
  // The pose is set before activation, so OnCreate and OnEnable see the object where it was asked
  // to be and not at the template's pose.
  root.transform_.SetPosition(position);
  root.transform_.SetRotation(rotation);
  ActivateTree(created);
  return root;
}

std::vector<SceneObject*> Scene::InstantiateAll(const std::vector<const Prefab*>& prefabs) {
  std::vector<SceneObject*> created;
  std::vector<SceneObject*> roots;
  roots.reserve(prefabs.size());
  // All prefabs share one `created` list, which is activated once after the last of them is built;
  // that is what lets callbacks find objects from any of the prefabs.
  for (const Prefab* prefab : prefabs) roots.push_back(&Build(prefab->root(), nullptr, created));
  ActivateTree(created);
  return roots;
}

SceneObject& Scene::Clone(const SceneObject& original) {
  const Prefab copy = Prefab::FromObject(original);
  Transform* parent = original.transform().parent();
  return Instantiate(copy, parent != nullptr ? &parent->gameObject() : nullptr);
}

SceneObject& Scene::Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                          SceneObject* parent) {
  const Prefab copy = Prefab::FromObject(original);
  return Instantiate(copy, position, rotation, parent);
}

void Scene::ComponentAdded(Component& component) {
  StructureChanged(component.gameObject());
  // The id and the place in pending_ must exist before SyncComponent, which may run OnCreate and
  // OnEnable at once.
  Register(component);
  SyncComponent(component);
}

// --- state changes -------------------------------------------------------------------------------

void Scene::SyncComponent(Component& c) {
  if (c.destroyed_ || c.owner_ == nullptr) return;
  SceneObject& o = *c.owner_;
  if (o.activeInHierarchy_ && !c.created_ && !o.destroying_) {
    c.created_ = true;
    c.OnCreate();
  }
  const bool want = o.activeInHierarchy_ && c.enabled_ && !c.destroyed_ && !o.destroying_;
  if (want && !c.live_) {
    c.live_ = true;
    c.OnEnable();
    if (auto* b = ComponentCast<Behaviour>::Of(&c); b != nullptr && c.live_ && !b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      startQueue_.push_back(b);
    }
  } else if (!want && c.live_) {
    c.live_ = false;
    // Deactivating the object (not merely disabling the behaviour) ends its waiting routines.
    if (!o.activeInHierarchy_ || o.destroying_) {
      if (auto* b = ComponentCast<Behaviour>::Of(&c)) engine_->routines().StopAll(*b);
    }
    c.OnDisable();
  }
}

// The object pointers stay good even when a callback calls Destroy on one of them, since that only
// queues the request.
void Scene::ActivateTree(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    // Callbacks may add components to the object being walked: index, do not iterate.
    for (std::size_t i = 0; i < o->components_.size(); ++i) SyncComponent(*o->components_[i]);
  }
}

// Appends in pre-order, parent before children, and does not clear `out`. RefreshActive needs
// parents first, and Compact needs the order Build uses.
void Scene::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
  out.push_back(&root);
  for (Transform* c : root.transform_.children_) CollectSubtree(c->gameObject(), out);
}

void Scene::RefreshActive(SceneObject& root) {
  // Each nesting level has its own list: if a callback at depth 0 activates another object, that
  // call fills list 1 and leaves list 0 untouched. The lists are held by pointer, so growing
  // subtreeBuffers_ does not move one that is in use.
  if (subtreeDepth_ == subtreeBuffers_.size()) subtreeBuffers_.push_back(std::make_unique<std::vector<SceneObject*>>());
  std::vector<SceneObject*>& subtree = *subtreeBuffers_[subtreeDepth_];
  subtree.clear();
  const DepthLevel level(subtreeDepth_);
  CollectSubtree(root, subtree);
  // All flags are settled before the first callback, and parents come before children, so each
  // object reads a parent value that is already up to date.
  for (SceneObject* o : subtree) {
    const Transform* p = o->transform_.parent_;
    o->activeInHierarchy_ = o->activeSelf_ && (p == nullptr || p->owner_->activeInHierarchy_);
  }
  ActivateTree(subtree);
}

void Scene::StructureChanged(SceneObject& where) {
  // One new number is given to the whole path up to the root. If the version goes from 41 to 42,
  // the object, its parent and the root all hold 42, while a sibling keeps its older value.
  const std::uint64_t v = ++structureVersion_;
  for (Transform* t = &where.transform_; t != nullptr; t = t->parent()) t->gameObject().treeVersion_ = v;
}

void Scene::HierarchyChanged(SceneObject& object) {
  if (object.destroying_) return;
  RefreshActive(object);
}

// --- destruction ---------------------------------------------------------------------------------

void Scene::Destroy(SceneObject& object, float delay) {
  // The queue holds a Ref, so if the object dies earlier, say with its parent, the entry resolves
  // to null and does nothing. The due time is absolute, and a negative delay counts as zero: at
  // 3.0 a delay of 2 is due at 5.0.
  destroyQueue_.push_back({Ref<SceneObject>(object), {}, engine_->time().Now() + std::max(0.0f, delay)});
}

void Scene::Destroy(Component& component, float delay) {
  destroyQueue_.push_back({{}, Ref<Component>(component), engine_->time().Now() + std::max(0.0f, delay)});
}

void Scene::HandBack(SceneObject& object, float delay, PrefabPool& pool) {
  destroyQueue_.push_back({Ref<SceneObject>(object), {}, engine_->time().Now() + std::max(0.0f, delay), &pool});
}

// Both places that hold a pool pointer are cleared. A tree already in recycled_ is then passed
// over by Compact's pool loop and freed with the other destroyed objects.
void Scene::ForgetPool(const PrefabPool& pool) {
  for (PendingDestroy& d : destroyQueue_) {
    if (d.pool == &pool) d.pool = nullptr;
  }
  for (Recycled& r : recycled_) {
    if (r.pool == &pool) r.pool = nullptr;
  }
}

void Scene::DestroyNow(SceneObject& object, PrefabPool* pool) {
  if (object.destroying_) return;
  // Checked before any callback: one may add to the tree, and then it is destroyed as it is.
  const bool recycle = pool != nullptr && pool->Fits(object);
  StructureChanged(object);
  // A kept list per nesting level, as RefreshActive's: callbacks may activate other objects.
  if (subtreeDepth_ == subtreeBuffers_.size()) subtreeBuffers_.push_back(std::make_unique<std::vector<SceneObject*>>());
  std::vector<SceneObject*>& subtree = *subtreeBuffers_[subtreeDepth_];
  subtree.clear();
  const DepthLevel level(subtreeDepth_);
  CollectSubtree(object, subtree);
  for (SceneObject* o : subtree) o->destroying_ = true;
  ++destructionCount_;
  for (SceneObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.live_) {
        c.live_ = false;
        c.OnDisable();
      }
    }
  }
  for (SceneObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      if (c.created_) c.OnDestroy();
    }
  }
  object.transform_.DetachRaw();
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->id_.index != 0 && table_.Resolve(c->id_) == c.get()) table_.Remove(c->id_);
    }
    table_.Remove(o->id_);
  }
  if (recycle && pool->Fits(object)) recycled_.push_back({&object, pool});
  dirty_ = true;
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  StructureChanged(c.gameObject());
  if (c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  c.destroyed_ = true;
  componentsGone_.emplace_back(c.gameObject());
  if (c.created_) c.OnDestroy();
  table_.Remove(c.id_);
  dirty_ = true;
}

void Scene::EndOfFrame(double now) {
  for (int guard = 0; guard < 1000; ++guard) {
    bool any = false;
    // The size is read again on each turn, so a Destroy without delay made by a callback is
    // appended and carried out in this same frame. After an erase the index stays, as the next
    // entry has moved into its place.
    for (std::size_t i = 0; i < destroyQueue_.size();) {
      if (destroyQueue_[i].due > now + 1e-6) {
        ++i;
        continue;
      }
      // Copied out and erased before the call, because the callbacks may add to the queue and move
      // its storage.
      PendingDestroy d = destroyQueue_[i];
      destroyQueue_.erase(destroyQueue_.begin() + static_cast<std::ptrdiff_t>(i));
      any = true;
      if (SceneObject* o = d.object.Get()) DestroyNow(*o, d.pool);
      if (Component* c = d.component.Get()) DestroyComponentNow(*c);
    }
    if (!any) break;
  }
  Compact();
}

void Scene::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  auto dead = [](const Behaviour* b) { return b->destroyed_; };
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), dead), pending_.end());
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
  // A component is destroyed on its own only through DestroyComponentNow, which names its object; the
  // components of an object being destroyed go with it. An object that no longer resolves is being
  // destroyed (or waits in a pool), as the list of all objects would have skipped it.
  for (const Ref<SceneObject>& ref : componentsGone_) {
    SceneObject* o = ref.Get();
    if (o == nullptr || o->destroying_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
  }
  componentsGone_.clear();
  // Recycled trees leave the object list for their pool (in the order their objects were made, as
  // Build makes them); what remains of the destroyed is freed.
  for (std::size_t r = 0; r < recycled_.size(); ++r) {
    const Recycled back = recycled_[r];
    if (back.pool == nullptr) continue;
    recycledTree_.clear();
    std::vector<SceneObject*>& order = recycledOrder_;
    order.clear();
    CollectSubtree(*back.root, order);
    // Searched from the end: a tree taken from its pool was put at the end of the list then.
    for (SceneObject* o : order) {
      for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (it->get() == o) {
          recycledTree_.push_back(std::move(*it));
          break;
        }
      }
    }
    back.pool->Receive(recycledTree_);
  }
  recycled_.clear();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o || o->destroying_; }),
                 objects_.end());
}

SceneObject& Scene::Reuse(std::vector<std::unique_ptr<SceneObject>>& tree, const Prefab& prefab,
                          const Vec3* position, const Quat* rotation, SceneObject* parent) {
  // A kept list per nesting level, as RefreshActive's: a creation callback may take from a pool too.
  if (subtreeDepth_ == subtreeBuffers_.size()) subtreeBuffers_.push_back(std::make_unique<std::vector<SceneObject*>>());
  std::vector<SceneObject*>& created = *subtreeBuffers_[subtreeDepth_];
  created.clear();
  const DepthLevel level(subtreeDepth_);
  // `next` is shared by the whole recursion and steps through `tree` in pre-order, so each
  // template node meets the object that was built for it.
  std::size_t next = 0;
  SceneObject& root = ReuseNode(prefab.root(), parent, tree, next, created);
  // ReuseNode moved every object into objects_, so only empty pointers are left to drop here.
  tree.clear();
  if (position != nullptr) root.transform_.SetPosition(*position);
  if (rotation != nullptr) root.transform_.SetRotation(*rotation);
  ActivateTree(created);
  return root;
}

// Writes the objects to `out` in pre-order. They get no id or serial and no callback, and children
// are not linked to parents; ReuseNode does the linking and registering when the tree is used.
void Scene::BuildIdle(const PrefabNode& node, std::vector<std::unique_ptr<SceneObject>>& out) {
  auto owned = std::make_unique<SceneObject>(*this, node.name);
  SceneObject& o = *owned;
  out.push_back(std::move(owned));
  o.components_.reserve(node.components.size());
  for (const auto& proto : node.components) {
    std::unique_ptr<Component> c = proto->Clone();
    c->owner_ = &o;
    o.components_.push_back(std::move(c));
  }
  o.transform_.children_.reserve(node.children.size());
  for (const PrefabNode& child : node.children) BuildIdle(child, out);
}

void Scene::Renew(std::vector<std::unique_ptr<SceneObject>>& tree, const PrefabNode& root) {
  // The root left its parent when it was destroyed; the links inside the tree are undone here and
  // made again, child by child, when the tree is reused.
  for (std::size_t i = 1; i < tree.size(); ++i) tree[i]->transform_.DetachRaw();
  std::size_t next = 0;
  RenewNode(root, tree, next);
}

// The tree must have the template's shape, since components are paired by index and objects by
// position in pre-order; Fits establishes this before a destroyed tree is recycled.
void Scene::RenewNode(const PrefabNode& node, std::vector<std::unique_ptr<SceneObject>>& tree, std::size_t& next) {
  SceneObject& o = *tree[next++];
  for (std::size_t i = 0; i < node.components.size(); ++i) {
    Component& c = *o.components_[i];
    c.RenewFrom(*node.components[i]);
    c.owner_ = &o;
  }
  for (const PrefabNode& child : node.children) RenewNode(child, tree, next);
}

// The counts are compared before the elements, so the indexing below stays in range. Order matters
// as well: child i is compared with template child i, and the same goes for components.
bool Scene::Fits(const SceneObject& object, const PrefabNode& node) const {
  if (object.components_.size() != node.components.size()) return false;
  if (object.transform_.children_.size() != node.children.size()) return false;
  for (std::size_t i = 0; i < node.components.size(); ++i) {
    if (!object.components_[i]->Renewable(*node.components[i])) return false;
  }
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (!Fits(object.transform_.children_[i]->gameObject(), node.children[i])) return false;
  }
  return true;
}

// Build's steps in Build's order, on objects and components that already exist: every id, serial
// and structure change falls where a new tree's would.
SceneObject& Scene::ReuseNode(const PrefabNode& node, SceneObject* parent,
                              std::vector<std::unique_ptr<SceneObject>>& tree, std::size_t& next,
                              std::vector<SceneObject*>& created) {
  SceneObject& o = Adopt(std::move(tree[next++]));
  o.name_ = node.name;
  o.tag_ = node.tag;
  o.activeSelf_ = node.active;
  o.destroying_ = false;
  Transform& t = o.transform_;
  t.localPosition_ = node.position;
  t.localRotation_ = node.rotation;
  t.localScale_ = node.scale;
  t.stale_ = true;
  t.positionStale_ = true;
  t.inverseStale_ = true;
  t.poseVersion_ = 0;
  if (parent != nullptr) {
    t.AttachRaw(&parent->transform_);
    StructureChanged(o);
  }
  o.activeInHierarchy_ = o.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
  created.push_back(&o);
  for (auto& c : o.components_) {
    c->owner_ = &o;
    Register(*c);
  }
  for (const PrefabNode& child : node.children) ReuseNode(child, &o, tree, next, created);
  return o;
}

void Scene::Clear() {
  destroyQueue_.clear();
  // Callbacks may create new objects during shutdown, so the rounds repeat until none are left, up
  // to 100 times. The roots are held as Refs, so one that has died in the meantime is skipped.
  for (int guard = 0; guard < 100 && !objects_.empty(); ++guard) {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& o : objects_) {
      if (o->transform_.parent_ == nullptr && !o->destroying_) roots.emplace_back(o.get());
    }
    for (const Ref<SceneObject>& r : roots) {
      if (SceneObject* o = r.Get()) DestroyNow(*o);
    }
    Compact();
  }
  // Callbacks run above may have queued more requests; these are dropped too.
  destroyQueue_.clear();
}

// --- lookup --------------------------------------------------------------------------------------

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  // An object on which Destroy was called is still found until the end of the frame, because
  // destroying_ is set only when the destruction is carried out.
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  FindObjectsWithTag(tag, out);
  return out;
}

void Scene::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  out.clear();
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) out.push_back(o.get());
  }
}

SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy_ && !o->destroying_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  // Inactive roots are included, unlike in the searches above.
  for (const auto& o : objects_) {
    if (o->transform_.parent_ == nullptr && !o->destroying_) out.push_back(o.get());
  }
  return out;
}

// --- the frame -----------------------------------------------------------------------------------

// (order, serial) is unique per behaviour, so any correct sort gives the one order a stable sort would;
// these two do it without the buffer that std::stable_sort takes from the heap. Batches are small
// while playing (an object or two activated); a level's worth goes through std::sort.
void Scene::SortByRunOrder(std::vector<Behaviour*>& v) {
  auto less = [](const Behaviour* a, const Behaviour* b) {
    return RunsBefore(a, b, a->order_, b->order_, a->serial_, b->serial_);
  };
  if (v.size() > 32) {
    std::sort(v.begin(), v.end(), less);
    return;
  }
  // Insertion sort: (0,5), (0,3), (-1,9) first becomes (0,3), (0,5), (-1,9), and then (-1,9) moves
  // to the front in two swaps.
  for (std::size_t i = 1; i < v.size(); ++i) {
    for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
  }
}

void Scene::MergePending() {
  if (pending_.empty()) return;
  auto less = [](const Behaviour* a, const Behaviour* b) {
    return RunsBefore(a, b, a->order_, b->order_, a->serial_, b->serial_);
  };
  SortByRunOrder(pending_);
  // Merged into a kept buffer that then trades places with the list, instead of std::inplace_merge,
  // which takes a buffer from the heap.
  mergeBuffer_.clear();
  // `b` marks how much of behaviours_ has been copied. With (0,1), (0,4), (5,2) listed and (0,6),
  // (3,5) pending, the result is (0,1), (0,4), (0,6), (3,5), (5,2), the last coming from the tail
  // copy below.
  std::size_t b = 0;
  for (Behaviour* p : pending_) {
    if (p->destroyed_) continue;
    while (b < behaviours_.size() && less(behaviours_[b], p)) mergeBuffer_.push_back(behaviours_[b++]);
    mergeBuffer_.push_back(p);
  }
  mergeBuffer_.insert(mergeBuffer_.end(), behaviours_.begin() + static_cast<std::ptrdiff_t>(b), behaviours_.end());
  behaviours_.swap(mergeBuffer_);
  pending_.clear();
}

void Scene::FlushStarts() {
  MergePending();
  while (!startQueue_.empty()) {
    // The emptied batch goes back as the queue, so both keep their room from frame to frame.
    startBatch_.clear();
    // OnStart may activate other behaviours; they land in the emptied queue and form the next
    // batch, so they too are started within this call.
    startBatch_.swap(startQueue_);
    SortByRunOrder(startBatch_);
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
      Behaviour* b = startBatch_[i];
      // Cleared even when the behaviour is skipped: one that was disabled before its start can
      // then be queued again when it is next enabled.
      b->startQueued_ = false;
      if (b->destroyed_ || !b->live_ || b->started_) continue;
      b->started_ = true;
      b->OnStart();
    }
  }
  startBatch_.clear();
  MergePending();
}

template <class F>
void Scene::ForEachRunning(F&& f) {
  MergePending();
  // New behaviours wait in pending_ until the next loop, so this vector does not change under us.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Tested just before each call, because an earlier behaviour in the same loop may have
    // disabled or destroyed this one. A behaviour enabled but not yet started is passed over until
    // FlushStarts has run its OnStart.
    if (b->live_ && b->started_ && !b->destroyed_) f(*b);
  }
}

void Scene::RunPhysicsStep() {
  ForEachRunning([](Behaviour& b) { b.PhysicsStep(); });
}

void Scene::RunUpdate() {
  ForEachRunning([](Behaviour& b) { b.Update(); });
}

void Scene::RunLateUpdate() {
  ForEachRunning([](Behaviour& b) { b.LateUpdate(); });
}

}  // namespace ff

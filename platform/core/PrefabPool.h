// A pool of one template's object trees, for objects a game makes and drops again and again during
// play (effects, flying icons, items): Take builds a tree into the scene as Instantiate would, and
// HandBack destroys it as Destroy would, but its objects and components keep their storage and wait
// for the next Take instead of being freed.
//
// Everything the scene does is as it would be for a new tree: a taken tree gets fresh ids (a
// reference to an object handed back reads null, also after the same storage is taken again), a new
// creation order, and its creation, enable and first-activation callbacks; a handed-back tree gets
// its disable and destroy callbacks at the end of the frame its delay runs out, in the order the
// destruction queue gives. Its components are then made afresh from the template's prototypes in
// their own storage. Waiting trees hold no ids and are in no list, so nothing can find them.
//
// A tree handed back that no longer has the template's shape (a child or component added or removed
// since it was taken) is destroyed and freed as any other.
//
// A pool must not outlive its scene: the game keeps its pools in its behaviours, which the scene
// destroys first.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"

namespace ff {

class Scene;
class SceneObject;

class PrefabPool {
 public:
  PrefabPool(Scene& scene, std::shared_ptr<const Prefab> prefab);
  ~PrefabPool();
  PrefabPool(const PrefabPool&) = delete;
  PrefabPool& operator=(const PrefabPool&) = delete;

  // Makes trees until `count` wait (where the frame may allocate: a level being built, say). The
  // pool keeps at most the most it was ever filled to; a tree handed back to a full pool is freed.
  void Fill(std::size_t count);
  // As scene.Instantiate(prefab, parent) and scene.Instantiate(prefab, position, rotation, parent):
  // a waiting tree is used when there is one, otherwise a new one is made.
  SceneObject& Take(SceneObject* parent = nullptr);
  SceneObject& Take(const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
  // As scene.Destroy(object, delay), with the tree coming back here.
  void HandBack(SceneObject& object, float delay = 0.0f);

  std::size_t idle() const { return idleCount_; }
  const Prefab& prefab() const { return *prefab_; }
  // Whether the tree under `object` has the template's shape: node for node the same number of
  // children and the same classes of component, each one able to be made afresh from its prototype.
  bool Fits(const SceneObject& object) const;

 private:
  friend class Scene;
  // A destroyed tree, in creation order, made ready to wait.
  void Receive(std::vector<std::unique_ptr<SceneObject>>& tree);
  SceneObject& Take(const Vec3* position, const Quat* rotation, SceneObject* parent);

  Scene& scene_;
  std::shared_ptr<const Prefab> prefab_;
  // The first idleCount_ hold waiting trees; the others keep their room for the trees handed back.
  std::vector<std::vector<std::unique_ptr<SceneObject>>> idle_;
  std::size_t idleCount_ = 0;
};

}  // namespace ff

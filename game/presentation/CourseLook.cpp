// The renderer's rules for this game's course and runners.
#include "game/presentation/CourseLook.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <initializer_list>
#include <tuple>

#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "game/presentation/CharacterRig.h"
#include "game/presentation/CourseMeshes.h"
#include "game/presentation/RunnerPose.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderSystem.h"

namespace ff {

void CourseLook::Install(RenderSystem& rs) {
  CourseMeshes::Register(rs.meshes());
  rs.RegisterPosedMesh(CharacterRig::MeshName, &CharacterRig::Pose);
  for (const auto& [tag, child, mesh] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"Platform", "", "Platform"},
           {"Tower", "", "Tower"},
           {"Coin", "", "Coin"},
           {"Wing", "", "Wing"},
           {"Multiplier", "Pane", "Gate"},
           {"SpeedBooster", "", "Booster"},
           {"Trap", "", "Trap"},
           {"FinishLine", "Banner", "Checker"},
           {"BonusWall", "Circle", "BonusRing"},
           {"Player", "Body", CharacterRig::MeshName},
           {"Enemy", "Body", CharacterRig::MeshName},
       }) {
    rs.AddMeshRule({tag, child, mesh});
  }
  const Color wood(0.55f, 0.36f, 0.2f, 1.0f);
  rs.AddStandIn({"LeftStick", "Stick", wood, Vec3(-0.2f, 0.0f, 0.0f), Vec3(0.7f, 1.0f, 1.0f)});
  rs.AddStandIn({"RightStick", "Stick", wood, Vec3(-0.2f, 0.0f, 0.0f), Vec3(0.7f, 1.0f, 1.0f)});
  // A ring under the player's feet, in the player's own colour brightened: the runner a glance finds.
  rs.AddStandIn({"Player", "Marker", Color(1.0f, 0.85f, 0.35f, 1.0f), Vec3(0.0f, 0.05f, 0.0f), Vec3(1.4f, 1.0f, 1.4f)});
  // Runners are drawn larger than their colliders, so the player stands out on a phone's screen from
  // the camera's distance; their sticks and the wings on them grow with them.
  rs.AddDrawScale("Player", RunnerDrawScale);
  rs.AddDrawScale("Enemy", RunnerDrawScale);
  rs.AddShadowTag("Player");
  rs.AddShadowTag("Enemy");
  rs.SetPoseSource(&CourseLook::PoseOf);
  rs.AddDrawAdjust("Wing", &CourseLook::WingLook);
  rs.AddDrawAdjust("Coin", &CourseLook::PickupLook);
}

bool CourseLook::PickupLook(const SceneObject& pickup, Mat4& local) {
  // Bobbing and turning on the spot, each pickup a little out of step with its neighbours.
  const float t = static_cast<float>(pickup.scene().engine().time().Now());
  const Vec3 p = pickup.transform().position();
  const float offset = 0.37f * p.z + 0.11f * p.x;
  local = glm::translate(Mat4(1.0f), Vec3(0.0f, PickupBob * std::sin(2.6f * t + offset), 0.0f));
  local = glm::rotate(local, 1.8f * t + offset, Vec3(0, 1, 0));
  return true;
}

bool CourseLook::WingLook(const SceneObject& wing, Mat4& local) {
  const Weapon* w = wing.GetComponent<Weapon>();
  if (w == nullptr) return false;
  if (w->state == WeaponState::DROPPED && w->releasedAt >= 0.0) {
    // A shed wing flutters as it falls and shrinks away over its last moments.
    const float t = static_cast<float>(w->engine().time().Now() - w->releasedAt);
    const float fade = std::clamp(1.0f - t / ShedFadeSeconds, 0.0f, 1.0f);
    local = glm::rotate(Mat4(1.0f), glm::radians(35.0f * std::sin(9.0f * t)), Vec3(0, 0, 1));
    local = glm::rotate(local, glm::radians(25.0f * std::sin(6.0f * t + 1.0f)), Vec3(1, 0, 0));
    local = glm::scale(local, Vec3(fade));
    return true;
  }
  const Transform* parent = wing.transform().parent();
  if (w->state != WeaponState::LANDED) return false;
  const bool onStick = parent != nullptr && (parent->gameObject().CompareTag("LeftStick") ||
                                             parent->gameObject().CompareTag("RightStick"));
  if (!onStick) return PickupLook(wing, local);  // lying on the course
  // Carried: the stick's feathers fan into a wing, short at the body, longest a little out, tapering
  // to the tip; broader vanes close the gaps between them.
  const int count = static_cast<int>(parent->children().size()) - 1;  // the stick's point is first
  const int index = wing.transform().GetSiblingIndex() - 1;
  const float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.5f;
  const float length = 0.9f + 1.3f * std::sin(3.14159265f * (0.1f + 0.9f * t));
  local = glm::rotate(Mat4(1.0f), glm::radians(-20.0f + 40.0f * t), Vec3(0, 1, 0));
  local = glm::scale(local, Vec3(length, 1.0f, 1.7f));
  return true;
}

bool CourseLook::PoseOf(const SceneObject& o, AnimatorPose& pose, float& phase) {
  const Animator* a = o.GetComponent<Animator>();
  if (a == nullptr) return false;
  pose = a->pose();
  phase = a->posePhase();
  if (const CharCollecter* c = o.GetComponentInChildren<CharCollecter>(true); c != nullptr && c->trapHitAt >= 0.0) {
    pose = RunnerPose::KnockBack;
    phase = std::clamp(static_cast<float>(a->engine().time().Now() - c->trapHitAt) / KnockBackSeconds, 0.0f, 1.0f);
    return true;
  }
  // A runner in the air with wings on its sticks glides; without any it falls. The body's machine
  // may still be running for a step when the movement has already left the ground.
  const CharMovement* m = o.GetComponent<CharMovement>();
  const bool airborne = pose == RunnerPose::Fall || (m != nullptr && m->isGliding);
  if (airborne && pose != RunnerPose::Win) {
    const CharCollecter* wings = o.GetComponentInChildren<CharCollecter>(true);
    if (wings != nullptr && wings->WingCount() > 0) pose = RunnerPose::Glide;
  }
  return true;
}

}  // namespace ff

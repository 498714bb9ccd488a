// The renderer's rules for this game's course and runners.
#include "game/presentation/CourseLook.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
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

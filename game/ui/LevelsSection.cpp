// Opening and closing of the level map.
#include "game/ui/LevelsSection.h"

#include <string>

#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace ff {

namespace {

// Opens and closes the level map, which shows the block of levels around the current one. Init
// numbers and styles the boxes from gui_.CurrentLevel, sets the progress slider, starts the
// looping motions and holds gui_._isTransition up until the shine has faded in, when the state
// becomes MainMenu. Kill fades the elements out and switches the map off when the chest's fade
// ends. The map's own active flag guards both: Init acts only while it is off, Kill only while it
// is on.
std::string BoxName(int i) { return "LevelBox" + std::to_string(i); }
std::string KeyName(int i) { return "Level" + std::to_string(i) + "KeyIcon"; }

Slider& SliderOf(SceneObject& o) {
  Slider* s = o.GetComponent<Slider>();
  Expect(s != nullptr, "interface: LevelProgress has no slider");
  return *s;
}

}  // namespace

// The last box is refused whatever the divider, which matches Kill: it looks up no key icon for
// that box, and looking up a missing child stops the program.
bool LevelsSection::IsKeyBox(int box, int currentBox) {
  return GUIManager::KeysLevelsActive && box >= currentBox && box % GUIManager::KeyLevelsDivider == 0 &&
         box != GUIManager::LevelCount;
}

void LevelsSection::Init() {
  SceneObject& map = *gui_._levelsSectionUi;
  if (map.activeSelf()) return;
  const int level = gui_.CurrentLevel;
  const int remainder = level % 5;
  const int current = CurrentBox(level);
  // Level 7 gives base 5 and box 2, so the boxes read 6 to 10; level 10 gives base 5 and box 5.
  const int base = BlockBase(level);
  int completed = 0;
  const float fade = GUIManager::LevelsAnimDuration;

  for (int i = 1; i <= GUIManager::LevelCount; ++i) {
    SceneObject& box = UiElements::Child(map, BoxName(i));
    Image& image = UiElements::ImageOf(box);
    Text& label = UiElements::LabelIn(box);
    const int number = base + i;
    label.text = std::to_string(number);
    UiTweens::Fade(image, 1.0f, fade);
    UiTweens::Fade(label, 1.0f, fade);
    // The previous opening's pulse may still run: back to its start, stopped, then a clean scale.
    Tweens::Restart(box.transform(), true);
    Tweens::Kill(box.transform());
    // Upcoming boxes get no scale below, so without this a box that was shrunk or pulsing at the
    // last opening would keep its old size.
    box.transform().SetLocalScale(Vec3(1.0f));
    if (number < level) {
      image.sprite = gui_._levelCompletedSprite;
      box.transform().SetLocalScale(Vec3(0.85f));
      ++completed;
    } else if (number > level) {
      image.sprite = gui_._levelNextSprite;
    } else {
      image.sprite = gui_._levelCurrentSprite;
      Tweens::Scale(box.transform(), 1.15f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    if (IsKeyBox(i, current)) UiElements::Fade(UiElements::Child(map, KeyName(i)), 1.0f, fade);
  }

  SceneObject& skull = UiElements::Child(map, "Level5SkullIcon");
  if (GUIManager::BossLevelActive && remainder == 0) {
    Tweens::Scale(skull.transform(), 0.85f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  }
  map.SetActive(true);
  UiElements::Fade(skull, 1.0f, fade);

  SceneObject& progress = UiElements::Child(map, "LevelProgress");
  // The current box is not counted: at level 8 the boxes for 6 and 7 are completed and the slider
  // stands at 40.
  SliderOf(progress).SetValue(static_cast<float>(completed * 20));

  SceneObject& shine = UiElements::Child(map, "ShineEffect");
  Tweens::Rotate(shine.transform(), Vec3(0.0f, 0.0f, -360.0f), 5.0f, RotateMode::Beyond360)
      .SetLoops(-1, LoopType::Restart)
      .SetEase(Ease::Linear);

  gui_._isTransition = true;
  Ref<GUIManager> gui(gui_);
  UiElements::Fade(shine, 1.0f, fade).OnComplete([gui] {
    if (!gui) return;
    gui->_isTransition = false;
    gui->guiActiveState = UIState::MainMenu;
  });
  Ref<SceneObject> progressRef(progress);
  UiElements::Fade(UiElements::Child(map, "ChestIcon"), 1.0f, 0.125f).OnComplete([progressRef] {
    if (progressRef) Tweens::Scale(progressRef->transform(), 1.0f, 0.125f);
  });
}

void LevelsSection::Kill() {
  SceneObject& map = *gui_._levelsSectionUi;
  if (!map.activeSelf()) return;
  SceneObject& skull = UiElements::Child(map, "Level5SkullIcon");
  Ref<SceneObject> skullRef(skull);
  Ref<SceneObject> controller = gui_._controllerUi;
  UiElements::Fade(skull, 0.0f, 0.125f).OnComplete([skullRef, controller] {
    if (skullRef) {
      // Rewinding comes before killing, since a killed tween can no longer bring the skull back to
      // its starting scale.
      Tweens::Restart(skullRef->transform(), true);
      Tweens::Kill(skullRef->transform());
    }
    if (controller) controller->SetActive(false);
  });
  SceneObject& shine = UiElements::Child(map, "ShineEffect");
  Ref<SceneObject> shineRef(shine);
  UiElements::Fade(shine, 0.0f, 0.125f).OnComplete([shineRef] {
    if (shineRef) Tweens::Kill(shineRef->transform());
  });
  // The current box's pulse is left running here; the next Init rewinds and kills it.
  for (int i = 1; i <= GUIManager::LevelCount; ++i) {
    if (i != GUIManager::LevelCount) UiElements::Fade(UiElements::Child(map, KeyName(i)), 0.0f, 0.125f);
    SceneObject& box = UiElements::Child(map, BoxName(i));
    UiTweens::Fade(UiElements::ImageOf(box), 0.0f, 0.125f);
    UiTweens::Fade(UiElements::LabelIn(box), 0.0f, 0.125f);
  }
  // Back to zero, from where the next opening grows it once the chest has appeared; this ends
  // before the map is switched off.
  Tweens::Scale(UiElements::Child(map, "LevelProgress").transform(), 0.0f, 0.0625f);
  Ref<SceneObject> mapRef(map);
  UiElements::Fade(UiElements::Child(map, "ChestIcon"), 0.0f, 0.125f).OnComplete([mapRef] {
    if (mapRef) mapRef->SetActive(false);
  });
}

}  // namespace ff

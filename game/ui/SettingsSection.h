// The settings of the main menu: a small button beside the level map, and the panel it opens with
// sound, vibration (only where the device can vibrate) and the ghost of the best run, each switched
// on or off with one press and kept in the player record at once. The panel opens and closes like
// every section (opening an open one or closing a closed one does nothing); while it is up, and on
// its button, the interface claims the press, so no press on them starts the level.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace ff {

class GUIManager;
class SceneObject;

class SettingsSection {
 public:
  static constexpr float FadeInDuration = 0.25f;
  static constexpr float FadeOutDuration = 0.125f;

  explicit SettingsSection(GUIManager& gui);

  // The button, shown with the main menu and gone with it.
  void InitButton();
  void KillButton();
  // The panel.
  void Init();
  void Kill();

  void ToggleSound();
  void ToggleVibration();
  void ToggleGhost();

  // A press at `screenPoint` is the interface's: the panel is up, or the point is on the button.
  bool Claims(Vec2 screenPoint) const;
  bool isOpen() const;

  SceneObject& button() const { return *button_; }
  SceneObject& panel() const { return *panel_; }

 private:
  struct Part {
    Ref<SceneObject> element;
    float alpha;
  };
  void Refresh();
  void FadeIn(const std::vector<Part>& parts);

  GUIManager& gui_;
  Ref<SceneObject> button_, panel_;
  Ref<SceneObject> sound_, vibration_, ghost_;
  std::vector<Part> buttonParts_, panelParts_;
};

}  // namespace ff

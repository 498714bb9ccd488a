// Opening, closing and the switches of the settings panel.
#include "game/ui/SettingsSection.h"

#include <string>

#include "game/services/AudioManager.h"
#include "game/services/GameSettings.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"
#include "platform/core/Engine.h"
#include "platform/core/Haptics.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace ff {

namespace {

// Runs the settings button and its panel. The constructor finds the controls, records the alpha of
// every part to be faded and wires the presses, which go through GUIManager rather than straight
// to this object. Opening activates an element before fading its parts in; closing fades them out
// and deactivates it when the last-started fade ends. Each toggle flips its value in GameSettings
// and then calls Refresh, which rewrites all three rows from the stored settings.
constexpr const char* ButtonObjName = "SettingsButton";
constexpr const char* PanelObjName = "SettingsSection";
// A switched-off row keeps its button, greyed.
const Color OffTint{0.55f, 0.55f, 0.6f, 1.0f};

Button& ButtonOf(SceneObject& o) {
  Button* b = o.GetComponent<Button>();
  Expect(b != nullptr, "interface: a settings control has no Button");
  return *b;
}

// The element itself, and its label when it has one: both are faded.
void AddParts(SceneObject& element, std::vector<SceneObject*>& out) {
  // Only direct children that carry a Text are added; deeper descendants are not searched.
  out.push_back(&element);
  for (Transform* child : element.transform().children()) {
    if (child->gameObject().GetComponent<Text>() != nullptr) out.push_back(&child->gameObject());
  }
}

void SetAlpha(SceneObject& element, float alpha) {
  // Same order as UiElements::Fade, image before text, so the alpha set here belongs to the
  // graphic that is then faded.
  if (Image* image = element.GetComponent<Image>()) {
    image->color.a = alpha;
  } else if (Text* text = element.GetComponent<Text>()) {
    text->color.a = alpha;
  }
}

}  // namespace

SettingsSection::SettingsSection(GUIManager& gui) : gui_(gui) {
  SceneObject& canvas = gui_.gameObject();
  button_ = UiElements::Child(UiElements::Child(canvas, "SafeArea"), ButtonObjName);
  panel_ = UiElements::Child(canvas, PanelObjName);
  sound_ = UiElements::Child(*panel_, "SoundButton");
  vibration_ = UiElements::Child(*panel_, "VibrationButton");
  ghost_ = UiElements::Child(*panel_, "GhostButton");

  std::vector<SceneObject*> parts;
  AddParts(*button_, parts);
  // Read now, before any fade has changed it, because this alpha is the target of later fade-ins:
  // a part set to 0.6 in the scene returns to 0.6, not to 1.
  for (SceneObject* p : parts) buttonParts_.push_back({*p, UiElements::Alpha(*p)});
  // The list is reused; without clearing it, the button's parts would also be faded with the
  // panel.
  parts.clear();
  for (const char* name : {"Backdrop", "PanelBg", "TitleText", "SoundButton", "VibrationButton", "GhostButton",
                           "CloseButton"}) {
    AddParts(UiElements::Child(*panel_, name), parts);
  }
  for (SceneObject* p : parts) panelParts_.push_back({*p, UiElements::Alpha(*p)});

  Ref<GUIManager> g(gui_);
  ButtonOf(*button_).AddListener([g] {
    if (g) g->InitSettingsSection();
  });
  ButtonOf(UiElements::Child(*panel_, "CloseButton")).AddListener([g] {
    if (g) g->KillSettingsSection();
  });
  ButtonOf(UiElements::Child(*panel_, "Backdrop")).AddListener([g] {
    if (g) g->KillSettingsSection();
  });
  ButtonOf(*sound_).AddListener([g] {
    if (g) g->settings().ToggleSound();
  });
  ButtonOf(*vibration_).AddListener([g] {
    if (g) g->settings().ToggleVibration();
  });
  ButtonOf(*ghost_).AddListener([g] {
    if (g) g->settings().ToggleGhost();
  });
}

void SettingsSection::FadeIn(const std::vector<Part>& parts) {
  for (const Part& p : parts) {
    // Inactive parts, such as the vibration row on a device that cannot vibrate, are skipped. The
    // caller must therefore activate the button or panel first, or nothing would fade in.
    if (!p.element || !p.element->activeInHierarchy()) continue;
    SetAlpha(*p.element, 0.0f);
    UiElements::Fade(*p.element, p.alpha, FadeInDuration);
  }
}

void SettingsSection::InitButton() {
  if (button_->activeSelf()) return;
  button_->SetActive(true);
  FadeIn(buttonParts_);
}

void SettingsSection::KillButton() {
  if (!button_->activeSelf()) return;
  Ref<SceneObject> b = button_;
  for (const Part& p : buttonParts_) UiElements::Fade(*p.element, 0.0f, FadeOutDuration);
  // The button is already among buttonParts_; this further fade to the same alpha is the one that
  // carries the hiding step.
  UiElements::Fade(*button_, 0.0f, FadeOutDuration).OnComplete([b] {
    if (b) b->SetActive(false);
  });
}

void SettingsSection::Init() {
  if (panel_->activeSelf()) return;
  // The vibration row is there only where the device can vibrate; the ghost row then takes its place.
  const bool canVibrate = Haptics::Of(gui_.engine()).available();
  // Set before FadeIn, which decides by active state whether the row takes part.
  vibration_->SetActive(canVibrate);
  if (auto* rect = ghost_->GetComponent<RectTransform>()) {
    rect->SetAnchoredPosition(canVibrate ? Vec2(0.0f, -180.0f) : Vec2(0.0f, 10.0f));
  }
  panel_->SetActive(true);
  Refresh();
  FadeIn(panelParts_);
}

void SettingsSection::Kill() {
  if (!panel_->activeSelf()) return;
  for (const Part& p : panelParts_) {
    if (p.element && p.element->activeInHierarchy()) UiElements::Fade(*p.element, 0.0f, FadeOutDuration);
  }
  Ref<SceneObject> panel = panel_;
  // The panel stays active until this fade ends, so isOpen remains true and presses are still
  // claimed while it closes.
  UiElements::Fade(UiElements::Child(*panel_, "Backdrop"), 0.0f, FadeOutDuration).OnComplete([panel] {
    if (panel) panel->SetActive(false);
  });
}

bool SettingsSection::isOpen() const { return panel_ && panel_->activeSelf(); }

void SettingsSection::ToggleSound() {
  GameSettings& settings = GameSettings::Of(gui_.engine());
  settings.SetSoundOn(!settings.soundOn());
  // Applied at once, so the change is heard without reopening anything; the manager may have no
  // audio manager set.
  if (gui_._audioManager) gui_._audioManager->ApplySoundSetting();
  Refresh();
}

void SettingsSection::ToggleVibration() {
  GameSettings& settings = GameSettings::Of(gui_.engine());
  settings.SetVibrationOn(!settings.vibrationOn());
  Refresh();
}

void SettingsSection::ToggleGhost() {
  GameSettings& settings = GameSettings::Of(gui_.engine());
  settings.SetGhostOn(!settings.ghostOn());
  Refresh();
}

void SettingsSection::Refresh() {
  const GameSettings& settings = GameSettings::Of(gui_.engine());
  const auto show = [](SceneObject& row, const char* name, bool on) {
    UiElements::LabelIn(row).text = std::string(name) + (on ? ": ON" : ": OFF");
    Image& image = UiElements::ImageOf(row);
    // The current alpha is kept and only the tint changes, so a press during a fade does not make
    // the row jump to full opacity.
    const float alpha = image.color.a;
    image.color = on ? Color(1.0f, 1.0f, 1.0f, alpha) : Color(OffTint.r, OffTint.g, OffTint.b, alpha);
  };
  show(*sound_, "SOUND", settings.soundOn());
  show(*vibration_, "VIBRATION", settings.vibrationOn());
  show(*ghost_, "GHOST", settings.ghostOn());
}

bool SettingsSection::Claims(Vec2 screenPoint) const {
  // An open panel claims every point, including those outside its controls.
  if (isOpen()) return true;
  if (!button_ || !button_->activeInHierarchy()) return false;
  const UiSystem* ui = gui_.engine().FindService<UiSystem>();
  if (ui == nullptr) return false;
  const Graphic* hit = ui->Raycast(screenPoint);
  // The hit may be the button's label rather than its image, so ancestry is tested instead of
  // identity.
  return hit != nullptr && hit->gameObject().transform().IsChildOf(button_->transform());
}

}  // namespace ff

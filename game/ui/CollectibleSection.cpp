// The coin counter's additions, flying icons and pop, and the floating amount label.
#include "game/ui/CollectibleSection.h"

#include <algorithm>
#include <string>

#include "game/services/AudioManager.h"
#include "game/services/SoundEffect.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/PrefabPool.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiResources.h"
#include "platform/ui/UiTweens.h"

namespace ff {

namespace {
// Runs a coin counter whose label text doubles as its count, and a separate "+N" label with its
// own timer. An addition reads the label, sets countTarget_, starts a delayed count-up and sends
// icon copies on a two-leg flight that ends in a pulse and the copy's return. Copies come from a
// pool once MakeIconPool has run and are cloned before that. The GUI's _floatingTextOnGoing flag
// is set when the "+N" label starts and cleared when its fade-out ends; while it is set, new
// amounts are summed into the label.
constexpr float FloatingTextLife = 1.75f;
constexpr const char* FloatingTextCompleteMethod = "FloatingTextComplete";
}  // namespace

void CollectibleSection::Init() {
  SceneObject& counter = *gui_._collectibleUi;
  // A counter already on show keeps its label and any count-up in progress; the stored amount is
  // read only when it opens.
  if (counter.activeSelf()) return;
  counter.SetActive(true);
  countTarget_ = gui_.CurrentCoinAmount;
  UiElements::TextOf(*gui_._collectibleUiText).text = std::to_string(countTarget_);
  for (SceneObject* part :
       {gui_._collectibleUiBg.Get(), gui_._collectibleUiIcon.Get(), gui_._collectibleUiText.Get()}) {
    UiElements::Fade(*part, 1.0f, GUIManager::UiNotSpecificAnimDuration);
  }
}

void CollectibleSection::Kill() {
  SceneObject& counter = *gui_._collectibleUi;
  if (!counter.activeSelf()) return;
  UiElements::Fade(*gui_._collectibleUiBg, 0.0f, GUIManager::UiNotSpecificAnimDuration);
  UiElements::Fade(*gui_._collectibleUiIcon, 0.0f, GUIManager::UiNotSpecificAnimDuration);
  Ref<SceneObject> c(counter);
  // The counter is switched off only when the text's fade completes, since doing it at once would
  // hide all three parts before their fades were seen. The callback holds a Ref because the
  // counter may be destroyed in the meantime.
  UiElements::Fade(*gui_._collectibleUiText, 0.0f, GUIManager::UiNotSpecificAnimDuration).OnComplete([c] {
    if (c) c->SetActive(false);
  });
}

void CollectibleSection::ResetCoinNumerator(int amount) {
  if (!gui_._collectibleUi->activeSelf()) return;
  Text& label = UiElements::TextOf(*gui_._collectibleUiText);
  // A count-up still running would go on writing its own figures over the new amount, so it is
  // ended before the label is set.
  Tweens::Complete(label);
  countTarget_ = amount;
  label.text = std::to_string(amount);
}

void CollectibleSection::CollectibleUpdatedAnim() {
  for (SceneObject* part : {gui_._collectibleUiBg.Get(), gui_._collectibleUiIcon.Get()}) {
    // Icons can land in quick succession; the pulse in progress is finished first so that the new
    // one starts from a settled scale.
    Tweens::Complete(part->transform());
    Tweens::ScaleFrom(part->transform(), 1.25f, 0.25f);
  }
}

CollectibleSection::CollectibleSection(GUIManager& gui) : gui_(gui) {}

void CollectibleSection::MakeIconPool() {
  SceneObject* icon = gui_._collectibleUiIcon.Get();
  // A second call, or a counter without an icon, changes nothing, and FlyingIcon then goes on with
  // what it has.
  if (icons_ || icon == nullptr) return;
  auto copy = std::make_shared<Prefab>(Prefab::FromObject(*icon));
  // The counter may not have been shown yet: its icon's sprite is then loaded into the template
  // here, not by every copy's creation in play.
  for (const auto& c : copy->root().components) {
    auto* image = dynamic_cast<Image*>(c.get());
    if (image != nullptr && !image->sprite && !image->spritePath.empty()) {
      Resources& resources = gui_.engine().Service<Resources>();
      RegisterUiResources(resources);
      image->sprite = resources.Load<Sprite>(image->spritePath);
    }
  }
  icons_ = std::make_unique<PrefabPool>(gui_.scene(), std::move(copy));
  icons_->Fill(IconPoolSize);
}

CollectibleSection::~CollectibleSection() = default;

SceneObject& CollectibleSection::FlyingIcon(Vec3 position) {
  SceneObject& counter = *gui_._collectibleUi;
  const SceneObject& icon = *gui_._collectibleUiIcon;
  // Without a pool, or when its template no longer fits the icon, the copy is cloned from the live
  // icon and needs none of the adjustments below.
  if (!icons_ || !icons_->Fits(icon)) return gui_.scene().Clone(icon, position, Rotation::Identity(), &counter);
  SceneObject& copy = icons_->Take(position, Rotation::Identity(), &counter);
  // The pool's template may come from before the counter's first layout; a copy of such an icon
  // would be put back on the counter by its own first layout. Laid out now and then placed, it is
  // where its flight starts, as a copy of the laid-out icon is.
  auto* rect = copy.GetComponent<RectTransform>();
  const auto* parent = counter.GetComponent<RectTransform>();
  if (rect != nullptr && parent != nullptr && !rect->hasLayout() && parent->hasLayout()) {
    rect->ApplyLayout(parent->rect(), parent->toScreen());
    copy.transform().SetPosition(position);
  }
  // What the icon's look has become since the pool was made: its fade and its pulse.
  copy.transform().SetLocalScale(icon.transform().localScale());
  if (const auto* from = icon.GetComponent<Image>()) {
    if (auto* to = copy.GetComponent<Image>()) to->color = from->color;
  }
  return copy;
}

void CollectibleSection::HandBackIcon(SceneObject& icon) {
  // The pool is looked for at landing, not at launch, so a copy cloned before MakeIconPool ran is
  // also handed to the pool if one exists by then.
  if (icons_) {
    icons_->HandBack(icon);
  } else {
    icon.scene().Destroy(icon);
  }
}

void CollectibleSection::PlayCoinSound() const {
  if (gui_._audioManager) gui_._audioManager->Play(SoundEffect::CoinCollect, 1.0f, 1.0f);
}

void CollectibleSection::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier,
                                            bool centerPlayer, Vec3 fromPosition, std::optional<int> countTo) {
  SceneObject& icon = *gui_._collectibleUiIcon;
  Text& label = UiElements::TextOf(*gui_._collectibleUiText);

  Vec3 start = fromPosition;
  // The player's position replaces fromPosition only when there is a player. Otherwise
  // fromPosition is used without conversion, so it must already be in screen coordinates.
  if (centerPlayer && gui_._playerTransform) start = gui_.WorldToScreen(gui_._playerTransform->transform().position());

  PlayCoinSound();
  // An earlier count-up jumps to its end first, so its coins are on the label before we read it.
  Tweens::Complete(label);
  const float scale = gui_.CanvasScale();
  const float launchY = start.y + 100.0f * scale;
  // Each icon flies two legs of t seconds, with t between quarter and half, so it lands between
  // half and twice half. The count-up waits for half and then lasts half, which is the same
  // window. With a duration of 1 s and a multiplier of 2, both fall between 0.25 s and 0.5 s after
  // the start.
  const float half = GUIManager::AddCollectibleAnimDuration * 0.5f / animSpeedMultiplier;
  const float quarter = GUIManager::AddCollectibleAnimDuration * 0.25f / animSpeedMultiplier;

  const int from = UiElements::ParseInt(label.text);
  // With 120 on the label, a countTo of 100 leaves it at 120 and one of 130 raises it to 130;
  // without countTo, an amount of 5 gives 125.
  countTarget_ = countTo ? std::max(from, *countTo) : UiElements::SaturatingAdd(from, amountToAdd);
  UiTweens::Counter(label, from, countTarget_, half, false).SetDelay(half);

  // The cap limits the icons and not the count: an amount of 50 flies 20 icons but still adds 50.
  // An amount of 0 or less flies none.
  const int icons = std::min(amountToAdd, GUIManager::MaxIconAmount);
  Random& random = gui_.engine().random();
  Ref<GUIManager> gui(gui_);
  for (int n = 0; n < icons; ++n) {
    SceneObject& copy = FlyingIcon(Vec3(start.x, launchY, start.z));
    const Vec3 target = icon.transform().position();
    // The copy starts at a tenth of the counter icon's current scale and grows to 0.85 during the
    // first leg.
    copy.transform().SetLocalScale(copy.transform().localScale() * 0.1f);
    const float dx = random.Range(iconSpreadFactor, iconSpreadFactor / 3.0f) * scale;
    const float dy = random.Range(iconSpreadFactor, iconSpreadFactor / 3.0f) * scale;
    const float t = random.Range(quarter, half);
    Tweens::Scale(copy.transform(), 0.85f, t).SetEase(Ease::OutSine);
    Ref<SceneObject> copyRef(copy);
    // A lone icon lands without a sound, leaving the one played at launch; with several, each
    // landing plays its own.
    const bool several = icons > 1;
    Tweens::Move(copy.transform(), Vec3(start.x + dx, launchY + dy, start.z), t)
        .SetEase(Ease::OutSine)
        .OnComplete([copyRef, target, t, gui, several] {
          // If the copy is destroyed during the first leg, its flight ends here, with no second
          // leg and no pulse.
          if (!copyRef) return;
          Tweens::Move(copyRef->transform(), target, t).SetEase(Ease::OutSine).OnComplete([copyRef, gui, several] {
            if (gui) {
              if (several && gui->_audioManager) gui->_audioManager->Play(SoundEffect::CoinCollect, 1.0f, 1.0f);
              gui->CollectibleUpdatedAnim();
            }
            if (copyRef) {
              if (gui) {
                gui->HandBackFlyingIcon(*copyRef);
              } else {
                // With the GUI gone there is no section to take the icon back, so it is destroyed
                // through its own scene.
                copyRef->scene().Destroy(*copyRef);
              }
            }
          });
        });
  }
}

SceneObject& CollectibleSection::FloatingLabel() const {
  return UiElements::Child(*gui_._collectibleUi, "CollectedAmountText");
}

void CollectibleSection::AddFloatingText(float amountToAdd, float textAnimDuration, Vec3 textStartPos) {
  SceneObject& label = FloatingLabel();
  Text& text = UiElements::TextOf(label);
  if (gui_._floatingTextOnGoing) {
    // Each further amount restarts the wait, so the label stays for FloatingTextLife after the
    // latest one, not the first.
    gui_.CancelInvoke(FloatingTextCompleteMethod);
    gui_.Invoke(FloatingTextCompleteMethod, FloatingTextLife);
    Tweens::Complete(label.transform());
    Tweens::ScaleFrom(label.transform(), 1.35f, 0.25f);
    std::string digits = text.text;
    digits.erase(std::remove(digits.begin(), digits.end(), '+'), digits.end());
    // The shown text is the running total: "+3" and a new amount of 2 give "+5". The sum is made
    // in double, so it cannot overflow an int.
    const double sum = static_cast<double>(UiElements::ParseInt(digits)) + amountToAdd;
    text.text = "+" + UiElements::GeneralNumber(sum);
    return;
  }
  const Vec3 p = gui_.WorldToScreen(textStartPos);
  gui_.Invoke(FloatingTextCompleteMethod, FloatingTextLife);
  Tweens::Complete(label.transform());
  Tweens::ScaleFrom(label.transform(), 1.35f, 0.25f);
  const float scale = gui_.CanvasScale();
  // The label starts 50 canvas units to the right of the point and then rises 50; at a canvas
  // scale of 2 both are 100 in screen coordinates.
  label.transform().SetPosition(Vec3(p.x + 50.0f * scale, p.y, p.z));
  Tweens::NewSequence()
      .Append(Tweens::MoveY(label.transform(), p.y + 50.0f * scale, textAnimDuration))
      .Join(UiTweens::Fade(text, 1.0f, textAnimDuration))
      .SetId(FloatIntroId);
  gui_._floatingTextOnGoing = true;
  text.text = "+" + UiElements::GeneralNumber(amountToAdd);
}

void CollectibleSection::FloatingTextComplete() {
  SceneObject& label = FloatingLabel();
  Ref<GUIManager> gui(gui_);
  // The outro rises from wherever the label stands now, so it carries on from the intro's climb
  // without a jump.
  const float y = label.transform().position().y;
  Tweens::NewSequence()
      .Append(UiTweens::Fade(UiElements::TextOf(label), 0.0f, 0.35f))
      .Join(Tweens::MoveY(label.transform(), y + 50.0f * gui_.CanvasScale(), 0.35f))
      .SetId(FloatOutroId)
      .OnComplete([gui] {
        if (gui) gui->_floatingTextOnGoing = false;
      });
}

}  // namespace ff

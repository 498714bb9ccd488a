// Registration of sprites and of the interface components' data fields.
#include "platform/ui/UiResources.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldLabel.h"

namespace ff {

// Connects the interface to content loading: one function teaches the resources to decode PNG
// files into sprites, the other ties component names to callbacks that copy named data fields into
// a component. Each checks for an earlier registration first, so a repeated call changes nothing.
// Most fields are read straight into members; the anchored position and the slider value go
// through their setters, which apply rules of their own.
void RegisterUiResources(Resources& resources) {
  if (resources.IsRegistered<Sprite>()) return;
  resources.RegisterType<Sprite>(".png", [](const ResourceFile& f) { return Sprite::FromPng(f.file, f.bytes); });
}

void RegisterUiComponents(ComponentRegistry& registry) {
  // "Canvas" stands for the whole set, as the components are registered together.
  if (registry.Has("Canvas")) return;
  registry.Register<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
    f.Read("referenceResolution", c.referenceResolution);
    f.Read("scaleMode", c.scaleMode);
    f.Read("sortingOrder", c.sortingOrder);
  });
  registry.Register<RectTransform>("RectTransform", [](RectTransform& c, FieldReader& f) {
    f.Read("anchorMin", c.anchorMin);
    f.Read("anchorMax", c.anchorMax);
    f.Read("pivot", c.pivot);
    f.Read("sizeDelta", c.sizeDelta);
    f.Read("onTop", c.onTop);
    // Seeded with the current position, so the setter gets a defined value. The setter then picks
    // the store: the waiting field before the first layout, the Transform after it.
    Vec2 p = c.anchoredPosition();
    f.Read("anchoredPosition", p);
    c.SetAnchoredPosition(p);
  });
  registry.Register<Image>("Image", [](Image& c, FieldReader& f) {
    // The data field "sprite" fills the path; the sprite pointer itself is not set here.
    f.Read("sprite", c.spritePath);
    f.Read("color", c.color);
    f.Read("fillAmount", c.fillAmount);
    f.Read("raycastTarget", c.raycastTarget);
  });
  registry.Register<Text>("Text", [](Text& c, FieldReader& f) {
    f.Read("text", c.text);
    f.Read("color", c.color);
    f.Read("fontSize", c.fontSize);
    f.Read("alignment", c.alignment);
    f.Read("richText", c.richText);
    f.Read("shrinkToFit", c.shrinkToFit);
    f.Read("raycastTarget", c.raycastTarget);
  });
  registry.Register<Button>("Button", [](Button& c, FieldReader& f) { f.Read("interactable", c.interactable); });
  registry.Register<Slider>("Slider", [](Slider& c, FieldReader& f) {
    f.Read("minValue", c.minValue);
    f.Read("maxValue", c.maxValue);
    f.Read("wholeNumbers", c.wholeNumbers);
    f.Read("fill", c.fillPath);
    // Read after the range and wholeNumbers because SetValue applies them at once: with maxValue
    // 10 in the data, a value of 5 set earlier would be cut to the default maximum of 1.
    float v = c.value();
    f.Read("value", v);
    c.SetValue(v);
  });
  registry.Register<WorldLabel>("WorldLabel", [](WorldLabel& c, FieldReader& f) {
    f.Read("text", c.text);
    f.Read("color", c.color);
    f.Read("fontSize", c.fontSize);
    f.Read("alignment", c.alignment);
    f.Read("richText", c.richText);
    f.Read("facesCamera", c.facesCamera);
    f.Read("maxScreenHeight", c.maxScreenHeight);
    f.Read("fadeFrom", c.fadeFrom);
    f.Read("fadeTo", c.fadeTo);
  });
}

}  // namespace ff

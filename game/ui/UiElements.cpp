// Child lookups, fades and number formatting shared by the screens.
#include "game/ui/UiElements.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/Expect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace ff {

// Gives the screens checked access to scene elements, plus fades and number helpers. The lookups
// return references and call Fail with the element's name when something is missing, so callers
// need no null checks. Fade and Alpha both prefer an image and fall back to TextOf, which keeps a
// recorded alpha and a later fade on the same graphic.
SceneObject& UiElements::Child(SceneObject& parent, std::string_view name) {
  Transform* t = parent.transform().Find(name);
  if (t == nullptr) {
    const std::string message = "interface: " + parent.name() + " has no child " + std::string(name);
    Fail(message.c_str());
  }
  return t->gameObject();
}

Text& UiElements::TextOf(SceneObject& element) {
  Text* t = element.GetComponent<Text>();
  if (t == nullptr) {
    const std::string message = "interface: " + element.name() + " has no text label";
    Fail(message.c_str());
  }
  return *t;
}

Image& UiElements::ImageOf(SceneObject& element) {
  Image* i = element.GetComponent<Image>();
  if (i == nullptr) {
    const std::string message = "interface: " + element.name() + " has no image";
    Fail(message.c_str());
  }
  return *i;
}

Text& UiElements::LabelIn(SceneObject& element) {
  Text* t = element.GetComponentInChildren<Text>(true);
  if (t == nullptr) {
    const std::string message = "interface: " + element.name() + " has no text label inside";
    Fail(message.c_str());
  }
  return *t;
}

Tween UiElements::Fade(SceneObject& element, float alpha, float duration) {
  if (Image* i = element.GetComponent<Image>()) return UiTweens::Fade(*i, alpha, duration);
  return UiTweens::Fade(TextOf(element), alpha, duration);
}

float UiElements::Alpha(SceneObject& element) {
  if (Image* i = element.GetComponent<Image>()) return i->color.a;
  return TextOf(element).color.a;
}

std::string UiElements::GeneralNumber(double value) {
  // The 1e15 bound keeps the cast within long long. Other values take the seven-digit path, which
  // hides float noise: 1.2f widened to double is about 1.20000005 and prints as "1.2".
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

int UiElements::ParseInt(std::string_view text) {
  const std::string s(text);
  std::size_t used = 0;
  const int v = std::stoi(s, &used);
  // std::stoi stops at the first character that is not a digit, so "12x" would pass as 12 without
  // this check; a number beyond int throws std::out_of_range instead.
  if (used != s.size()) throw std::invalid_argument("not an integer: " + s);
  return v;
}

}  // namespace ff

namespace ff {

int UiElements::SaturatingAdd(int a, int b) {
  // Widened before adding, so the sum itself cannot overflow: 2147483647 + 1 is held at
  // 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace ff

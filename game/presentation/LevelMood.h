// A level's colours: from one main colour it can derive the sky, the fog and the four colours of the
// platforms, then switches the fog, sets the sky gradient and colours every platform and tower that
// exists when it is created. It runs once; objects made later keep their template's colours.
#pragma once

#include "game/presentation/ColorizeType.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace ff {

class ComponentRegistry;

class LevelMood : public Cloneable<LevelMood> {
 public:
  Color moodMain = Color::Black();
  bool autoColorize = true;
  bool fogActive = true;
  float fogDistanceEnd = 400.0f;
  float fogDistanceStart = 75.0f;
  Color fogColor = Color::Black();
  Color skyTopColor = Color::Black();
  Color skyBottomColor = Color::Black();
  Color platformBottom = Color::Black();  // slot 1
  Color platformLine = Color::Black();    // slot 3
  Color platformMiddle = Color::Black();  // slot 0
  Color platformTop = Color::Black();     // slot 2

  // Reads every field above from scene data under its own name.
  static void Register(ComponentRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  Color AutoColorize(ColorizeType cType, float cPower = 1.0f) const;
  static Color ShadeIt(const Color& colorH, float sPower = 2.0f);
  void Apply();
};

}  // namespace ff

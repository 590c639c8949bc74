// The video effects that change colours with several parameters: brightness,
// contrast and gamma, tint, two-tone and green screen. Each holds one keyframed
// parameter per value (numbers as (neutral, initial, minimum, maximum)); the
// renderers read them per frame, the effect panels edit them.
#pragma once

#include "llib/effects/effect_item_composite.h"
#include "llib/effects/effect_item_t.h"

class LEffectBCG : public LEffectItemComposite {
public:
  LEffectBCG() : LEffectItemComposite(6) {}
  LEffectItemT<double> brightness{0, 0, 128, -255, 255};
  LEffectItemT<double> contrast{0, 0, 25, -100, 100};
  LEffectItemT<double> gamma{0, 1, 1, 0.1, 5};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LEffectTint : public LEffectItemComposite {
public:
  LEffectTint() : LEffectItemComposite(32) {}
  LEffectItemT<double> red{0, 0, 50, 0, 255};
  LEffectItemT<double> green{0, 0, 100, 0, 255};
  LEffectItemT<double> blue{0, 0, 255, 0, 255};
  LEffectItemT<double> intensity{0, 0, 50, 0, 100};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Dark tones take colour A, light tones colour B; always enabled.
class LEffectTwoTone : public LEffectItemComposite {
public:
  LEffectTwoTone() : LEffectItemComposite(37) {}
  LEffectItemT<double> redA{0, 0, 0, 0, 255};
  LEffectItemT<double> greenA{0, 0, 0, 0, 255};
  LEffectItemT<double> blueA{0, 0, 0, 0, 255};
  LEffectItemT<double> redB{0, 0, 255, 0, 255};
  LEffectItemT<double> greenB{0, 0, 255, 0, 255};
  LEffectItemT<double> blueB{0, 0, 255, 0, 255};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Green screen: cannot be keyframed, so its parameters keep constants and its
// switch alone decides whether it is enabled.
class LEffectChromaKey : public LEffectItemComposite {
public:
  // How the key is found.
  enum Mode { kModeBrightness = 0, kModeColour = 1, kModeAutomatic = 2 };

  LEffectChromaKey() : LEffectItemComposite(31) {}
  LEffectItemT<double> background{0, 0, 9, 0, 99};
  LEffectItemT<double> foreground{0, 1, 10, 1, 100};
  // The key colour, pure green to start with.
  LEffectItemT<double> red{0, 0, 0, 0, 255};
  LEffectItemT<double> green{0, 0, 255, 0, 255};
  LEffectItemT<double> blue{0, 0, 0, 0, 255};
  LEffectItemT<bool> enabled{0, true};
  int mode = kModeAutomatic;

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

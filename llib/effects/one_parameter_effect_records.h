// The video effects with a single parameter: a number or an on/off switch,
// keyframed like any value, whose text is that value's alone. Each record only
// gives its type and numbers; six change one answer (an effect that always
// alters its input, or one that changes from frame to frame by itself).
#pragma once

#include "llib/effects/effect_item_t.h"

// (type, neutral, initial, minimum, maximum)
class LEffectSepia : public LEffectItemT<double> {
public:
  LEffectSepia() : LEffectItemT<double>(2, 0, 100, 0, 100) {}
  bool IsEnabled() const override { return true; }
};

class LEffectNoise : public LEffectItemT<double> {
public:
  LEffectNoise() : LEffectItemT<double>(5, 0, 25, 0, 100) {}
};

class LEffectOilPainting : public LEffectItemT<double> {
public:
  LEffectOilPainting() : LEffectItemT<double>(9, 0, 3, 3, 21) {}
  bool IsEnabled() const override { return true; }
};

class LEffectPixelate : public LEffectItemT<double> {
public:
  LEffectPixelate() : LEffectItemT<double>(15, 0, 5, 1, 100) {}
};

// Negative values sharpen.
class LEffectSmoothness : public LEffectItemT<double> {
public:
  LEffectSmoothness() : LEffectItemT<double>(16, 0, 12.5, -50, 50) {}
};

class LEffectSaturation : public LEffectItemT<double> {
public:
  LEffectSaturation() : LEffectItemT<double>(24, 0, 25, -100, 100) {}
};

class LEffectHue : public LEffectItemT<double> {
public:
  LEffectHue() : LEffectItemT<double>(25, 0, 90, 0, 360) {}
};

class LEffectTemperature : public LEffectItemT<double> {
public:
  LEffectTemperature() : LEffectItemT<double>(26, 0, 64, -128, 128) {}
};

class LEffectOpacity : public LEffectItemT<double> {
public:
  LEffectOpacity() : LEffectItemT<double>(28, 100, 50, 0, 100) {}
};

class LEffectExposure : public LEffectItemT<double> {
public:
  LEffectExposure() : LEffectItemT<double>(43, 0, 0, -1, 1) {}
};

// The length of the history of earlier frames mixed in, in milliseconds.
class LEffectMotionBlur : public LEffectItemT<double> {
public:
  LEffectMotionBlur() : LEffectItemT<double>(44, 0, 300, 40, 800) {}
};

class LEffectDiffuse : public LEffectItemT<double> {
public:
  LEffectDiffuse() : LEffectItemT<double>(49, 0, 5, 0, 200) {}
};

class LEffectGlow : public LEffectItemT<double> {
public:
  LEffectGlow() : LEffectItemT<double>(50, 0, 20, 0, 100) {}
};

// (type, initial): every switch starts on.
class LEffectBlackAndWhite : public LEffectItemT<bool> {
public:
  LEffectBlackAndWhite() : LEffectItemT<bool>(1, true) {}
};

class LEffectNegative : public LEffectItemT<bool> {
public:
  LEffectNegative() : LEffectItemT<bool>(3, true) {}
};

// Old film, waves, ripple and hue cycle change from frame to frame without
// keys, so a clip carrying one renders differently over its length.
class LEffectOldFilm : public LEffectItemT<bool> {
public:
  LEffectOldFilm() : LEffectItemT<bool>(4, true) {}
  bool IsAnimated() const override { return true; }
};

class LEffectEdgeDetection : public LEffectItemT<bool> {
public:
  LEffectEdgeDetection() : LEffectItemT<bool>(7, true) {}
};

class LEffectPosterize : public LEffectItemT<bool> {
public:
  LEffectPosterize() : LEffectItemT<bool>(8, true) {}
};

class LEffectWaves : public LEffectItemT<bool> {
public:
  LEffectWaves() : LEffectItemT<bool>(10, true) {}
  bool IsAnimated() const override { return true; }
};

class LEffectRipple : public LEffectItemT<bool> {
public:
  LEffectRipple() : LEffectItemT<bool>(11, true) {}
  bool IsAnimated() const override { return true; }
};

class LEffectHueCycle : public LEffectItemT<bool> {
public:
  LEffectHueCycle() : LEffectItemT<bool>(14, true) {}
  bool IsAnimated() const override { return true; }
};

class LEffectAutoLevels : public LEffectItemT<bool> {
public:
  LEffectAutoLevels() : LEffectItemT<bool>(29, true) {}
};

// The video effects that draw over or restyle the picture: vignette, border,
// tiles, cartoon and shadow. Each holds one keyframed parameter per value;
// colours are three keyframed 8-bit channels.
#pragma once

#include "llib/effects/effect_item_composite.h"
#include "llib/effects/effect_item_t.h"

// A darkened edge: its width (fraction of the frame), strength and colour.
class LEffectVignette : public LEffectItemComposite {
public:
  // The number handed to the base identifies the effect, and the tests load each record by it.
  LEffectVignette() : LEffectItemComposite(39) {}
  // The third number is what an empty record loads, here 0.2; the last two, 0 and 0.5, bracket it.
  LEffectItemT<double> width{0, 0, 0.2, 0, 0.5};
  LEffectItemT<double> strength{0, 0, 0.5, 0, 3};
  // Channels are doubles so that they can be keyframed; drawing drops the fraction, so 99.9
  // becomes 99.
  LEffectItemT<double> red{0, 0, 0, 0, 255};
  LEffectItemT<double> green{0, 0, 0, 0, 255};
  LEffectItemT<double> blue{0, 0, 0, 0, 255};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// A solid frame around the picture, blue unless the record says otherwise. Loading zero for the
// width and all three channels leaves it disabled.
class LEffectBorder : public LEffectItemComposite {
public:
  LEffectBorder() : LEffectItemComposite(38) {}
  LEffectItemT<double> width{0, 0, 0.1, 0, 0.2};
  LEffectItemT<double> red{0, 0, 50, 0, 255};
  LEffectItemT<double> green{0, 0, 100, 0, 255};
  LEffectItemT<double> blue{0, 0, 255, 0, 255};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LEffectTiles : public LEffectItemComposite {
public:
  enum Shape { kRectangle = 0, kHexagon = 1 };

  LEffectTiles() : LEffectItemComposite(40) {}
  LEffectItemT<double> count{0, 0, 20, 1, 100};
  LEffectItemT<double> padding{0, 0, 0, 0, 0.5};
  // Holds for the whole clip, because it is not keyframed, and is handed to the tile filter as a
  // number.
  int shape = kRectangle;

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Reduces the picture to flat colours. As with the others, a record whose values are all zero
// loads as disabled.
class LEffectCartoon : public LEffectItemComposite {
public:
  LEffectCartoon() : LEffectItemComposite(41) {}
  LEffectItemT<double> colours{0, 0, 11, 1, 64};
  LEffectItemT<double> edges{0, 0, 58, 1, 256};
  LEffectItemT<double> detail{0, 0, 5, 0, 8};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// A tinted, blurred copy of the picture's alpha, drawn beneath the picture itself.
class LEffectShadow : public LEffectItemComposite {
public:
  LEffectShadow() : LEffectItemComposite(45) {}
  // In degrees, converted to radians when drawn.
  LEffectItemT<double> angle{0, 0, 45, 0, 360};
  LEffectItemT<double> red{0, 0, 0, 0, 255};
  LEffectItemT<double> green{0, 0, 0, 0, 255};
  LEffectItemT<double> blue{0, 0, 0, 0, 255};
  LEffectItemT<double> opacity{0, 0, 0.5, 0, 1};
  // A fraction of the frame's longer side. At the default 0 the shadow lies exactly under the
  // picture, so it shows only through transparent parts or where the blur spreads.
  LEffectItemT<double> distance{0, 0, 0, 0, 1};
  LEffectItemT<double> blurriness{0, 0, 10, 0, 100};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

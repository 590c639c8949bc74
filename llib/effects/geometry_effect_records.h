// The video effects that move, cut or bend the picture: crop and zoom (a
// rectangle in percent of the frame), motion, rotate, scale, position, mirror
// and fisheye. Each holds one keyframed parameter per value; none edits keys
// through the record (the panels edit the parameters' keys directly).
#pragma once

#include "llib/effects/effect_item_composite.h"
#include "llib/effects/effect_item_t.h"

// The rectangle kept, corner (x1, y1) to corner (x2, y2) in percent, and a
// forced aspect ratio (the whole numbers 0 none, 1 4:3, 2 16:9).
class LEffectCrop : public LEffectItemComposite {
public:
  LEffectCrop() : LEffectCrop(17) {}
  LEffectItemT<double> x1{0, 0, 0, 0, 100};
  LEffectItemT<double> y1{0, 0, 0, 0, 100};
  LEffectItemT<double> x2{0, 100, 100, 0, 100};
  LEffectItemT<double> y2{0, 100, 100, 0, 100};
  LEffectItemT<double> restraint{0, 0, 0, 0, 2};

protected:
  explicit LEffectCrop(int type) : LEffectItemComposite(type) {}
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// The rectangle zoomed into fills the frame; older chains wrote it as a crop
// with "zoom=1" (the chain reader turns those into zooms).
class LEffectZoom : public LEffectCrop {
public:
  LEffectZoom() : LEffectCrop(46) {}
  bool maintainAspect = false;

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Offsets in percent, a scale factor and a rotation in degrees.
class LEffectMotion : public LEffectItemComposite {
public:
  LEffectMotion() : LEffectItemComposite(30) {}
  LEffectItemT<double> positionX{0, 0, 0, -100, 100};
  LEffectItemT<double> positionY{0, 0, 0, -100, 100};
  LEffectItemT<double> scale{0, 1, 1, 0, 3};
  LEffectItemT<double> rotation{0, 0, 0, 0, 360};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Angles in degrees about the three axes.
class LEffectRotate : public LEffectItemComposite {
public:
  LEffectRotate() : LEffectItemComposite(33) {}
  LEffectItemT<double> x{0, 0, 0, 0, 360};
  LEffectItemT<double> y{0, 0, 0, 0, 360};
  LEffectItemT<double> z{0, 0, 0, 0, 360};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Factors of width and height, 1 unchanged.
class LEffectScale : public LEffectItemComposite {
public:
  LEffectScale() : LEffectItemComposite(34) {}
  LEffectItemT<double> x{0, 1, 1, 0, 3};
  LEffectItemT<double> y{0, 1, 1, 0, 3};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Offsets in percent: negative x moves left, negative y up.
class LEffectPosition : public LEffectItemComposite {
public:
  LEffectPosition() : LEffectItemComposite(35) {}
  LEffectItemT<double> x{0, 0, 0, -100, 100};
  LEffectItemT<double> y{0, 0, 0, -100, 100};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LEffectMirror : public LEffectItemComposite {
public:
  enum Direction { kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3 };

  LEffectMirror() : LEffectItemComposite(36) {}
  LEffectItemT<bool> enabled{0, true};
  int direction = kLeftToRight;

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LEffectFisheye : public LEffectItemComposite {
public:
  LEffectFisheye() : LEffectItemComposite(47) {}
  LEffectItemT<double> strength{0, 0, 5, -10, 10};
  LEffectItemT<double> scale{0, 1, 0.8, 0.4, 1};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

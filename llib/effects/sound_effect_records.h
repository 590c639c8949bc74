// The sound effects of a clip's chain (types 1001 to 1009): records of their
// parameters only, which the audio engine reads when it builds the effect's
// processor. Every parameter is a keyframed number of parameter type 1000 and
// is re-timed with the clip; only amplify and pan are keyframed in the editor.
#pragma once

#include "llib/effects/effect_item_composite.h"
#include "llib/effects/effect_item_t.h"

inline constexpr int kSoundEffectParameterType = 1000;

// A parameter: (neutral, initial, minimum, maximum). A neutral of -1 lies
// outside the range, so such a parameter never counts as neutral.
class LSoundEffectParameter : public LEffectItemT<double> {
public:
  LSoundEffectParameter(double neutral, double initial, double minimum, double maximum)
    : LEffectItemT<double>(kSoundEffectParameterType, neutral, initial, minimum, maximum) {}
};

class LSoundEffectAmplify : public LEffectItemComposite {
public:
  LSoundEffectAmplify() : LEffectItemComposite(1001) {}
  LSoundEffectParameter amplify{100, 100, 0, 400};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LSoundEffectChorus : public LEffectItemComposite {
public:
  LSoundEffectChorus() : LEffectItemComposite(1002) {}
  LSoundEffectParameter delay{-1, 100, 10, 100};
  LSoundEffectParameter modulation{-1, 50, 0, 2000};
  LSoundEffectParameter depth{-1, 30, 0, 30};
  LSoundEffectParameter gain{-1, 50, 0, 100};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LSoundEffectCompressor : public LEffectItemComposite {
public:
  LSoundEffectCompressor() : LEffectItemComposite(1003) {}
  LSoundEffectParameter threshold{0, 0, -40, 0};
  LSoundEffectParameter ratio{0, 0, 0, 6};
  LSoundEffectParameter limit{0, 0, 0, 12};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LSoundEffectDistortion : public LEffectItemComposite {
public:
  LSoundEffectDistortion() : LEffectItemComposite(1004) {}
  LSoundEffectParameter degree{0, 100, 0, 100};
  LSoundEffectParameter level{0, 0, -20, 3};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LSoundEffectEcho : public LEffectItemComposite {
public:
  LSoundEffectEcho() : LEffectItemComposite(1005) {}
  LSoundEffectParameter gain{0, 50, 0, 100};
  LSoundEffectParameter time{-1, 100, 10, 2999};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LSoundEffectFlanger : public LEffectItemComposite {
public:
  LSoundEffectFlanger() : LEffectItemComposite(1006) {}
  LSoundEffectParameter delay{-1, 10, 0, 10};
  LSoundEffectParameter modulation{-1, 50, 0, 5000};
  LSoundEffectParameter depth{-1, 50, 0, 100};
  LSoundEffectParameter gain{-1, 50, 0, 100};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LSoundEffectHighPass : public LEffectItemComposite {
public:
  LSoundEffectHighPass() : LEffectItemComposite(1007) {}
  LSoundEffectParameter frequency{-1, 2000, 1, 20000};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

class LSoundEffectReverb : public LEffectItemComposite {
public:
  LSoundEffectReverb() : LEffectItemComposite(1008) {}
  LSoundEffectParameter decay{-1, 1000, 1, 5000};
  LSoundEffectParameter diffusion{-1, 50, 1, 100};
  LSoundEffectParameter wetgain{-1, 0, -36, 12};
  LSoundEffectParameter drygain{-1, 0, -36, 12};

protected:
  void VisitParameters(LEffectParameterVisitor& visitor) override;
};

// Pan is itself the value: -100 full left, 100 full right.
class LSoundEffectPan : public LEffectItemT<double> {
public:
  LSoundEffectPan() : LEffectItemT<double>(1009, 0, 0, -100, 100) {}
};

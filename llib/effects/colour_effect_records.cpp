#include "llib/effects/colour_effect_records.h"

namespace {

// Two-tone is enabled whatever its colours. Its keys move with the clip like
// every other record's: left where they were, a split clip's halves would
// show colours of the wrong moments.
constexpr uint32_t kTwoToneRoles = kEffectParameterAllButEnabled;

}  // namespace

void LEffectBCG::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("brightness", kEffectParameterAll, brightness);
  visitor.Keyframed("contrast", kEffectParameterAll, contrast);
  visitor.Keyframed("gamma", kEffectParameterAll, gamma);
}

void LEffectTint::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("red", kEffectParameterAll, red);
  visitor.Keyframed("green", kEffectParameterAll, green);
  visitor.Keyframed("blue", kEffectParameterAll, blue);
  visitor.Keyframed("intensity", kEffectParameterAll, intensity);
}

void LEffectTwoTone::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("ra", kTwoToneRoles, redA);
  visitor.Keyframed("ga", kTwoToneRoles, greenA);
  visitor.Keyframed("ba", kTwoToneRoles, blueA);
  visitor.Keyframed("rb", kTwoToneRoles, redB);
  visitor.Keyframed("gb", kTwoToneRoles, greenB);
  visitor.Keyframed("bb", kTwoToneRoles, blueB);
}

void LEffectChromaKey::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("bg", kEffectParameterNone, background);
  visitor.Keyframed("fg", kEffectParameterNone, foreground);
  visitor.Keyframed("r", kEffectParameterNone, red);
  visitor.Keyframed("g", kEffectParameterNone, green);
  visitor.Keyframed("b", kEffectParameterNone, blue);
  visitor.Keyframed("enabled", kEffectParameterEnabled, enabled);
  visitor.Integer("mode", mode, kModeAutomatic);
}

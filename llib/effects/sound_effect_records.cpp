/*
 * Hands each effect's parameters to a visitor, each with a name and role flags, so that code
 * walking an effect need not know its type. The values and their ranges stay in the records;
 * nothing is computed here. Chorus and flanger share one template, since their members have the
 * same names.
 */
#include "llib/effects/sound_effect_records.h"

namespace {

// Amplify is always enabled (its processor runs at any level); the fixed
// effects keep one value for the whole clip but still move with it.
constexpr uint32_t kAmplifyRoles = kEffectParameterAllButEnabled;
constexpr uint32_t kFixedRoles = kEffectParameterRetime;

// Chorus and flanger: the same four parameters over different ranges.
template <class Record>
void VisitModulatedDelay(LEffectParameterVisitor& visitor, Record& record) {
  // Any record passed here must have members of these four names, or the template does not
  // compile.
  visitor.Keyframed("delay", kFixedRoles, record.delay);
  visitor.Keyframed("modulation", kFixedRoles, record.modulation);
  visitor.Keyframed("depth", kFixedRoles, record.depth);
  visitor.Keyframed("gain", kFixedRoles, record.gain);
}

}  // namespace

void LSoundEffectAmplify::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("amplify", kAmplifyRoles, amplify);
}

void LSoundEffectChorus::VisitParameters(LEffectParameterVisitor& visitor) {
  VisitModulatedDelay(visitor, *this);
}

void LSoundEffectCompressor::VisitParameters(LEffectParameterVisitor& visitor) {
  // All three start at their neutral 0, so a new compressor is neutral until one is moved.
  visitor.Keyframed("threshold", kFixedRoles, threshold);
  visitor.Keyframed("ratio", kFixedRoles, ratio);
  visitor.Keyframed("limit", kFixedRoles, limit);
}

void LSoundEffectDistortion::VisitParameters(LEffectParameterVisitor& visitor) {
  // Degree starts at 100 with a neutral of 0, so a new distortion is not neutral.
  visitor.Keyframed("degree", kFixedRoles, degree);
  visitor.Keyframed("level", kFixedRoles, level);
}

void LSoundEffectEcho::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("gain", kFixedRoles, gain);
  visitor.Keyframed("time", kFixedRoles, time);
}

void LSoundEffectFlanger::VisitParameters(LEffectParameterVisitor& visitor) {
  VisitModulatedDelay(visitor, *this);
}

void LSoundEffectHighPass::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("frequency", kFixedRoles, frequency);
}

void LSoundEffectReverb::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("decay", kFixedRoles, decay);
  visitor.Keyframed("diffusion", kFixedRoles, diffusion);
  visitor.Keyframed("wetgain", kFixedRoles, wetgain);
  visitor.Keyframed("drygain", kFixedRoles, drygain);
}

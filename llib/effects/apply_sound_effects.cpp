/*
 * Builds a clip's sound by wrapping the source once for each effect it can play, every stage
 * reading from the one before. Registration fills a table shared by all chains, and applying a
 * chain looks its types up there. A chain with nothing playable returns the source itself.
 */
#include "llib/effects/apply_sound_effects.h"

#include "llib/effects/sound_effect_records.h"
#include "llib/effects/sound_envelope.h"

namespace {

constexpr int kFirstStage = 1002, kLastStage = 1008;
LSoundEffectStageOpener stages[kLastStage - kFirstStage + 1] = {};

template <class Point, class Envelope>
LSoundSource OpenEnvelope(LSoundSource& input, const LAnimation<double>& value, double scale, double offset, int in,
                      int out) {
  LList<Point> points;
  AnimationKeysToEnvelopePoints(points, value, out - in, scale, offset, in);
  return LSoundSource(new Envelope(input, points));
}

}  // namespace

void LRegisterSoundEffectStage(int type, LSoundEffectStageOpener opener) {
  // Type 1004 goes to slot 2. Registering a type again replaces its opener, and a null opener
  // empties the slot.
  if (type >= kFirstStage && type <= kLastStage) stages[type - kFirstStage] = opener;
}

LSoundSource LApplySoundEffects(LSoundSource& source, const LEffectChain& chain, int in, int out) {
  LSoundSource at = source;
  for (const LEffectItem& item : chain.effects) {
    const int type = item.GetType();
    // Class and type number must both match; otherwise the item is passed over.
    if (const auto* amplify = dynamic_cast<const LSoundEffectAmplify*>(&item); amplify && type == 1001) {
      at = OpenEnvelope<LEnvelopePointVol, LSRCGainEnvelope>(at, amplify->amplify, 0.01, -1, in, out);
    } else if (const auto* pan = dynamic_cast<const LSoundEffectPan*>(&item); pan && type == 1009) {
      at = OpenEnvelope<LEnvelopePointPan, LSRCPanEnvelope>(at, *pan, -0.01, 0, in, out);
    } else if (type >= kFirstStage && type <= kLastStage && stages[type - kFirstStage]) {
      at = stages[type - kFirstStage](at, item);
    }
  }
  return at;
}

/*
 * Connects the effect chain's item type numbers to functions that open the media library's sound
 * stages. An opener casts the item to its own record type, reads the parameters once at 0,
 * converts them to stage arguments and opens the stage over the input. An item of another type
 * gives the input back unchanged. Whole and Level bring arbitrary numbers into range on the way.
 */
#include "llib/effects/install_sound_effect_stages.h"

#include <algorithm>
#include <cmath>

#include "llib/effects/apply_sound_effects.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/media/convert_source_rate_channels.h"
#include "llib/media/high_pass_iir2.h"
#include "llib/media/sound_chorus.h"
#include "llib/media/sound_compressor.h"
#include "llib/media/sound_distortion.h"
#include "llib/media/sound_echo.h"
#include "llib/media/sound_flanger.h"
#include "llib/media/sound_reverb.h"

namespace {

// A parameter's value truncated to an integer; a project file may hold any number.
int Whole(const LSoundEffectParameter& parameter) {
  const double v = std::trunc(parameter.GetValue(0));
  // Only a NaN differs from itself. It has to go before the cast, which is undefined for NaN and
  // for values outside int; 1e300 becomes INT32_MAX and -30.7 becomes -30.
  if (!(v == v)) return 0;
  return v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : static_cast<int>(v);
}

template <class Record, class Make>
LSoundSource Open(const LSoundSource& input, const LEffectItem& item, Make make) {
  const auto* record = dynamic_cast<const Record*>(&item);
  if (!record) return input;
  // OpenSource gets a local copy because input is const. The pointer returned by make is a
  // temporary that lasts only until this return is done.
  LSoundSource at = input;
  return make(*record)->OpenSource(at);
}

// Kept within the range of a whole dB level before it is narrowed.
LdB<signed char> Level(const LSoundEffectParameter& parameter) {
  // Without the clamp, 300 would wrap to 44 in a signed char; with it, the level is 127.
  return LdB<signed char>(std::clamp(Whole(parameter), -127, 127));
}

// Does not go through Open, because the opened stage must still be converted back to the input's
// rate and channel count.
LSoundSource OpenChorus(const LSoundSource& input, const LEffectItem& item) {
  const auto* record = dynamic_cast<const LSoundEffectChorus*>(&item);
  if (!record) return input;
  LSoundSource at = input;
  LSoundSource out = LSPChorus(Whole(record->delay), Whole(record->modulation) / 1000.0,
                               Whole(record->depth), Whole(record->gain))
                         .OpenSource(at);
  LSPConvertSourceRateChannels(input.GetSampleRate(), input.GetChannels(), out);
  return out;
}

LSoundSource OpenCompressor(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectCompressor>(input, item, [](const LSoundEffectCompressor& r) {
    // The ratio parameter is an index into the compressor's ratios, not a ratio. The times 45 and
    // 500 are the same for every item.
    return LPtr<LSoundProcess>(new LSPDRCSimple(Whole(r.threshold), LSPDRCSimple::GetRatioByIndex(Whole(r.ratio)),
                                                LSoundTime(45), LSoundTime(500), Whole(r.limit)));
  });
}

LSoundSource OpenDistortion(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectDistortion>(input, item, [](const LSoundEffectDistortion& r) {
    // degree is not truncated by Whole, so 12.5 gives 0.125.
    return LPtr<LSoundProcess>(new LSPDistortion(r.degree.GetValue(0) / 100, Whole(r.level), 100));
  });
}

LSoundSource OpenEcho(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectEcho>(input, item, [](const LSoundEffectEcho& r) {
    return LPtr<LSoundProcess>(new LSPEcho(Whole(r.gain), LSoundTime(Whole(r.time))));
  });
}

LSoundSource OpenFlanger(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectFlanger>(input, item, [](const LSoundEffectFlanger& r) {
    return LPtr<LSoundProcess>(new LSPFlanger(Whole(r.delay), Whole(r.modulation) / 1000.0,
                                              Whole(r.depth), Whole(r.gain)));
  });
}

LSoundSource OpenReverb(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectReverb>(input, item, [](const LSoundEffectReverb& r) {
    return LPtr<LSoundProcess>(
        new LSPReverb3(Whole(r.decay), Whole(r.diffusion), Level(r.wetgain), Level(r.drygain)));
  });
}

LSoundSource OpenHighPass(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectHighPass>(input, item, [](const LSoundEffectHighPass& r) {
    return LPtr<LSoundProcess>(new LSPHighPassIIR2(Whole(r.frequency)));
  });
}

}  // namespace

void LInstallSoundEffectStages() {
  // A number paired with the wrong opener raises no error: the cast fails and the sound passes
  // through without the effect.
  LRegisterSoundEffectStage(1002, OpenChorus);
  LRegisterSoundEffectStage(1003, OpenCompressor);
  LRegisterSoundEffectStage(1004, OpenDistortion);
  LRegisterSoundEffectStage(1005, OpenEcho);
  LRegisterSoundEffectStage(1006, OpenFlanger);
  LRegisterSoundEffectStage(1007, OpenHighPass);
  LRegisterSoundEffectStage(1008, OpenReverb);
}

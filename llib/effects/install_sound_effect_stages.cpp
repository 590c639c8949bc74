#include "llib/effects/install_sound_effect_stages.h"

#include <cmath>

#include "llib/effects/apply_sound_effects.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/media/high_pass_iir2.h"
#include "llib/media/sound_compressor.h"
#include "llib/media/sound_distortion.h"
#include "llib/media/sound_echo.h"

namespace {

// A parameter's value truncated to an integer; a project file may hold any number.
int Whole(const LSoundEffectParameter& parameter) {
  const double v = std::trunc(parameter.GetValue(0));
  if (!(v == v)) return 0;
  return v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : static_cast<int>(v);
}

template <class Record, class Make>
LSoundSource Open(const LSoundSource& input, const LEffectItem& item, Make make) {
  const auto* record = dynamic_cast<const Record*>(&item);
  if (!record) return input;
  LSoundSource at = input;
  return make(*record)->OpenSource(at);
}

LSoundSource OpenCompressor(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectCompressor>(input, item, [](const LSoundEffectCompressor& r) {
    return LPtr<LSoundProcess>(new LSPDRCSimple(Whole(r.threshold), LSPDRCSimple::GetRatioByIndex(Whole(r.ratio)),
                                                LSoundTime(45), LSoundTime(500), Whole(r.limit)));
  });
}

LSoundSource OpenDistortion(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectDistortion>(input, item, [](const LSoundEffectDistortion& r) {
    return LPtr<LSoundProcess>(new LSPDistortion(r.degree.GetValue(0) / 100, Whole(r.level), 100));
  });
}

LSoundSource OpenEcho(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectEcho>(input, item, [](const LSoundEffectEcho& r) {
    return LPtr<LSoundProcess>(new LSPEcho(Whole(r.gain), LSoundTime(Whole(r.time))));
  });
}

LSoundSource OpenHighPass(const LSoundSource& input, const LEffectItem& item) {
  return Open<LSoundEffectHighPass>(input, item, [](const LSoundEffectHighPass& r) {
    return LPtr<LSoundProcess>(new LSPHighPassIIR2(Whole(r.frequency)));
  });
}

}  // namespace

void LInstallSoundEffectStages() {
  LRegisterSoundEffectStage(1003, OpenCompressor);
  LRegisterSoundEffectStage(1004, OpenDistortion);
  LRegisterSoundEffectStage(1005, OpenEcho);
  LRegisterSoundEffectStage(1007, OpenHighPass);
}

// The panels of the seven sound effects whose parameters are constants: chorus, compressor,
// distortion, echo, flanger, high-pass filter and reverb. Each is its rows of controls; the
// row ids and commands are those the effects dialog's presets and tests rely on.
#pragma once

#include "llib/effects/sound_effect_records.h"
#include "ui/effect_sound_item_window_constant.h"

// The compressor's ratio choices, in the order of their stored index.
extern const char* const kQMCompressorRatioTexts[];

class QMSoundEffectItemWindowChorus : public QMSoundEffectConstantPanel {
public:
  QMSoundEffectItemWindowChorus(LWindow& dialog, int id, LSoundEffectChorus& item, const LVideoTimeLineControl& ruler);

protected:
  // The chorus is not given a delay shorter than 10 ms.
  bool Accepts(std::size_t row, double value) const override { return row != 0 || value >= 10; }
};

class QMSoundEffectItemWindowCompressor : public QMSoundEffectConstantPanel {
public:
  QMSoundEffectItemWindowCompressor(LWindow& dialog, int id, LSoundEffectCompressor& item,
                                    const LVideoTimeLineControl& ruler);
};

class QMSoundEffectItemWindowDistortion : public QMSoundEffectConstantPanel {
public:
  QMSoundEffectItemWindowDistortion(LWindow& dialog, int id, LSoundEffectDistortion& item,
                                    const LVideoTimeLineControl& ruler);
};

class QMSoundEffectItemWindowEcho : public QMSoundEffectConstantPanel {
public:
  QMSoundEffectItemWindowEcho(LWindow& dialog, int id, LSoundEffectEcho& item, const LVideoTimeLineControl& ruler);
};

class QMSoundEffectItemWindowFlanger : public QMSoundEffectConstantPanel {
public:
  QMSoundEffectItemWindowFlanger(LWindow& dialog, int id, LSoundEffectFlanger& item,
                                 const LVideoTimeLineControl& ruler);
};

class QMSoundEffectItemWindowHighPass : public QMSoundEffectConstantPanel {
public:
  QMSoundEffectItemWindowHighPass(LWindow& dialog, int id, LSoundEffectHighPass& item,
                                  const LVideoTimeLineControl& ruler);
};

class QMSoundEffectItemWindowReverb : public QMSoundEffectConstantPanel {
public:
  QMSoundEffectItemWindowReverb(LWindow& dialog, int id, LSoundEffectReverb& item, const LVideoTimeLineControl& ruler);
};

/*
 * Builds seven sound-effect panels purely from data: each constructor hands the base class a list
 * of rows and a parallel list of parameter addresses. Row i edits entry i of the second list, so
 * the two must keep the same order and length. Number and Level derive the label, box and unused
 * fields of a row from one control id. The addresses point into the caller's effect record, which
 * therefore has to outlive the panel.
 */
#include "ui/effect_sound_item_window_panels.h"

// Each text starts with its own index, 0 to 6, and the compressor's ratio row gives 6 as its
// maximum, so the list and that bound change together. The extern declaration in the header gives
// this const array external linkage; without it the name would be local to this source.
const char* const kQMCompressorRatioTexts[] = {"0 - 1:1", "1 - 3:2", "2 - 2:1",   "3 - 3:1",
                                               "4 - 4:1", "5 - 5:1", "6 - Limit", nullptr};

namespace {

using Row = QMSoundPanelRow;

// A slider at control with its box at control + 1 (text at control + 2), the label just before.
Row Number(const char* caption, int control, int minimum, int maximum, int step, int slider, int box, int focus) {
  // A number row takes four consecutive ids: control 2005 gives label 2004, slider 2005, arrows
  // 2006 and text 2007, so the next label can be 2008. The field choices is left out and keeps its
  // default of null.
  return {Row::kNumber, control - 1, caption, control, control + 1, minimum, maximum, step, slider, box, focus};
}

// A level row takes only two ids, the label and the edit, and has neither a step nor box or focus
// commands, hence the zeros.
Row Level(const char* caption, int control, int minimum, int maximum, int command) {
  return {Row::kLevel, control - 1, caption, control, 0, minimum, maximum, 0, command, 0, 0};
}

}  // namespace

// The delay has to stay row 0, because this panel's Accepts applies its 10 ms limit by row index.
QMSoundEffectItemWindowChorus::QMSoundEffectItemWindowChorus(LWindow& dialog, int id, LSoundEffectChorus& item,
                                                             const LVideoTimeLineControl& ruler)
    : QMSoundEffectConstantPanel(dialog, id, item, ruler,
                                 {Number("Delay Time (ms):", 2005, 10, 100, 1, 3001, 3002, 4000),
                                  Number("Modulation (MHz):", 2009, 0, 2000, 20, 3003, 3004, 4001),
                                  Number("Depth (%):", 2013, 0, 30, 1, 3005, 3006, 4002),
                                  Number("Gain (%):", 2017, 0, 100, 1, 3007, 3008, 4003)},
                                 {&item.delay, &item.modulation, &item.depth, &item.gain}) {}

// The ratio row is spelled out because neither helper sets choices. Its label 2005 and list 2006
// fit between the two level rows, which take 2003 to 2004 and 2007 to 2008.
QMSoundEffectItemWindowCompressor::QMSoundEffectItemWindowCompressor(LWindow& dialog, int id,
                                                                     LSoundEffectCompressor& item,
                                                                     const LVideoTimeLineControl& ruler)
    : QMSoundEffectConstantPanel(
          dialog, id, item, ruler,
          {Level("Threshold (dB):", 2004, -40, 0, 3001),
           {Row::kChoice, 2005, "Ratio:", 2006, 0, 0, 6, 0, 3002, 0, 0, kQMCompressorRatioTexts},
           Level("Limit (dB):", 2008, 0, 12, 3003)},
          {&item.threshold, &item.ratio, &item.limit}) {}

// The degree row uses ids 2002 to 2005, so the level's label is 2006 and its edit 2007.
QMSoundEffectItemWindowDistortion::QMSoundEffectItemWindowDistortion(LWindow& dialog, int id,
                                                                     LSoundEffectDistortion& item,
                                                                     const LVideoTimeLineControl& ruler)
    : QMSoundEffectConstantPanel(dialog, id, item, ruler,
                                 {Number("Degree (%):", 2003, 0, 100, 1, 3001, 3002, 4000),
                                  Level("Top Line Level (dB):", 2007, -20, 3, 3003)},
                                 {&item.degree, &item.level}) {}

// Commands start at 3000 here, where the other six panels start at 3001.
QMSoundEffectItemWindowEcho::QMSoundEffectItemWindowEcho(LWindow& dialog, int id, LSoundEffectEcho& item,
                                                         const LVideoTimeLineControl& ruler)
    : QMSoundEffectConstantPanel(dialog, id, item, ruler,
                                 {Number("Gain (%):", 2003, 1, 99, 1, 3000, 3001, 4000),
                                  Number("Time (ms):", 2007, 10, 2999, 1, 3002, 3003, 4001)},
                                 {&item.gain, &item.time}) {}

// Ids and commands equal the chorus's; the ranges and the modulation step differ, and a delay of 0
// is allowed since Accepts is not overridden.
QMSoundEffectItemWindowFlanger::QMSoundEffectItemWindowFlanger(LWindow& dialog, int id, LSoundEffectFlanger& item,
                                                               const LVideoTimeLineControl& ruler)
    : QMSoundEffectConstantPanel(dialog, id, item, ruler,
                                 {Number("Delay Time (ms):", 2005, 0, 10, 1, 3001, 3002, 4000),
                                  Number("Modulation (MHz):", 2009, 0, 5000, 50, 3003, 3004, 4001),
                                  Number("Depth (%):", 2013, 0, 100, 1, 3005, 3006, 4002),
                                  Number("Gain (%):", 2017, 0, 100, 1, 3007, 3008, 4003)},
                                 {&item.delay, &item.modulation, &item.depth, &item.gain}) {}

// Its one lane stands for the frequency at every index, as the dialog asks by index.
QMSoundEffectItemWindowHighPass::QMSoundEffectItemWindowHighPass(LWindow& dialog, int id, LSoundEffectHighPass& item,
                                                                 const LVideoTimeLineControl& ruler)
    : QMSoundEffectConstantPanel(dialog, id, item, ruler,
                                 {Number("Frequency (Hz):", 2002, 1, 20000, 200, 3001, 3002, 4000)},
                                 {&item.frequency}, &item.frequency) {}

// Two number rows of four ids and two level rows of two fill 2004 to 2015 without a gap.
QMSoundEffectItemWindowReverb::QMSoundEffectItemWindowReverb(LWindow& dialog, int id, LSoundEffectReverb& item,
                                                             const LVideoTimeLineControl& ruler)
    : QMSoundEffectConstantPanel(dialog, id, item, ruler,
                                 {Number("Decay Time (ms):", 2005, 1, 5000, 50, 3001, 3002, 4000),
                                  Number("Diffusion (%):", 2009, 1, 100, 1, 3003, 3004, 4001),
                                  Level("Wet Signal Gain (db):", 2013, -36, 12, 3005),
                                  Level("Dry Signal Gain (db):", 2015, -36, 12, 3006)},
                                 {&item.decay, &item.diffusion, &item.wetgain, &item.drygain}) {}

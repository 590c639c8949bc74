/*
 * Looks up effect type numbers in one constant table and makes items, copies, names and slider
 * labels from the row found. Find is the shared way in: creation, copying, name and label go
 * through it, and a missing row gives an empty pointer or an empty text. Creation and copying also
 * need the row to have a factory. The two range checks at the end do not consult the table, so
 * they answer for numbers without a row too and must be kept in step with it by hand.
 */
#include "llib/effects/effect_catalogue.h"

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/curves_effect_record.h"
#include "llib/effects/effect_factory.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/effects/mask_effect_record.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/effects/sound_effect_records.h"
#include "llib/effects/stylise_effect_records.h"
#include "llib/gen/string_long.h"
#include "llib/gen/utf8_text.h"

namespace {

struct CatalogueEntry {
  int type;
  // Must not be null: LEffectGetName returns it as it stands, and the label falls back to it.
  const char* name;
  const char* label;  // null: the name
  // Empty braces leave create null, and that is what creating and copying test before they touch
  // the factory.
  LEffectFactory factory;
};

// Every named type, ascending. A row without a factory is a name only.
constexpr CatalogueEntry kCatalogue[] = {
  {1, "Black and White", nullptr, LEffectRecordFactory<LEffectBlackAndWhite>()},
  {2, "Sepia", "Sepia concentration", LEffectRecordFactory<LEffectSepia>()},
  {3, "Negative", nullptr, LEffectRecordFactory<LEffectNegative>()},
  {4, "Old Film", nullptr, LEffectRecordFactory<LEffectOldFilm>()},
  {5, "Noise", "Intensity (%)", LEffectRecordFactory<LEffectNoise>()},
  {6, "Brightness / Contrast / Gamma", nullptr, LEffectRecordFactory<LEffectBCG>()},
  {7, "Edge Detection", nullptr, LEffectRecordFactory<LEffectEdgeDetection>()},
  {8, "Posterize", nullptr, LEffectRecordFactory<LEffectPosterize>()},
  {9, "Oil Painting", "Brush size", LEffectRecordFactory<LEffectOilPainting>()},
  {10, "Waves", nullptr, LEffectRecordFactory<LEffectWaves>()},
  {11, "Ripple", nullptr, LEffectRecordFactory<LEffectRipple>()},
  {14, "Hue Cycle", nullptr, LEffectRecordFactory<LEffectHueCycle>()},
  {15, "Pixelate", "Coarseness (%)", LEffectRecordFactory<LEffectPixelate>()},
  {16, "Blur / Sharpen", "Blurriness", LEffectRecordFactory<LEffectSmoothness>()},
  {17, "Crop", nullptr, LEffectRecordFactory<LEffectCrop>()},
  {20, "Time remapping", nullptr, {}},  // named, but never a record
  {24, "Saturation", nullptr, LEffectRecordFactory<LEffectSaturation>()},
  {25, "Hue", "Hue (\xC2\xB0)", LEffectRecordFactory<LEffectHue>()},
  {26, "Temperature", "Offset", LEffectRecordFactory<LEffectTemperature>()},
  {28, "Opacity", "Opacity (%)", LEffectRecordFactory<LEffectOpacity>()},
  {29, "Auto Levels", nullptr, LEffectRecordFactory<LEffectAutoLevels>()},
  {30, "Motion", nullptr, LEffectRecordFactory<LEffectMotion>()},
  {31, "Green Screen", nullptr, LEffectRecordFactory<LEffectChromaKey>()},
  {32, "Tint", nullptr, LEffectRecordFactory<LEffectTint>()},
  {33, "Rotate", nullptr, LEffectRecordFactory<LEffectRotate>()},
  {34, "Scale", nullptr, LEffectRecordFactory<LEffectScale>()},
  {35, "Position", nullptr, LEffectRecordFactory<LEffectPosition>()},
  {36, "Mirror", nullptr, LEffectRecordFactory<LEffectMirror>()},
  {37, "Two-Tone", nullptr, LEffectRecordFactory<LEffectTwoTone>()},
  {38, "Border", nullptr, LEffectRecordFactory<LEffectBorder>()},
  {39, "Vignette", nullptr, LEffectRecordFactory<LEffectVignette>()},
  {40, "Tiles", nullptr, LEffectRecordFactory<LEffectTiles>()},
  {41, "Cartoon", nullptr, LEffectRecordFactory<LEffectCartoon>()},
  {42, "Color Curves", nullptr, LEffectRecordFactory<LEffectCurves>()},
  {43, "Exposure", nullptr, LEffectRecordFactory<LEffectExposure>()},
  {44, "Motion Blur", "Time (ms)", LEffectRecordFactory<LEffectMotionBlur>()},
  {45, "Shadow", "Direction (\xC2\xB0)", LEffectRecordFactory<LEffectShadow>()},
  {46, "Zoom", nullptr, LEffectRecordFactory<LEffectZoom>()},
  {47, "Fisheye", nullptr, LEffectRecordFactory<LEffectFisheye>()},
  {48, "Mask", nullptr, LEffectRecordFactory<LEffectMask>()},
  {49, "Diffuse", "Radius (px)", LEffectRecordFactory<LEffectDiffuse>()},
  {50, "Glow", "Glowiness (%)", LEffectRecordFactory<LEffectGlow>()},
  {1001, "Amplify", nullptr, LEffectRecordFactory<LSoundEffectAmplify>()},
  {1002, "Chorus", nullptr, LEffectRecordFactory<LSoundEffectChorus>()},
  {1003, "Compressor", nullptr, LEffectRecordFactory<LSoundEffectCompressor>()},
  {1004, "Distortion", nullptr, LEffectRecordFactory<LSoundEffectDistortion>()},
  {1005, "Echo", nullptr, LEffectRecordFactory<LSoundEffectEcho>()},
  {1006, "Flanger", nullptr, LEffectRecordFactory<LSoundEffectFlanger>()},
  {1007, "High Pass", nullptr, LEffectRecordFactory<LSoundEffectHighPass>()},
  {1008, "Reverb", nullptr, LEffectRecordFactory<LSoundEffectReverb>()},
  {1009, "Pan", nullptr, LEffectRecordFactory<LSoundEffectPan>()},
};

// A linear search that relies on the ascending order of the rows. The result points into the
// constant table, so it stays valid and nobody frees it.
const CatalogueEntry* Find(int type) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.type == type) return &entry;
    // Past the place where the type would be: 12 walks the rows up to 11, meets 14 and stops. A
    // row added out of order could be hidden by this.
    if (entry.type > type) break;
  }
  return nullptr;
}

}  // namespace

LPtr<LEffectItem> LEffectCreate(int type) {
  const CatalogueEntry* entry = Find(type);
  // Two ways to have no record: no row at all, as for 21, or a row that is just a name, as for 20.
  if (!entry || !entry->factory.create) return LPtr<LEffectItem>();
  return LPtr<LEffectItem>(entry->factory.create());
}

LPtr<LEffectItem> LEffectCopy(const LEffectItem& item) {
  const CatalogueEntry* entry = Find(item.GetType());
  if (!entry || !entry->factory.create) return LPtr<LEffectItem>();
  // A null from the factory's copy means that the item is not of the record's own class; only then
  // is the way through the text taken.
  if (LEffectItem* copy = entry->factory.copy(item)) return LPtr<LEffectItem>(copy);
  // An item of another class under this type number: a record of the type
  // takes over its settings text, so a copy of a chain loses nothing.
  LPtr<LEffectItem> copy(entry->factory.create());
  LStringLongTemplate<char> text;
  item.SaveToString(text);
  copy->LoadFromString(text.GetString());
  // The preset name is carried over by itself because the settings text does not hold it; a
  // chain's text likewise gives it a field beside the data.
  copy->SetPresetName(item.GetPresetName());
  return copy;
}

const char* LEffectGetName(int type) {
  const CatalogueEntry* entry = Find(type);
  return entry ? entry->name : "";
}

void LGetEffectLabelTextWithUnits(int type, char* buffer) {
  const CatalogueEntry* entry = Find(type);
  // Three steps: the row's label, else its name, else an empty text. 44 gives "Time (ms)", 24 has
  // no label and gives "Saturation", 27 has no row and gives "".
  const char* label = entry ? (entry->label ? entry->label : entry->name) : "";
  // The limit is one less than the 260 bytes a caller provides, which leaves room for the closing
  // zero. Labels hold two-byte characters such as the degree sign, hence the UTF-8 copy.
  LUTF8CopyCut(buffer, label, 259);
}

bool LIsEffectAnimatable(int type) {
  // A matter of numbers alone: 12 and 51 pass although neither can be created.
  return (type >= 1 && type <= 51 && type != 31) || type == 1001 || type == 1009;
}

bool LIsEffectSoundEffect(int type) { return type >= 1000 && type <= 1010; }

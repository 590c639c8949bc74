/*
 * Reads settings texts into records and formats the records back. The order of a constructor's
 * reads is the order of its GetCustomData's writes, so the two must change together. Slide, Zoom,
 * Doors and Blinds read into locals and assign at the end, so a short text changes no field. Cube
 * Spin and Tile Flip keep the values found before the text ran out.
 */
#include "llib/effects/transition_settings.h"

#include "llib/effects/transition_settings_text.h"

namespace {

bool IsEmpty(const char* text) { return !text || !*text; }

// Reads the six slide values; true when all six were there.
bool ReadSlide(LTransitionSettingsReader& reader, int (&values)[6]) {
  for (int& value : values) {
    if (!reader.ReadInt(value)) return false;
  }
  return true;
}

}  // namespace

LVideoTransitionSlideProperties::LVideoTransitionSlideProperties(const char* text) {
  LTransitionSettingsReader reader(text);
  int values[6];
  if (IsEmpty(text) || !ReadSlide(reader, values)) return;
  clipAEndX = values[0];
  clipAEndY = values[1];
  clipBStartX = values[2];
  clipBStartY = values[3];
  // Any nonzero number sets this flag, while the on/off values of the other records need exactly
  // 1.
  flag = values[4] != 0;
  easeMode = values[5];
}

void LVideoTransitionSlideProperties::GetCustomData(char* buffer) const {
  LTransitionSettingsWriter(buffer).Int(clipAEndX).Int(clipAEndY).Int(clipBStartX).Int(clipBStartY).Flag(flag).Int(
    easeMode);
}

LVideoTransitionZoomProperties::LVideoTransitionZoomProperties(const char* text) {
  LTransitionSettingsReader reader(text);
  double values[4];
  for (double& value : values) {
    if (IsEmpty(text) || !reader.ReadDouble(value)) return;
  }
  clipAEndX = values[0];
  clipAEndY = values[1];
  clipBStartX = values[2];
  clipBStartY = values[3];
}

void LVideoTransitionZoomProperties::GetCustomData(char* buffer) const {
  // Two decimals lose precision on a round trip: 0.125 is written as 0.12.
  LTransitionSettingsWriter(buffer).Fixed(clipAEndX, 2).Fixed(clipAEndY, 2).Fixed(clipBStartX, 2).Fixed(clipBStartY, 2);
}

LVideoTransitionBounceSettings::LVideoTransitionBounceSettings(const char* text) : slide(text) {
  // The slide member has already parsed the text with a reader of its own. This second reader has
  // to pass the same six values to get to the seventh; they are not used otherwise.
  LTransitionSettingsReader reader(text);
  int values[6];
  int seventh = 0;
  if (!IsEmpty(text) && ReadSlide(reader, values) && reader.ReadInt(seventh)) bounces = seventh;
}

void LVideoTransitionBounceSettings::GetCustomData(char* buffer) const {
  char slideText[260];
  slide.GetCustomData(slideText);
  LTransitionSettingsWriter(buffer).Text(slideText).Int(bounces);
}

LVideoTransitionCubeSpinSettings::LVideoTransitionCubeSpinSettings(const char* text) {
  LTransitionSettingsReader reader(text);
  int sine = 1;
  // Each read runs only if the one before it succeeded, and a failed read leaves its target alone.
  // "2.5 3" gives distance 2.5 and direction 3, and sine stays 1, so the curve is on.
  if (reader.ReadFloat(distance) && reader.ReadInt(direction)) reader.ReadInt(sine);
  sineCurve = sine == 1;
}

void LVideoTransitionCubeSpinSettings::GetCustomData(char* buffer) const {
  LTransitionSettingsWriter(buffer).Fixed(distance, 6).Int(direction).Flag(sineCurve);
}

LVideoTransitionDoorsSettings::LVideoTransitionDoorsSettings(const char* text) {
  LTransitionSettingsReader reader(text);
  int side = 0, zoomValue = 0, closingValue = 0;
  if (IsEmpty(text) || !reader.ReadInt(side) || !reader.ReadInt(zoomValue) || !reader.ReadInt(closingValue)) return;
  zoom = zoomValue == 1;
  closing = closingValue == 1;
}

void LVideoTransitionDoorsSettings::GetCustomData(char* buffer) const {
  LTransitionSettingsWriter(buffer).Flag(sideDoors).Flag(zoom).Flag(closing);
}

LVideoTransitionBlindsSettings::LVideoTransitionBlindsSettings(const char* text) {
  LTransitionSettingsReader reader(text);
  int horizontalValue = 0;
  uint32_t countValue = 0;
  if (IsEmpty(text) || !reader.ReadInt(horizontalValue) || !reader.ReadUnsigned(countValue)) return;
  horizontal = horizontalValue == 1;
  count = countValue;
}

void LVideoTransitionBlindsSettings::GetCustomData(char* buffer) const {
  // The count widens to 64 bits, so 4294967295 is written as that and not as -1.
  LTransitionSettingsWriter(buffer).Flag(horizontal).Int(count);
}

LVideoTransitionTileFlipSettings::LVideoTransitionTileFlipSettings(const char* text) {
  LTransitionSettingsReader reader(text);
  int jitterValue = 1, perspectiveValue = 1;
  if (reader.ReadUnsigned(columns) && reader.ReadUnsigned(rows) && reader.ReadUnsigned(order) &&
      reader.ReadInt(jitterValue)) {
    reader.ReadInt(perspectiveValue);
  }
  jitter = jitterValue == 1;
  perspective = perspectiveValue == 1;
}

void LVideoTransitionTileFlipSettings::GetCustomData(char* buffer) const {
  LTransitionSettingsWriter(buffer).Int(columns).Int(rows).Int(order).Flag(jitter).Flag(perspective);
}

void LVideoTransitionConvertOldZoomSettings(const char* text, char* buffer) {
  LTransitionSettingsReader reader(text);
  double values[4] = {0, 0, 0, 0};
  // Results are ignored on purpose: once a read fails the later ones fail too, and their values
  // stay 0. "1 0.5" becomes 0.25, 0.75, 1.25, 1.25.
  for (double& value : values) reader.ReadDouble(value);
  // Creating the writer empties the buffer, so this has to come after the last read if text and
  // buffer are the same memory.
  LTransitionSettingsWriter writer(buffer);
  for (double value : values) writer.Fixed(1.25 - value, 6);
}

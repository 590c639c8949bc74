/*
 * Builds, copies and renames the base part of an effect item, whose preset name sits in a fixed
 * buffer and stays zero-terminated.
 */
#include "llib/effects/effect_item.h"

#include <cstring>

#include "llib/gen/utf8_text.h"

LEffectItem::LEffectItem(int type) : type_(type) {
  std::memcpy(presetName_, kEffectDefaultPresetName, sizeof kEffectDefaultPresetName);
}

LEffectItem::LEffectItem(const LEffectItem& other) : LListable(other), type_(other.type_) {
  std::memcpy(presetName_, other.presetName_, std::strlen(other.presetName_) + 1);
}

void LEffectItem::SetPresetName(const char* name) {
  // Through a copy: the name may be this item's own.
  char copy[sizeof presetName_];
  // A null name becomes the empty one; a longer name is cut.
  size_t n = LUTF8CopyCut(copy, name ? name : "", sizeof copy - 1);
  std::memcpy(presetName_, copy, n + 1);
}

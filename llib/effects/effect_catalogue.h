// The effect catalogue: effect type numbers (video 1 to 50, sound 1001 to
// 1009) turned into new items with their defaults, copies of items of any
// type, display names, slider labels, and whether a type can be keyframed or
// is a sound effect. Numbers without a record give none or an empty text.
#pragma once

#include "llib/effects/effect_item.h"
#include "llib/gen/owning_ptr.h"

// A new item of the type with its default settings; none without a record.
LPtr<LEffectItem> LEffectCreate(int type);
// A copy made by the copy constructor of the record of the item's type; none
// for a type without a record.
LPtr<LEffectItem> LEffectCopy(const LEffectItem& item);
// The display name; "" for a number without one.
const char* LEffectGetName(int type);
// The label of the effect's single slider with its unit, or the display name;
// into 260 bytes, cut at 259.
void LGetEffectLabelTextWithUnits(int type, char* buffer);
// Whether the editors offer keyframes: 1 to 51 except 31 (green screen), and
// the sound effects amplify (1001) and pan (1009).
bool LIsEffectAnimatable(int type);
// 1000 to 1010.
bool LIsEffectSoundEffect(int type);

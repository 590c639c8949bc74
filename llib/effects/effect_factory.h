// How the catalogue makes and copies the items of one record class: its
// default constructor, and its copy constructor for an item of that class.
#pragma once

#include "llib/effects/effect_item.h"

struct LEffectFactory {
  LEffectItem* (*create)() = nullptr;
  // Null when the item is not of the record's class.
  LEffectItem* (*copy)(const LEffectItem& item) = nullptr;
};

template <class Record>
constexpr LEffectFactory LEffectRecordFactory() {
  return LEffectFactory{
    []() -> LEffectItem* { return new Record(); },
    [](const LEffectItem& item) -> LEffectItem* {
      const Record* record = dynamic_cast<const Record*>(&item);
      return record ? new Record(*record) : nullptr;
    },
  };
}

// Effect-chain texts as project files and chain files hold them, damaged at
// random: the chain reader, the writer on what it read, copies and the clip
// edits on the loaded effects, and the same text read as the data of one
// effect of a type chosen by the first byte. Nothing may crash or leak.
#include <cstdint>
#include <cstring>
#include <string>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_chain.h"
#include "llib/effects/effect_item.h"

namespace {

// The edits a clip applies to its effects: split, re-time, clear, ask.
void EditItem(LEffectItem& item) {
  (void)item.IsEnabled();
  (void)item.IsAnimated();
  item.SplitAnimationAtPosition(0.25, false);
  item.OffsetAnimationPositions(-0.25);
  item.MultiplyAnimationPositions(4.0 / 3);
  LStringLongTemplate<char> text;
  item.SaveToString(text);
  item.ClearAnimation();
  item.LoadFromString(text.GetString());
}

void ChainText(const char* text) {
  LEffectChain chain;
  bool unsupported = false;
  LEffectChainLoadReport report;
  chain.LoadFromString(text, &unsupported, &report);
  LStringLongTemplate<char> saved;
  chain.SaveToString(saved, false, true);
  LStringLongTemplate<char> enabled;
  chain.SaveToString(enabled, true, false);

  LEffectChain again;
  again.LoadFromString(saved.GetString());
  LEffectChain copy(again);
  (void)(copy == chain);
  for (LEffectItem& item : copy.effects) EditItem(item);
  (void)copy.GetSize(true);
  (void)copy.IsAnimated();
  for (int position : {0, 1000, -1000, 2147483647}) {
    (void)copy.MapPosition(position, 5000, false);
    (void)copy.UnmapPosition(position, 5000, false);
    (void)copy.MapPosition(position, 5000, true);
  }
  for (const LSoundClipFadePoint& point : copy.fadePoints) (void)point.GetDB();
  (void)copy.RemoveEffectItemAtIndex(0);
}

// Types 0 to 50 and the sound effects around 1000 to 1010.
void ItemText(uint8_t selector, const char* text) {
  int type = selector < 200 ? selector % 52 : 1000 + selector % 11;
  LPtr<LEffectItem> item = LEffectCreate(type);
  if (!item) return;
  item->LoadFromString(text);
  EditItem(*item);
  LPtr<LEffectItem> copy = LEffectCopy(*item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(strnlen(text.c_str(), size));
  ChainText(text.c_str());
  if (size > 0) ItemText(data[0], text.c_str() + (text.empty() ? 0 : 1));
  return 0;
}

// Transition lines of project files and transition settings texts, damaged
// at random: the record reader (any file version), the writer on what it
// read, copies, render states, dialogs that confirm, and every settings
// record reading the same text. Nothing may crash or leak, and a record
// written and read back must write the same line again.
#include <cstdint>
#include <cstring>
#include <string>

#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_dialogs.h"
#include "llib/effects/transition_record.h"
#include "llib/effects/transition_settings.h"

namespace {

// Clip 1 exists (with a range from the text), the others do not.
class OneClip final : public QMTransitionClipStates {
public:
  explicit OneClip(int length) : length_(length) {}
  bool GetClipRange(uint32_t handle, int& in, int& out, int& maxDuration) const override {
    if (handle != 1) return false;
    in = length_ / 4;
    out = length_;
    maxDuration = length_;
    return true;
  }
  void GetClipState(uint32_t, QMClipState& state, int start, int end) const override {
    state.text = "type=3";
    state.in = start;
    state.out = end;
  }

private:
  int length_;
};

// Confirms every dialog with what it was shown.
class Confirming final : public LVideoTransitionPropertiesDialogs {
public:
  bool BaseOpen(LWindow*, int&, int) override { return true; }
  bool BlindsOpen(LWindow*, bool&, uint32_t&, int&, int) override { return true; }
  bool DoorsOpen(LWindow*, bool&, bool&, bool&, int&, int) override { return true; }
  bool CubeSpinOpen(LWindow*, float&, int&, bool&, int&, int) override { return true; }
  bool TileFlipOpen(LWindow*, uint32_t&, uint32_t&, uint32_t&, bool&, bool&, int&, int) override { return true; }
  bool ZoomOpen(LWindow*, LVideoTransitionZoomProperties&, int&, int) override { return true; }
  bool SlideOpen(LWindow*, LVideoTransitionSlideProperties&, int&, int, int) override { return true; }
  bool BounceOpen(LWindow*, LVideoTransitionSlideProperties&, int&, int&, int, int) override { return true; }
};

template <class Settings>
void Settle(const char* text) {
  char buffer[260];
  Settings(text).GetCustomData(buffer);
  Settings(buffer).GetCustomData(buffer);
}

void Line(const char* text, int version) {
  QMTransitionRecord record = QMTransitionReadRecord(text, version);
  if (!record.transition) return;
  QMTransitionBase& transition = *record.transition;
  LStringLongTemplate<char> line;
  QMTransitionWriteRecord(line, transition, record.htrack);
  QMTransitionRecord again = QMTransitionReadRecord(line.GetString(), kTransitionZoomSettingsVersion);
  LStringLongTemplate<char> second;
  if (!again.transition) __builtin_trap();
  QMTransitionWriteRecord(second, *again.transition, again.htrack);
  if (!second.Equals(line)) __builtin_trap();

  LPtr<QMTransitionBase> copy = QMTransitionCopy(transition);
  if (!copy || copy->handle != transition.handle) __builtin_trap();
  QMClipState state;
  transition.GetState(state, OneClip(transition.durationa));
  (void)LVideoTransitionGetName(transition.GetType());
  copy->OpenPropertiesDialog(nullptr, transition.durationb);
}

void SettingsText(const char* text) {
  Settle<LVideoTransitionSlideProperties>(text);
  Settle<LVideoTransitionZoomProperties>(text);
  Settle<LVideoTransitionBounceSettings>(text);
  Settle<LVideoTransitionCubeSpinSettings>(text);
  Settle<LVideoTransitionDoorsSettings>(text);
  Settle<LVideoTransitionBlindsSettings>(text);
  Settle<LVideoTransitionTileFlipSettings>(text);
  char converted[260];
  LVideoTransitionConvertOldZoomSettings(text, converted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Confirming confirming;
  LVideoTransitionSetPropertiesDialogs(&confirming);
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(strnlen(text.c_str(), size));
  int version = size > 0 ? data[0] % 12 : 10;
  Line(text.c_str(), version);
  SettingsText(text.c_str());
  return 0;
}

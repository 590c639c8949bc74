/*
 * Maps a tab id and a bar number to a settings section and key, and keeps the bar's place there as
 * a whole percentage. SectionOf and KeyOf pick where a value is stored, Row and Column pick its
 * default and limits, and ids outside the known ones fall into a last case, so table lookups stay
 * in bounds. Reading goes through GetRatio, which first makes sure that the keys exist.
 */
#include "ui/move_bar_ratio.h"

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

// Shared by all bars. It turns true only after a restore; until then each GetRatio repeats the
// full key check.
bool restored = false;

const char* SectionOf(int tabId) {
  switch (tabId) {
    case 11: return "MainWindow_ClipsTab";
    case 12: return "MainWindow_SequenceTab";
    case 13: return "MainWindow_AudioTab";
    case 16: return "MainWindow_CustomTab";
    default: return "MainWindow_HomeTab";
  }
}

const char* KeyOf(int bar) {
  switch (bar) {
    case 1: return "LeftMoveBar";
    case 2: return "RightMoveBar";
    case 3: return "TopMoveBar";
    default: return "BottomMoveBar";
  }
}

// Rows: Clips, Sequence, Audio, any other tab; columns: bars 1 to 4.
int Row(int tabId) { return tabId == 11 ? 0 : tabId == 12 ? 1 : tabId == 13 ? 2 : 3; }
int Column(int bar) { return bar >= 1 && bar <= 4 ? bar - 1 : 3; }

constexpr int kDefaults[4][4] = {{50, 100, 45, 50}, {33, 66, 45, 80}, {33, 66, 45, 30}, {33, 66, 45, 50}};
constexpr int kMinimum[4][4] = {{15, 100, 25, 30}, {15, 25, 25, 30}, {15, 25, 25, 30}, {15, 25, 35, 30}};
constexpr int kMaximum[4][4] = {{50, 75, 60, 80}, {90, 100, 60, 80}, {50, 75, 60, 80}, {50, 75, 60, 80}};

}  // namespace

int QMMoveBarRatio::GetDefaultPercent(int tabId, int bar) { return kDefaults[Row(tabId)][Column(bar)]; }
int QMMoveBarRatio::GetMinPercent(int tabId, int bar) { return kMinimum[Row(tabId)][Column(bar)]; }
int QMMoveBarRatio::GetMaxPercent(int tabId, int bar) { return kMaximum[Row(tabId)][Column(bar)]; }

bool QMMoveBarRatio::TestInit() {
  // Seven tab ids but five sections: 10, 14 and 15 all map to Home, so the 28 lookups touch 20
  // different keys.
  for (int tab = 10; tab <= 16; ++tab)
    for (int bar = 1; bar <= 4; ++bar)
      if (!LUserSettingTestExists(SectionOf(tab), KeyOf(bar))) return false;
  return true;
}

void QMMoveBarRatio::RestoreDefaults() {
  // Groups the writes below, which overwrite values already stored as well as filling in missing
  // ones.
  LSettingsWriteBatch batch;
  for (int tab = 10; tab <= 16; ++tab)
    for (int bar = 1; bar <= 4; ++bar) LUserSettingSet<int>(SectionOf(tab), KeyOf(bar), GetDefaultPercent(tab, bar));
}

void QMMoveBarRatio::ForgetRestore() { restored = false; }

double QMMoveBarRatio::GetRatio(int tabId) const {
  if (!restored && !TestInit()) {
    RestoreDefaults();
    restored = true;
  }
  return LUserSettingGetInt(SectionOf(tabId), KeyOf(bar_), GetDefaultPercent(tabId, bar_), 0, 100) / 100.0;
}

void QMMoveBarRatio::SetRatio(int tabId, double fraction) {
  // The cast cuts the fraction off: 0.279 gives 27.9, is stored as 27 and reads back as 0.27.
  LUserSettingSet<int>(SectionOf(tabId), KeyOf(bar_), static_cast<int>(100 * fraction));
}

// QMMoveBarRatio: where each divider bar of the main window sits, as a whole percentage of
// the window's extent kept per toolbar tab in the settings, and the range each bar may take.
// Bars: 1 left, 2 right, 3 top (main window), 4 bottom (the sequence views' own divider).
#pragma once

#include <cstdint>

class QMMoveBarRatio {
public:
  explicit QMMoveBarRatio(uint8_t bar) : bar_(bar) {}

  // Fraction 0 to 1; a missing key restores every default first (once a run).
  double GetRatio(int tabId) const;
  void SetRatio(int tabId, double fraction);
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }

  static int GetMinPercent(int tabId, int bar);
  static int GetMaxPercent(int tabId, int bar);
  static int GetDefaultPercent(int tabId, int bar);
  static void RestoreDefaults();
  // True when all 28 keys exist.
  static bool TestInit();
  // Tests: the next GetRatio checks the keys again.
  static void ForgetRestore();

private:
  bool enabled_ = true;
  uint8_t bar_;
};

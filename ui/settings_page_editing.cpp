/*
 * Edits the transition duration in seconds while the setting holds whole milliseconds. InitDialog
 * divides by 1000, and Validate and Store both go through Milliseconds, so the value checked is
 * the value saved.
 */
#include "ui/settings_page_editing.h"

#include <cmath>

#include "llib/sys/user_setting_values.h"

namespace {

void Layout(LDialog& page, int x, int y, bool standardButtons) {
  (void)standardButtons;
  page.AddStatic(QMSettingsPageEditing::kDurationLabel, "Default transition duration (seconds):", x + 16, y + 14, 300);
  page.AddInputUpDown(QMSettingsPageEditing::kDuration, x + 320, y + 12, 100);
}

const LDialog::OpenGenData kLayout{738, 46, "Editing", false, Layout};

}  // namespace

int QMSecondsToMilliseconds(double seconds) {
  // NaN and infinity also become 0, which Validate refuses.
  if (!std::isfinite(seconds) || seconds <= 0)
    return 0;
  const double ms = seconds * 1000.0 + 0.5;
  // Converting a double beyond the int range is undefined, hence the clamp first. 0.0004 s gives
  // 0.4 + 0.5 = 0.9, cut to 0.
  return ms >= 2147483647.0 ? 2147483647 : int(ms);
}

const LDialog::OpenGenData& QMSettingsPageEditing::Layout() const { return kLayout; }

void QMSettingsPageEditing::InitDialog() {
  duration_.decimals = 3;
  duration_.minimum = 0;
  duration_.Init(*this, kDuration);
  duration_.SetValue(*this, LUserSettingGet<int>("Settings", "TransitionDuration", 1000) / 1000.0);
}

int QMSettingsPageEditing::Milliseconds() const { return QMSecondsToMilliseconds(duration_.GetValue(*this)); }

bool QMSettingsPageEditing::Validate() {
  if (Milliseconds() > 0)
    return true;
  PopupControlDataInvalid(kDuration, "This duration has to be greater than 0.");
  return false;
}

void QMSettingsPageEditing::Store() { LUserSettingSet<int>("Settings", "TransitionDuration", Milliseconds()); }

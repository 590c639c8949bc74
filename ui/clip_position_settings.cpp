/*
 * Each call goes straight to the user settings and no copy is kept here, so getters and setters
 * agree only through the shared key names.
 */
#include "ui/clip_position_settings.h"

#include "llib/sys/user_setting_values.h"

namespace {

// Changing any of these strings makes choices already stored read as the defaults.
constexpr char kSection[] = "Settings";
constexpr char kPosition[] = "AddClipPosition";
constexpr char kDoNotAsk[] = "DoNotAskClipPosition";

}  // namespace

int QMClipPositionDlg::GetAddClipPosition() { return LUserSettingGet<int>(kSection, kPosition, 2); }

void QMClipPositionDlg::SetAddClipPosition(int position) {
  LUserSettingSet<int>(kSection, kPosition, position);
}

bool QMClipPositionDlg::IsDoNotAskChecked() {
  return LUserSettingGet<bool>(kSection, kDoNotAsk, false);
}

void QMClipPositionDlg::SetDoNotAsk(bool ask) { LUserSettingSet<bool>(kSection, kDoNotAsk, !ask); }

/*
 * Maps five check boxes to stored switches through one table. InitDialog and Store walk the same
 * rows, so a box is read from and written to the same key.
 */
#include "ui/settings_page_export.h"

#include "llib/sys/user_setting_values.h"

namespace {

struct Switch {
  int id;
  const char* section;
  const char* key;
  // Used while the key is absent. Store writes every row, so after the first OK this value no
  // longer matters for the user.
  bool fallback;
};
// A new switch needs a row here and a check box with the same id in Layout; no other code in the
// page changes. Burning options live in a different section from the rest, hence the section per
// row.
constexpr Switch kSwitches[] = {
    {QMSettingsPageExport::kEraseDisc, "CDRecorder", "EraseCDRW", true},
    {QMSettingsPageExport::kVerify, "CDRecorder", "VerifyBurn", true},
    {QMSettingsPageExport::kEject, "CDRecorder", "CDLoadEject", true},
    {QMSettingsPageExport::kFadeOut, "Settings", "FadeOutAudioExport", true},
    {QMSettingsPageExport::kLossless, "Settings", "LosslessExport", false},
};

void Layout(LDialog& page, int x, int y, bool standardButtons) {
  (void)standardButtons;
  page.AddGroup(QMSettingsPageExport::kBurningGroup, "Burning", x + 16, y + 8, 706, 104);
  page.AddCheckBox(QMSettingsPageExport::kEraseDisc,
                   "When the selected disc already has data, erase and replace it with my video", x + 32, y + 34, 670,
                   20);
  page.AddCheckBox(QMSettingsPageExport::kVerify, "Verify data after burning", x + 32, y + 58, 670, 20);
  page.AddCheckBox(QMSettingsPageExport::kEject, "Eject disc when burning finished", x + 32, y + 82, 670, 20);
  page.AddGroup(QMSettingsPageExport::kOtherGroup, "Other", x + 16, y + 124, 706, 86);
  page.AddCheckBox(QMSettingsPageExport::kFadeOut, "Fade out audio for 500ms at the end of sequences", x + 32, y + 150,
                   670, 20);
  page.AddCheckBox(QMSettingsPageExport::kLossless, "Enable lossless video exporting (experimental)", x + 32, y + 174,
                   670, 20);
}

// Layout names the free function above, since the member of that name is out of scope here.
const LDialog::OpenGenData kLayout{738, 224, "Export", false, Layout};

}  // namespace

const LDialog::OpenGenData& QMSettingsPageExport::Layout() const { return kLayout; }

void QMSettingsPageExport::InitDialog() {
  for (const Switch& s : kSwitches)
    SetCheck(s.id, LUserSettingGet<bool>(s.section, s.key, s.fallback));
}

void QMSettingsPageExport::Store() {
  for (const Switch& s : kSwitches)
    LUserSettingSet<bool>(s.section, s.key, GetCheck(s.id));
}

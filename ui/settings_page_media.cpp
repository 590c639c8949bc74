/*
 * Loads, checks and saves how new media is brought in: clip position, still duration, stereo
 * format, audio and removable media. The lists use two schemes: some store the position of the
 * selected item, while the stereo list stores a number attached to it. Command reacts while the
 * page is open but writes no setting itself. Validate may create the copy folder, and Store then
 * saves its path.
 */
#include "ui/settings_page_media.h"

#include <string>

#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/window_codes.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/sandbox_bookmarks.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "ui/clip_position_settings.h"
#include "ui/settings_page_editing.h"

namespace {

constexpr const char* kSection = "Settings";

void Layout(LDialog& page, int x, int y, bool standardButtons) {
  (void)standardButtons;
  using P = QMSettingsPageMedia;
  page.AddStatic(P::kClipPositionLabel, "Add new clip to the following position:", x + 16, y + 14, 300);
  page.AddPullDownList(P::kClipPosition, x + 320, y + 10, 300, 26);
  page.AddStatic(P::kStillLabel, "Default still image duration (seconds):", x + 16, y + 48, 300);
  page.AddInputUpDown(P::kStill, x + 320, y + 46, 100);
  page.AddStatic(P::kStereoLabel, "Stereo (3D) input format:", x + 16, y + 82, 300);
  page.AddPullDownList(P::kStereo, x + 320, y + 78, 300, 26);
  page.AddCheckBox(P::kNormalize, "Automatically normalize audio volume", x + 16, y + 114, 500, 20);
  page.AddGroup(P::kRemovableGroup, "Removable Media", x + 16, y + 146, 706, 150);
  page.AddCheckBox(P::kAskToAdd, "Ask to add files to the project when removable media is connected to PC", x + 32,
                   y + 172, 670, 20);
  page.AddStatic(P::kActionLabel, "When media file is located on removable media:", x + 32, y + 206, 330);
  page.AddPullDownList(P::kAction, x + 366, y + 202, 300, 26);
  page.AddStatic(P::kFolderLabel, "Copy files to:", x + 32, y + 246, 110);
  page.AddInput(P::kFolder, x + 146, y + 244, 456);
  page.AddButton(P::kBrowse, "Browse...", false, x + 610, y + 242, 96, 26);
}

const LDialog::OpenGenData kLayout{738, 312, "Media", false, Layout};

// Has a side effect: a folder that is not writable as it stands, for instance because it does not
// exist, is created with its parents. It is tested again afterwards, since creation alone does not
// prove that files can be written there.
bool WritableOrMade(const std::string& folder) {
  if (folder.empty())
    return false;
  if (LFile::TestFolderWritable(folder.c_str()))
    return true;
  return LFile::CreateFolderTree(folder.c_str()) && LFile::TestFolderWritable(folder.c_str());
}

}  // namespace

const LDialog::OpenGenData& QMSettingsPageMedia::Layout() const { return kLayout; }

// Data that no item carries selects the first item, so an unknown stored stereo format opens as
// "Ask me".
void QMSettingsPageMedia::PDLSelectItemByData(int id, intptr_t data) {
  const int index = PDLFindItemData(id, data);
  PDLSetCurSel(id, index >= 0 ? index : 0);
}

void QMSettingsPageMedia::InitDialog() {
  PDLInit(kClipPosition);
  // The order is fixed by the arithmetic here and in Store: "Ask me" comes first, and every other
  // item stands one place after its stored position.
  for (const char* item : {"Ask me", "Place on Sequence at Start", "Place on Sequence at Cursor",
                           "Place on Sequence at End", "Place at Cursor on New Track"})
    PDLAddString(kClipPosition, item);
  const int position = QMClipPositionDlg::GetAddClipPosition();
  // Stored position 2 selects index 3, "Place on Sequence at End". A position outside 0 to 3 shows
  // "Ask me".
  PDLSetCurSel(kClipPosition,
               QMClipPositionDlg::IsDoNotAskChecked() && position >= 0 && position <= 3 ? position + 1 : 0);

  still_.decimals = 3;
  still_.minimum = 0;
  still_.Init(*this, kStill);
  // The setting is in milliseconds and the box in seconds, so 1500 shows as 1.5.
  still_.SetValue(*this, QMGetStillFrameDuration() / 1000.0);
  QMSetControlTip(*this, kStillText, "The default duration of a still image when added to the sequence (seconds).");

  PDLInit(kStereo);
  // The numbers are what gets stored and do not follow the display order, so rows can be moved
  // freely but their numbers must stay.
  const struct {
    const char* text;
    int data;
  } stereo[] = {{"Ask me", 0},
                {"Side by Side, Left Image First", 3},
                {"Side by Side, Right Image First", 2},
                {"Over / Under, Left Image Top", 5},
                {"Over / Under, Right Image Top", 4},
                {"Anaglyph Image, Red-Cyan", 7},
                {"Anaglyph Image, Cyan-Red", 6}};
  for (const auto& item : stereo)
    PDLAddString(kStereo, item.text, item.data);
  PDLSelectItemByData(kStereo, LUserSettingGet<int>(kSection, "StereoFormatInput", 0));

  SetCheck(kNormalize, LUserSettingGet<bool>(kSection, "AudioNormalize", false));
  SetCheck(kAskToAdd, LUserSettingGet<bool>(kSection, "RemovableMediaAskToAddFiles", true));
  PDLInit(kAction);
  for (const char* item : {"Ask me", "Copy to the folder below", "Open file directly (not recommended)"})
    PDLAddString(kAction, item);
  // The list position is the stored value, so these three items must keep their order. An absent
  // or out-of-range value selects copying.
  const int action = LUserSettingGet<int>(kSection, "RemovableMediaAction", 1);
  PDLSetCurSel(kAction, action >= 0 && action <= 2 ? action : 1);
  // The control's own id serves as the command, which brings a new choice to EnableControls
  // through Command.
  HandleControlEvent(kLNotifyPullDownChosen, kAction, kAction);

  LFilePathBuffer folder;
  if (QMGetMacAppStoreOutputFolder(folder, kSection, "RemovableFilesDestination", "Video", true))
    SetText(kFolder, folder);
}

void QMSettingsPageMedia::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kBrowse: {
      LFilePathBuffer folder;
      // The buffer goes in with the current text and comes back with the chosen folder; the box is
      // rewritten only when the call succeeds.
      GetText(kFolder, folder, sizeof folder);
      if (LFileBrowse::BrowseFolder(this, folder, "Select a folder to store files copied from removable device:",
                                    nullptr))
        SetText(kFolder, folder);
      return;
    }
    case kNormalize:
      // Compared with the saved value, which stays unchanged until Store, so switching the box
      // back to where it started shows no message.
      if (GetCheck(kNormalize) != LUserSettingGet<bool>(kSection, "AudioNormalize", false))
        LAlert::DisplayOkInfo(GetWindowRef(), "This setting requires an application restart to take effect.",
                              "Qumara Restart Required");
      return;
    case kAction: EnableControls(); return;
    default: return;
  }
}

// The folder box and its button are greyed out together when files are to be opened directly, as
// nothing is copied then.
void QMSettingsPageMedia::EnableControls() {
  const bool copies = PDLGetCurSel(kAction) != kOpenDirectly;
  EnableControl(kFolder, copies);
  EnableControl(kBrowse, copies);
}

bool QMSettingsPageMedia::Validate() {
  // Tests the rounded milliseconds and not the typed number: 0.0004 is above zero but rounds to 0
  // and is refused, so Store cannot save a zero duration.
  if (QMSecondsToMilliseconds(still_.GetValue(*this)) == 0) {
    PopupControlDataInvalid(kStill, "This duration has to be greater than 0.");
    return false;
  }
  LStringLongTemplate<char> folder;
  GetText(kFolder, folder);
  if (!WritableOrMade(folder.GetString())) {
    PopupControlDataInvalid(kFolder, "Could not write to specified folder. Please select different folder.");
    return false;
  }
  return true;
}

void QMSettingsPageMedia::Store() {
  const int position = PDLGetCurSel(kClipPosition);
  QMClipPositionDlg::SetDoNotAsk(position <= 0);
  // Reverses the shift made in InitDialog: index 3 is saved as position 2. "Ask me" has no
  // position, so none is written for it.
  if (position > 0)
    QMClipPositionDlg::SetAddClipPosition(position - 1);
  LUserSettingSet<int>(kSection, "StillFrameDuration", QMSecondsToMilliseconds(still_.GetValue(*this)));
  // Saves the attached number and not the list position: "Over / Under, Left Image Top" is at
  // index 3 but stores 5.
  LUserSettingSet<int>(kSection, "StereoFormatInput", int(PDLGetItemData(kStereo, PDLGetCurSel(kStereo))));
  LUserSettingSet<bool>(kSection, "AudioNormalize", GetCheck(kNormalize));
  LUserSettingSet<bool>(kSection, "RemovableMediaAskToAddFiles", GetCheck(kAskToAdd));
  LUserSettingSet<int>(kSection, "RemovableMediaAction", PDLGetCurSel(kAction));
  LStringLongTemplate<char> folder;
  GetText(kFolder, folder);
  LUserSettingSetString(kSection, "RemovableFilesDestination", folder.GetString());
  // Uses the same key name as the setting written just above; rename both together.
  LSandboxBookmarkManager::AddFilePathToSettings(folder.GetString(), false, "RemovableFilesDestination");
}

/*
 * Lists the audio tracks of the disc in a chosen drive and rips the selected ones into cut lists.
 * A choice of drive, Change CD and the opening of the dialog all lead to CDDriveChanged, which
 * reads the disc into info_ and shows it. OK reads the disc again, compares it with info_ and then
 * rips track by track. Rows of the list and entries of info_.tracks share one index, which is how
 * a selection is turned back into tracks.
 */
#include "ui/cd_ripper_dialog.h"

#include <cstdio>

#include "llib/gui/alert.h"
#include "llib/gui/list_view.h"
#include "llib/gui/process_dialog.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 360;
constexpr int kDriveLabelId = 101;
constexpr int kLineId = 106;
// Shared by the pull-down list and by InitDialog, which posts it to have the first drive read.
constexpr int kCmDriveChosen = 107;

// The entry with a null title ends the table, as LVInit is given no count.
const LVColDynamicGlobal kColumns[] = {{"Track", 20, 0, true}, {"Length", 10, 4, false}, {nullptr, 0, 0, false}};

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kDriveLabelId, "CD drive:", x + 16, y + 18, 80);
  dialog.AddPullDownList(LCDRipperDlg::kDriveId, x + 100, y + 14, 300, 24);
  dialog.AddButton(LCDRipperDlg::kChangeId, "Change CD", false, x + 414, y + 14, 110, 24);
  dialog.AddList(LCDRipperDlg::kTracksId, x + 16, y + 50, kWidth - 32, 222, LListFlags{});
  dialog.AddStatic(LCDRipperDlg::kStatusId, "", x + 16, y + 280, kWidth - 32);
  dialog.AddHLine(kLineId, x + 16, y + kHeight - 48, kWidth - 32);
  if (standardButtons) {
    dialog.AddHelpButton();
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

// Rounds to the nearest second by adding half a second's sectors before dividing. At 75 sectors a
// second, 112 sectors give (112 + 37) / 75 = 1, shown as 0:01, and 113 give 150 / 75 = 2, shown as
// 0:02.
std::string Length(uint32_t sectors) {
  const uint32_t seconds = (sectors + platform::disc::kCdSectorsPerSecond / 2) / platform::disc::kCdSectorsPerSecond;
  char text[32];
  snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
  return text;
}

void Tell(WindowRef parent, const char* message) { LAlert::DisplayOkWarning(parent, message, "Add Audio From CD"); }

}  // namespace

bool LCDRipperDlg::Open(WindowRef parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Add Audio From CD", false, Layout});
}

void LCDRipperDlg::InitDialog() {
  LVInit(kTracksId, kColumns, nullptr);
  for (const LCDDrive& drive : drives_) PDLAddString(kDriveId, drive.name.c_str());
  if (!drives_.empty()) PDLSetCurSel(kDriveId, 0);
  HandleControlEvent(kLNotifyPullDownChosen, kDriveId, kCmDriveChosen);
  // Stays off until ShowTracks has tracks to offer.
  EnableControl(kLCommandOk, false);
  // Read once the dialog shows, so that the progress window comes up over it.
  PostCommand(kCmDriveChosen);
}

void LCDRipperDlg::DestroyDialog() { LVDestroy(kTracksId); }

void LCDRipperDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kChangeId || command == kCmDriveChosen) CDDriveChanged();
}

// Returns the chosen drive's transport, opening it when the choice has changed or when there is
// none from the last attempt. Otherwise the open one is used again. The pointer belongs to
// transport_, so it must not be kept across a change of drive. Null means no drive, no valid
// choice or a failed opening.
platform::disc::ScsiTransport* LCDRipperDlg::Drive() {
  const int chosen = drives_.empty() ? -1 : PDLGetCurSel(kDriveId);
  if (chosen < 0 || chosen >= int(drives_.size())) return nullptr;
  if (chosen != opened_ || transport_ == nullptr) {
    transport_ = drives_[size_t(chosen)].open ? drives_[size_t(chosen)].open() : nullptr;
    opened_ = chosen;
  }
  return transport_.get();
}

void LCDRipperDlg::CDDriveChanged() {
  // Starts from an empty result, so the tracks of the previous disc disappear even when the new
  // drive cannot be read.
  info_ = LCDDBInfo{Drive()};
  if (info_.drive != nullptr)
    ProcessRunAsDialog(GetWindowRef(), "Loading Track(s)", info_);
  else
    info_.message = kLCDDriveEmpty;
  ShowTracks();
}

void LCDRipperDlg::ShowTracks() {
  LVClear(kTracksId);
  for (const LCDTrackInfo& track : info_.tracks)
    LVAddRow(kTracksId, track.title.c_str(), Length(track.track.sectors).c_str(), nullptr);
  SetStaticText(kStatusId, info_.message.c_str());
  EnableControl(kLCommandOk, !info_.tracks.empty());
  EnableControl(kChangeId, !drives_.empty());
}

// Both refusals come before tracks_ and names_ are cleared, so a warning leaves earlier results as
// they were.
bool LCDRipperDlg::CmOk() {
  platform::disc::ScsiTransport* drive = Drive();
  // The disc may have been changed since its tracks were listed.
  LCDDBInfo now{drive};
  LProcessInterfaceVoid quick;  // two short commands
  Process(quick, now);
  if (now.toc.tracks.empty() && now.message == kLCDDriveEmpty) {
    Tell(GetWindowRef(), kLCDDriveEmpty);
    return false;
  }
  // The selection refers to the tracks as listed, so with another table of contents the same rows
  // could mean other tracks.
  if (!(now.toc == info_.toc)) {
    Tell(GetWindowRef(), kLCDDifferentCD);
    return false;
  }
  std::vector<int> chosen;
  // No selection means the whole disc: with five tracks and nothing selected, chosen becomes 0 to
  // 4.
  for (LVSelectedIterator at(*this, kTracksId); at.IsValid(); at.Next()) chosen.push_back(at.GetIndex());
  if (chosen.empty())
    for (int i = 0; i < int(info_.tracks.size()); ++i) chosen.push_back(i);
  tracks_.clear();
  names_.clear();
  for (int index : chosen) {
    const LCDTrackInfo& track = info_.tracks[size_t(index)];
    LCutListAudio list;
    // Fits in an unsigned char, as track numbers on a CD go no higher than 99.
    list.trackNumberPlusOne = static_cast<unsigned char>(track.track.number);
    LCDROMRipTrack rip{drive, track, list.OpenSink(platform::disc::kCdAudioRate, platform::disc::kCdAudioChannels,
                                                   track.title.c_str())};
    const LProcessResult result = ProcessRunAsDialog(GetWindowRef(), "Loading Clip", rip);
    // The cut list takes its segment when the sink goes.
    const bool finished = result == kLProcessCompleted && rip.sink.Finish();
    // Done on all outcomes, and before GetEndSample is asked below, because the list has no
    // segment until the sink is closed.
    rip.sink.Close();
    // Stopping gives up the whole import, not just this track: stopped during the third track, the
    // two already ripped are dropped as well and the caller gets empty lists.
    if (result == kLProcessStopped) {
      tracks_.clear();
      names_.clear();
      return true;
    }
    // A track that could not be read whole was announced by the rip and is left out.
    if (!finished || list.GetEndSample() == 0) continue;
    // Added together with the name, so that tracks_ and names_ stay the same length and match by
    // index even when a track is skipped.
    tracks_.push_back(list);
    names_.push_back(track.title);
  }
  return true;
}

void LCDRipperDlg::CmHelp() { DisplayHelpPage("content_cdaudio"); }

// The ripped tracks and their titles come back through tracks and names. After a stopped rip these
// are empty, so callers should look at the lists and not just at the result.
bool OpenCDRipperDialog(WindowRef parent, std::vector<LCutListAudio>& tracks, std::vector<std::string>& names,
                        std::vector<LCDDrive> drives) {
  LCDRipperDlg dialog(std::move(drives), tracks, names);
  return dialog.Open(parent);
}

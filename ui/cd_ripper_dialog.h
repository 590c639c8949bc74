// The audio CD dialog: the drive, the disc's audio tracks (read under "Loading Track(s)"
// when the dialog opens, the drive changes or Change CD is pressed) and OK, which rips the
// selected tracks, or all when none is selected, each under "Loading Clip" into cut-list
// audio. The caller makes files of them; this dialog writes none of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "llib/capture/cd_ripping.h"
#include "llib/gui/dialog.h"
#include "llib/media/cut_list_audio.h"

class LCDRipperDlg : public LDialog {
public:
  static constexpr int kDriveId = 102;
  static constexpr int kChangeId = 103;
  static constexpr int kTracksId = 104;
  static constexpr int kStatusId = 105;

  // The cut lists need the audio cut tank with a working folder.
  LCDRipperDlg(std::vector<LCDDrive> drives, std::vector<LCutListAudio>& tracks, std::vector<std::string>& names)
      : drives_(std::move(drives)), tracks_(tracks), names_(names) {}

  bool Open(WindowRef parent);
  void InitDialog() override;
  void DestroyDialog() override;
  bool CmOk() override;
  bool CmCancel() override { return true; }
  void CmHelp() override;
  void Command(int command, int notification) override;
  // Reads the tracks of the chosen drive's disc into the list.
  void CDDriveChanged();

private:
  // The chosen drive, opened on first use; null when it cannot be.
  platform::disc::ScsiTransport* Drive();
  void ShowTracks();

  std::vector<LCDDrive> drives_;
  int opened_ = -1;
  std::unique_ptr<platform::disc::ScsiTransport> transport_;
  LCDDBInfo info_;
  std::vector<LCutListAudio>& tracks_;
  std::vector<std::string>& names_;
};

// True when closed with OK; tracks and names (one per track) then hold what was ripped,
// and both are empty when a rip was stopped.
bool OpenCDRipperDialog(WindowRef parent, std::vector<LCutListAudio>& tracks, std::vector<std::string>& names,
                        std::vector<LCDDrive> drives = LCDListDrives());

// Snapshots of the previews and screenshots of a display: the picture is saved under the
// first free numbered name of the snapshots folder and comes into the bins as an image
// clip.
#include <errno.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "engine/source_snapshot.h"
#include "llib/gui/screen.h"
#include "llib/media/save_snapshot.h"
#include "llib/media/screen_capture.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "project/add_files_log.h"
#include "project/project.h"
#include "project/sequence.h"
#include "ui/clip_bins_panel.h"
#include "ui/format_dialogs.h"

namespace {

// CmScreenshot arms this timer. The delay must agree with the 5 seconds named in its question.
constexpr int kScreenshotTimer = 2507;
constexpr unsigned kScreenshotDelayMs = 5000;
// Each menu's sizes are numbered in a row from here, in the order of garSnapshotResolutions: 1253
// is the clip's row 2, 1260 the sequence's row 2.
constexpr int kFirstClipSizeCommand = 1251, kFirstSequenceSizeCommand = 1258;

// The stored folder as the user chose it, made when missing: an unwritable one is said so
// and not swapped for another behind the user's back.
bool GetSnapshotsFolder(LFilePathBuffer& folder) {
  // An empty path counts as failure, since names built on it would land in the root folder.
  if (!QMGetMacAppStoreOutputFolder(folder, "Settings", "SnapshotsFolder", "Pictures", false) || folder[0] == 0)
    return false;
  // The result is not looked at, so true means that a folder is known, not that it can be written:
  // CmSnapshot tests that next, and CmScreenshotGo learns it from the save.
  if (!LFile::IsFolder(folder)) LFile::CreateFolderTree(folder);
  return true;
}

// Folder "/p", stem "Snapshot" and number 3 give "/p/Snapshot - 3.png".
void NumberedName(LFilePathBuffer& path, const char* folder, const char* stem, int number) {
  snprintf(path, sizeof(LFilePathBuffer), "%s/%s - %d.png", folder, stem, number);
}

// The answer holds only for the moment of asking. If the folder itself is missing, lstat fails on
// the first name and the answer is 1.
int FirstFreeNumber(const char* folder, const char* stem) {
  LFilePathBuffer path;
  for (int n = 1; n < INT_MAX; ++n) {
    NumberedName(path, folder, stem, n);
    struct stat st;
    // lstat: a dangling link still holds its name.
    if (lstat(path, &st) != 0) return n;
  }
  return INT_MAX;
}

}  // namespace

// On success path is the name really taken. It is filled before anything can fail, so that a
// caller's error message can name the file that was meant.
bool MainDialog::SaveNumberedPicture(const LImageBuffer& image, const char* folder, const char* stem,
                                     LFilePathBuffer& path) {
  NumberedName(path, folder, stem, FirstFreeNumber(folder, stem));
  // The picture is written whole under a hidden name of its own first, so that a failed or
  // stopped save leaves nothing behind and no name is taken before the file is complete.
  std::string temporary = std::string(folder) + "/." + stem + "-XXXXXX.png";
  // The 4 is the length of ".png", which stays behind the six replaced letters. The call creates
  // the file and writes its name into the string, so two savers never share a temporary.
  const int fd = mkstemps(temporary.data(), 4);
  if (fd < 0) return false;
  // Only the reserved name is needed, as the PNG writer opens the file by path.
  close(fd);
  if (!LSaveSnapshotAsPNG(temporary.c_str(), image)) {
    unlink(temporary.c_str());
    return false;
  }
  // Each name from 1 up is claimed by a rename that never replaces, so that a file made
  // there at any moment, by the user or a second snapshot, only moves this one on.
  for (int n = 1; n < INT_MAX; ++n) {
    NumberedName(path, folder, stem, n);
    // With 1 and 3 taken, the rename to 1 is refused and the one to 2 succeeds.
    if (LFile::RenameFile(temporary.c_str(), path)) return true;
    struct stat st;
    // errno is read before lstat can change it. A taken name moves on to the next number; if
    // nothing holds the name, the rename failed for another reason and higher numbers would not
    // help.
    if (errno != EEXIST && lstat(path, &st) != 0) break;
  }
  unlink(temporary.c_str());
  return false;
}

// The image is filled only when the render completed. CmSnapshot relies on this: it leaves
// silently on stopped and reports every other result through the image being invalid.
LProcessResult MainDialog::RenderSnapshot(const char* caption, uint32_t clip, int position, LImageBuffer& image) {
  auto* engine = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  // The user has been told here, so the answer is stopped and the caller adds no second message.
  if (engine == nullptr) {
    ReportNotAvailable(caption);
    return kLProcessStopped;
  }
  // The render reads a copy: the project may change while the progress window runs.
  QMProject copy;
  copy.CopyFrom(*data_.GetProject());
  QMProcessSourceSnapshot snapshot(copy, engine->GetEngine(), clip);
  // Handle 0 means the sequence, for which the position argument is ignored.
  if (clip != 0) snapshot.position = position;
  // The job holds the snapshot by reference, so both must live until RunJob returns and the frame
  // can be taken out.
  QMMainDialogJob job{[&](LProcessInterface& process) { return Process(process, snapshot); }};
  const LProcessResult result = RunJob(caption, job);
  if (result == kLProcessCompleted) image = std::move(snapshot.frame.image);
  return result;
}

bool MainDialog::CaptureScreenshot(const LRectangle& display, LImageBuffer& image) {
  return LScreenCapture::CaptureScreenshot(iScreenshotSource == 0, display, image);
}

// Width and height go in as what the dialog shows and come back changed only on OK.
bool MainDialog::ChooseSnapshotSize(int& width, int& height) {
  LCustomResolutionDlg dialog(width, height, false);
  if (!dialog.Open(*this)) return false;
  width = dialog.GetWidth(), height = dialog.GetHeight();
  return true;
}

void MainDialog::CmScreenshot() {
  if (Ask("Your screenshot will be taken in 5 seconds. Do you want to start the timer?", "Prepare for Screenshot",
          "Start Timer", "Cancel", nullptr) == 1)
    ArmTimer(kScreenshotTimer, kScreenshotDelayMs);
}

void MainDialog::CmScreenshotGo() {
  constexpr char kTitle[] = "Capture Screenshot";
  LRectangle display;
  LImageBuffer image;
  if (LMonitorInfo::GetMonitorRect(iScreenshotSource, display)) {
    // The display's rectangle is multiplied by this window's scale to get pixels: 200 by 120 at a
    // scale of 2 needs a buffer of 400 by 240. Rounding serves fractional scales.
    const double scale = LWindow::GetBackingScaleFactor(GetWindowRef());
    const int width = int(std::lround((display.right - display.left) * scale));
    const int height = int(std::lround((display.bottom - display.top) * scale));
    if (width > 0 && height > 0) image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
  }
  // An unknown monitor or an empty rectangle leaves the image without a buffer, so this one test
  // covers them and a failed grab.
  if (!image.IsValid() || !CaptureScreenshot(display, image)) {
    DisplayError("Failed to capture screenshot.", kTitle);
    return;
  }
  LFilePathBuffer folder, path;
  if (!GetSnapshotsFolder(folder) || !SaveNumberedPicture(image, folder, "Screenshot", path)) {
    char message[sizeof(LFilePathBuffer) + 64];
    snprintf(message, sizeof message, "Could not save screenshot:\n%s\n", path);
    DisplayError(message, kTitle);
    return;
  }
  uint32_t clip = 0;
  int type = 0;
  // Unlike CmSnapshot, no undo step is prepared before the import.
  ImportOne(path, GetBinsOpenFolder(), "Import Files", clip, type);
  AfterAddClipActions(clip);
}

void MainDialog::TellFolderNotWritable(const char* folder) {
  char message[sizeof(LFilePathBuffer) + 128];
  snprintf(message, sizeof message,
           "Unable to write to folder \"%s\", please choose a different folder in Tools->Options->Disk", folder);
  DisplayError(message, "Unable to Write to Folder");
}

void MainDialog::CmSnapshot(bool clip) {
  QMProject& project = *data_.GetProject();
  // Stays 0 for a sequence snapshot, which is how RenderSnapshot tells the two apart.
  uint32_t handle = 0;
  int position = 0;
  if (clip) {
    // Without a pane, during playback or with no picture to show, the clip command ends without a
    // message.
    if (!clipPreview_.HasInstances() || clipPreview_->IsPlayback()) return;
    handle = clipPreview_->GetActiveClip();
    const QMClip* shown = project.GetClip(handle);
    if (handle == 0 || shown == nullptr || shown->GetType() == kQMClipSound) return;
    position = clipPreview_->GetPosition();
  } else {
    // A missing sequence preview is no obstacle, since the sequence comes from the project.
    if (sequencePreview_.HasInstances() && sequencePreview_->IsPlayback()) return;
    const QMSequence* sequence = project.GetSequence();
    if (sequence == nullptr || sequence->GetMaxDuration(false) <= 0) {
      DisplayNotice("You can not take a snapshot of an empty sequence.", "Sequence Is Empty");
      return;
    }
  }
  LFilePathBuffer folder;
  // Tested before the render, so that the user does not wait for a picture that cannot be stored.
  if (!GetSnapshotsFolder(folder) || !LFile::TestFolderWritable(folder)) {
    TellFolderNotWritable(folder);
    return;
  }
  LImageBuffer image;
  if (RenderSnapshot(clip ? "Processing Clip Snapshot" : "Processing Sequence Snapshot", handle, position, image) ==
      kLProcessStopped)
    return;
  if (!image.IsValid()) {
    DisplayError(clip ? "There was an error creating your snapshot. Please make sure the timeline cursor is positioned "
                        "over a video or image file and you can see it in the Clip Preview display."
                      : "There was an error creating your snapshot. Please make sure the timeline cursor is positioned "
                        "over a video or image file and you can see it in the Sequence Preview display.",
                 "Snapshot");
    return;
  }
  LFilePathBuffer path;
  if (!SaveNumberedPicture(image, folder, "Snapshot", path)) {
    char message[sizeof(LFilePathBuffer) + 64];
    snprintf(message, sizeof message, "Could not save snapshot:\n%s\n", path);
    DisplayError(message, "Take Snapshot");
    return;
  }
  // Placed after the last refusal, so that a cancelled or failed snapshot leaves no empty undo
  // step, and before the import, which it must cover.
  project.PrepareUndo("Snapshot");
  uint32_t added = 0;
  int type = 0;
  ImportOne(path, GetBinsOpenFolder(), "Import Files", added, type);
  // Asked before the log is shown, which empties it.
  const bool clean = QMAddFilesLog::IsEmpty();
  AfterAddClipActions(added);
  if (clean && bins_.HasInstances()) bins_->SelectedClipBubbleTipShow("Snapshot Saved");
}

void MainDialog::CmSnapshotAtResolution(int command, bool sequence) {
  const int row = command - (sequence ? kFirstSequenceSizeCommand : kFirstClipSizeCommand);
  // Guards the table against a command outside its run.
  if (row < 0 || row >= kQMSnapshotResolutionCount) return;
  int width = garSnapshotResolutions[row].width, height = garSnapshotResolutions[row].height;
  // A row with a zero size is the custom entry: the dialog opens on the size stored last, and
  // Cancel leaves before anything is stored.
  if (width == 0 || height == 0) {
    width = LUserSettingGet<int>("Snapshots", "Width", kQMSnapshotDefaultWidth);
    height = LUserSettingGet<int>("Snapshots", "Height", kQMSnapshotDefaultHeight);
    if (!ChooseSnapshotSize(width, height)) return;
  }
  // CmSnapshot takes no size, so these settings are what carries the choice. They are stored
  // before the render and stay even if it is cancelled.
  LUserSettingSet<int>("Snapshots", "Width", width);
  LUserSettingSet<int>("Snapshots", "Height", height);
  CmSnapshot(!sequence);
}

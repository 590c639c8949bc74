/*
 * Offers the files of a newly connected volume for the project and imports them in place or
 * through a copy in the media folder. HandleDiskEvents turns mounts and ejects into window
 * commands, and CmDevicePluggedIn answers a mount: it asks, lets the user choose files, then
 * follows the action setting. When copying, each file goes through name check, conflict question,
 * copy and import before the next one starts. One failed file does not hold up the others, while a
 * stopped copy ends the loop.
 */
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "llib/gui/alert_with_check_box.h"
#include "llib/gui/disk_event_listener.h"
#include "llib/gui/process_dialog.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/process_copy_file.h"
#include "project/project.h"

namespace {

constexpr char kImportCaption[] = "Import Files";
constexpr char kProduct[] = "Qumara Video Editor";

// The question goes where the user looks: the front window, unless a panel floats there.
WindowRef FrontWindow(MainDialog& window) {
  WindowRef front = platform::ui::Window::GetFrontNonFloatingWindow();
  return front != nullptr ? front : window.GetWindowRef();
}

bool IsCDTrack(const std::string& path) {
  // The length is checked first, so that the pointer cannot land before the start of a short path.
  // Case is ignored: "Track 01.CDA" counts as well.
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".cda") == 0;
}

std::string FilePart(const std::string& path) {
  // "/media/CARD/a.mov" gives "a.mov"; a path without a slash is returned whole, and one that ends
  // in a slash gives an empty name.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// kAsk means that no answer has been kept yet; the other three are answers to a name conflict.
enum class Conflict { kAsk, kOverwrite, kUseExisting, kSkip };

}  // namespace

// Every volume counts, not only discs: a camera's card brings clips to add, and an
// unplugged drive takes clips away.
void MainDialog::HandleDiskEvents() {
  LDiskEventListener::HandleDiskLoad(*this, kDiskMountedCommand, false);
  LDiskEventListener::HandleDiskEject(*this, kDiskEjectedCommand, false);
}

// Returns 1, 2 or 3 for the first, second or third button, whichever alert was shown. A null third
// gives the two-button alert, where anything but the first button counts as 2.
int MainDialog::AskWithCheckBox(const char* message, const char* title, const char* box, bool& boxState,
                                const char* first, const char* second, const char* third) {
  WindowRef front = FrontWindow(*this);
  if (third == nullptr)
    return LAlertWithButtonTextAndCheckBox::DisplayYesNo(front, message, title, box, boxState, first, second) ? 1
                                                                                                              : 2;
  // This alert reports the second button as 3, which becomes 2 here. Any result other than 1 and 3
  // becomes 3, the third button.
  switch (LAlertWithButtonTextAndCheckBox::DisplayYesNoCancel(front, message, title, box, boxState, first, second,
                                                              third)) {
    case 1: return 1;
    case 3: return 2;
    default: return 3;
  }
}

LProcessResult MainDialog::RunCopyFile(LProcessCopyFile& copy) {
  return ProcessRunAsDialog(FrontWindow(*this), "Copy File", copy);
}

void MainDialog::CmDevicePluggedIn(const char*) {
  if (IsExporting() || !LUserSettingGet<bool>("Settings", "RemovableMediaAskToAddFiles", true))
    return;
  const std::string volume = LDiskEventListener::HandleDiskGetLastVolumePath(*this);
  // The volume may have been pulled out again before the command runs; then it ends without a
  // question.
  if (volume.empty() || !LFile::IsFolder(volume.c_str()))
    return;
  bool dontAsk = false;
  const int add = AskWithCheckBox(
      "New media has been connected to your computer.\nDo you want to add these files to your project?", kProduct,
      "Don't ask me again", dontAsk, "Add Files", "No", nullptr);
  // Stored before the answer is looked at, so the tick counts with "No" as well as with "Add
  // Files".
  if (dontAsk)
    LUserSettingSet<bool>("Settings", "RemovableMediaAskToAddFiles", false);
  if (add != 1)
    return;
  LFilePathBuffer folder;
  // snprintf returns the length it needed, so a path that would be cut off ends the command
  // instead of opening some other folder.
  if (snprintf(folder, sizeof folder, "%s", volume.c_str()) >= static_cast<int>(sizeof folder))
    return;
  std::vector<std::string> chosen;
  if (!ChooseAddFiles(chosen, folder) || chosen.empty())
    return;
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", folder);

  // 1 copies, 2 adds in place and 0 asks, which yields 1 or 2 for this time without changing the
  // setting. Any other value adds nothing.
  int action = LUserSettingGet<int>("Settings", "RemovableMediaAction", 1);
  if (action == 0)
    action = Ask("Would you like to copy these files to the default media file folder? (Recommended)", "Copy Files",
                 "Copy", "No", nullptr) == 1
                 ? 1
                 : 2;
  QMProject& project = *data_.GetProject();
  uint32_t clip = 0;
  int clipType = 0;
  if (action == 2) {
    // Goes from the last chosen to the first: A, B is imported as B, A.
    for (auto at = chosen.rbegin(); at != chosen.rend(); ++at) ImportOne(at->c_str(), 0, kImportCaption, clip, clipType);
  } else if (action == 1) {
    // No write check here: a folder still to be made would fail it, and a folder that
    // cannot be written fails each copy with its message.
    LFilePathBuffer destination;
    // A folder that cannot be had does not end the command: each file to be copied then fails with
    // its own message, while CD tracks are still imported.
    const bool haveFolder = QMGetMacAppStoreOutputFolder(destination, "Settings", "RemovableFilesDestination", "Video",
                                                         false) &&
                            (LFile::IsFolder(destination) || LFile::CreateFolderTree(destination)) &&
                            LFile::IsFolder(destination);
    // The undo step is prepared just before the first import, so all files share one step and a
    // run that imports nothing leaves none.
    bool undoTaken = false;
    auto import = [&](const char* path, uint32_t bin) {
      if (!undoTaken)
        project.PrepareUndo("Add File(s)");
      undoTaken = true;
      ImportOne(path, bin, kImportCaption, clip, clipType);
    };
    auto failed = [&](const std::string& path) {
      char message[kLFilePathSize + 64];
      snprintf(message, sizeof message, "Could not save %s to the new location", FilePart(path).c_str());
      DisplayError(message, "File Copy Failed");
    };
    Conflict kept = Conflict::kAsk;
    for (const std::string& path : chosen) {
      // Comes before the folder and name checks, since a CD track is imported from where it is and
      // needs no destination.
      if (IsCDTrack(path)) {
        import(path.c_str(), GetBinsOpenFolder());
        continue;
      }
      // Names on the medium are outside input: only whole paths of the buffer's size pass.
      LFilePathBuffer target;
      if (!haveFolder || path.size() >= sizeof(LFilePathBuffer) ||
          !LFile::MakeFilePath(target, destination, FilePart(path).c_str())) {
        failed(path);
        continue;
      }
      if (LFile::TestFileExists(target)) {
        Conflict answer = kept;
        if (answer == Conflict::kAsk) {
          bool keep = false;
          const int button =
              AskWithCheckBox("A file with the same name already exists at this location. How do you want to proceed?",
                              "File Already Exists", "Do this for all future conflicts", keep, "Overwrite the file",
                              "Use existing file", "Cancel");
          answer = button == 1 ? Conflict::kOverwrite : button == 2 ? Conflict::kUseExisting : Conflict::kSkip;
          // A kept Cancel skips later conflicts too, but files without a conflict are still
          // copied.
          if (keep)
            kept = answer;
        }
        if (answer == Conflict::kSkip)
          continue;
        if (answer == Conflict::kUseExisting) {
          import(target, 0);
          continue;
        }
        // Overwriting copies over the old file: the copy takes its place only when whole.
      }
      LProcessCopyFile copy(path.c_str(), target);
      const LProcessResult copied = RunCopyFile(copy);
      // Files imported before the stop stay in the project, and the saving and the log below still
      // follow.
      if (copied == kLProcessStopped)
        break;
      if (copied != kLProcessCompleted) {
        failed(path);
        continue;
      }
      import(target, 0);
    }
  }
  AutoSave();
  UpdateGUI();
  OpenAddFilesLog();
}

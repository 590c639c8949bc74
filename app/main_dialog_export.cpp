/*
 * Takes an export from a command to a finished movie. The command number becomes an export type,
 * the wizard fills the settings, and the sound queue is waited for before an attempt starts. An
 * attempt builds picture and sound sources over the sequence, asks its questions, then hands the
 * job to the export queue or renders it in the foreground; an unusable disc can lead to another
 * attempt with changed settings. Queued jobs report back by notifications, which drive the queue
 * window, the status bar and the closing alerts.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "engine/sequence_sound_source.h"
#include "engine/sound_queue.h"
#include "export/batch_wizard.h"
#include "export/batch_wizard_data.h"
#include "export/codec_presets.h"
#include "export/default_presets.h"
#include "export/video_export.h"
#include "export/video_export_no_disc_dialog.h"
#include "export/video_export_wizard.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/graphics/stereo_format.h"
#include "llib/gen/date_time.h"
#include "llib/gui/alert.h"
#include "llib/gui/alert_with_check_box.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/process_dialog.h"
#include "llib/gui/reveal_in_file_manager.h"
#include "llib/media/fade_out_source.h"
#include "llib/media/output_display_fit.h"
#include "llib/media/output_display_frame.h"
#include "llib/media/region_video_source.h"
#include "llib/media/stereo_muxer.h"
#include "llib/media/thread_video_source.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/sequence.h"
#include "project/sequence_open_source_flags.h"
#include "ui/detect_export_format.h"
#include "ui/settings_page_uploads.h"

namespace {

constexpr const char* kProduct = "Qumara Video Editor";
constexpr const char* kFailed = "Failed to create your movie.";
// Both stand for the wizard without a type: GetExportTypeOfCommand answers -1 for them, and -2 for
// a number that is no export command.
constexpr int kWizardCommand = 1962, kWizardPopupCommand = 2762;

// {export type, main menu, toolbar drop-down (0: none), pop-up}.
constexpr int kCommands[][4] = {
    {2, 1950, 2315, 2750},  {0, 1951, 0, 2751},     {10, 1952, 0, 2752},    {1, 1953, 0, 2753},
    {11, 1954, 0, 2754},    {4, 1955, 2318, 2755},  {6, 1956, 2319, 2756},  {5, 1957, 2320, 2757},
    {8, 1958, 2321, 2758},  {9, 1959, 2322, 2759},  {12, 1960, 2323, 2760}, {13, 1961, 2324, 2761},
};

// A row's command is looked up in kCommands for its type, and the entry is hidden when that type
// is not offered. The picture number is unused for separators.
struct PopupItem {
  int command;  // 0: a separator
  const char* text;
  int picture;
};
// Separators stand between groups; only those between two shown groups are kept.
constexpr PopupItem kPopupItems[] = {
    {2750, "Video File", 447},        {2756, "3D Video File", 448},  {0, nullptr, 0},
    {2752, "Blu-ray Movie Disc", 449}, {2754, "Blu-ray Data Disc", 449}, {0, nullptr, 0},
    {2751, "DVD Movie Disc", 450},    {2753, "DVD Data Disc", 450},  {0, nullptr, 0},
    {2755, "Image Sequence", 453},    {0, nullptr, 0},
    {2757, "YouTube", 454},           {2758, "Facebook", 451},       {2759, "Flickr", 452},
    {2760, "Dropbox", 455},           {2761, "Google Drive", 456},   {0, nullptr, 0},
    {2762, "Export Wizard", 426},
};

// How the export buttons look for a remembered type. A choice without a row, such as -1, keeps the
// "Export Video" defaults of UpdateExportToolbarButtons.
struct ButtonLook {
  int choice;
  const char* text;
  int picture;
};
constexpr ButtonLook kButtonLooks[] = {
    {0, "Export DVD Movie", 450},      {1, "Export Data DVD", 450},       {2, "Export Video File", 447},
    {4, "Export Image Sequence", 453}, {5, "Export Youtube", 454},        {6, "Export 3D", 448},
    {8, "Export Facebook", 451},       {9, "Export Flickr", 452},         {10, "Export Bluray Movie", 449},
    {11, "Export Data Bluray", 449},   {12, "Export Dropbox", 455},       {13, "Export Google drive", 456},
};
// The buttons that repeat the last choice; the commands one higher, 2015 and 2209, open the pop-up
// beneath them.
constexpr int kExportButtons[2] = {2014, 2208};

// These types run in the foreground and can end in an image file instead of on a disc, so their
// target path and failure handling differ from the rest.
bool IsDiscType(int type) { return type == 0 || type == 1 || type == 10 || type == 11; }
// Types whose job goes to the queue instead of being run at once. No disc type is among them, and
// 7 is in neither set.
bool IsQueuedType(int type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 12: case 13: return true;
    default: return false;
  }
}

// A stored choice of a type this build does not make counts as the wizard.
int OfferedChoice(int choice) { return QMVideoExportWizard::IsExportTypeOffered(choice) ? choice : -1; }

const char* FileNameOf(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// The alert of a failed export: that it failed, the file it was to write and why.
std::string FailedMessage(const char* path, const char* reason) {
  // With both parts the text is headline, path, an empty line, reason. Without a path the reason
  // follows on the next line; a null or empty part is left out.
  std::string message = kFailed;
  if (path != nullptr && path[0] != '\0') message += std::string("\n") + path;
  if (reason != nullptr && reason[0] != '\0')
    message += std::string(path != nullptr && path[0] != '\0' ? "\n\n" : "\n") + reason;
  return message;
}

// What the export writes: a disc's image file, else the file or folder of its type; null for none.
const char* TargetPathOf(const LVideoExportSettings& settings) {
  // For a disc type a path exists only with drive number 255. Any other drive gives null, and
  // FailedMessage then leaves the path out.
  if (IsDiscType(settings.Type))
    return settings.Disc.IDDrive == 255 ? settings.Disc.ImagePath : nullptr;
  return LVideoExportGetOutputPath(settings);
}

}  // namespace

// Matches the number against the three command columns of kCommands. The toolbar column is tested
// for 0 first, because 0 there means no drop-down and must not match a command of 0. For example,
// 2318 gives type 4, 1962 and 2762 give -1, and a number found nowhere gives -2.
int MainDialog::GetExportTypeOfCommand(int commandId) {
  if (commandId == kWizardCommand || commandId == kWizardPopupCommand)
    return -1;
  for (const auto& row : kCommands) {
    if (commandId == row[1] || (row[2] != 0 && commandId == row[2]) || commandId == row[3])
      return row[0];
  }
  return -2;
}

// Takes the words from the main menu's own text, so the two cannot drift apart. A type without a
// row, such as -1 or -2, or one whose menu text is empty gives plain "Export".
std::string MainDialog::ExportTypeWords(int exportType) {
  for (const auto& row : kCommands) {
    if (row[0] == exportType) {
      const std::string name = GetCommandText(row[1]);
      if (!name.empty())
        return "Export to " + name;
    }
  }
  return "Export";
}

// The way back from type to pop-up number: 5 gives 2757, and a type without a row, such as -1,
// gives the wizard's 2762.
int MainDialog::GetExportPopupCommand(int exportType) {
  for (const auto& row : kCommands) {
    if (row[0] == exportType)
      return row[3];
  }
  return kWizardPopupCommand;
}

// True means the number was an export command, even if the export was then cancelled or refused;
// false is kept for numbers that are not.
bool MainDialog::CmExportCommand(int command) {
  if (command == 2014 || command == 2208) {
    // The button calls this method again with a pop-up number, so its export also passes the
    // storing step at the end. That number comes from kCommands or is the wizard's, so the
    // recursion goes one level deep.
    const int choice = OfferedChoice(LUserSettingGet<int>("Settings", "ExportChoice", -1));
    CmExportCommand(GetExportPopupCommand(choice));
    return true;
  }
  if (command == 2015 || command == 2209) {
    CmExportPopup(command == 2015 ? 2014 : 2208);
    return true;
  }
  const int type = GetExportTypeOfCommand(command);
  if (type == -2)
    return false;
  const bool done = CmExportVideo(command, "");
  // A choice is remembered only when it came by a pop-up number and CmExportVideo got past the
  // wizard and the sound queue; the movie itself may still have failed. The wizard's entry is
  // stored as -1. Main menu and drop-down commands leave the button as it is.
  if (done && command >= 2750 && command <= kWizardPopupCommand) {
    LUserSettingSet<int>("Settings", "ExportChoice", type);
    UpdateExportToolbarButtons();
  }
  return true;
}

namespace {
// A list counts as made once it holds its last built-in preset: writing every list's
// presets again on each export would cost more than a short export itself.
bool HasBuiltInPresets(const char* list, const char* key) {
  // Receives the preset and is thrown away; whether the key loads is all that counts.
  LVideoOutputSettings probe(kLOutputTypeNone, "VideoOutput");
  return LCodecPresetsList(list).LoadPreset(key, probe);
}
}  // namespace

// Each list is tested on its own, so a lost one is filled again while the others are left alone.
// The keys tested here have to stay the last presets written to their lists, or a half-written
// list would pass for a complete one.
void MainDialog::CreateDefaultExportPresets() {
  for (const char* list : {"BlurayDataDiscPresets", "DVDDataDiscPresets", "ComputerPresets", "DropboxPresets",
                           "GoogleDrivePresets", "StereoscopicPresets"}) {
    if (!HasBuiltInPresets(list, "PS3 HD 1080"))
      CreateDefaultComputerPresets(list);
  }
  if (!HasBuiltInPresets("PortablePresets", "Mobile Phone"))
    CreateDefaultPortablePresets("PortablePresets");
}

// Presets come first, so that the lists are filled when the wizard opens. A cancel in the wizard
// or at the image path returns before Save: the stored settings stay as they were, though the
// caller's object may already have been changed.
bool MainDialog::OpenExportDialog(LVideoExportSettings& settings, int type) {
  CreateDefaultExportPresets();
  if (!RunExportWizard(settings, type))
    return false;
  if (IsDiscType(settings.Type) && settings.Disc.IDDrive == kLBurnDriveImageFile &&
      !AskDiscImagePath(settings, false))
    return false;
  settings.Save();
  return true;
}

// Returns true once ExportVideo has run, whatever its outcome; false when the export was refused
// or cancelled before that. A filePath presets the computer file target, and its extension picks
// the output format.
bool MainDialog::CmExportVideo(int commandId, const char* filePath) {
  const bool hasPath = filePath != nullptr && filePath[0] != '\0';
  const int type = GetExportTypeOfCommand(commandId);
  LWebServiceKind service;
  // An upload without its client id: the place to enter it, and on with the export once given.
  if (type >= 0 && !QMVideoExportWizard::IsExportTypeOffered(type) && LVideoExportGetUploadService(type, service) &&
      (!QMRunUploadAccounts(*this, service) || !QMVideoExportWizard::IsExportTypeOffered(type)))
    return false;
  // Stops an unknown command (-2) and a type that is still not offered; -1, the wizard without a
  // type, goes on.
  if (type == -2 || (type >= 0 && !QMVideoExportWizard::IsExportTypeOffered(type))) {
    ShowNotAvailable(ExportTypeWords(type));
    return false;
  }
  QMProject& project = *data_.GetProject();
  // Taken before the wizard shows. It is stored as LastExportState only when ExportVideo succeeds,
  // which for a queued type means that the job was handed over, not that it is finished.
  char state[65];
  project.GetState(state);
  QMSequence* sequence = project.GetSequence();
  if (sequence == nullptr || sequence->GetDuration(true) == 0) {
    ShowExportTip("You must add at least one clip to your sequence before exporting is possible.");
    return false;
  }
  // The dot is looked for in the file name alone, so that the one in /a.b/movie is not taken for
  // an extension. Without a dot an empty string is passed, since strrchr would give null.
  if (hasPath && LVideoOutputSettings::GetTypeFromExtension(strrchr(FileNameOf(filePath), '.') != nullptr
                                                                 ? strrchr(FileNameOf(filePath), '.')
                                                                 : "") == -1) {
    TellExport(kFailed, "Error", true);
    return false;
  }
  // Stays set through the wizard, the wait and the attempts; a return added below has to clear it
  // again.
  exporting_ = true;
  // The sequence may have been edited since the last export, so the format GetSequenceFormat keeps
  // must be found anew.
  sequenceFormatScanned_ = false;
  const std::string identity = GetExportProjectIdentity();
  char lastExported[kLFilePathSize] = {};
  LUserSettingGetText(kLExportDialogSection, "LastExportProject", "", lastExported, sizeof lastExported);
  // A project without a file has an empty identity and does not count as the same, so its exported
  // types come from documentExportedTypes_ alone. The stored types belong to the one project named
  // beside them.
  const bool sameFile = !identity.empty() && identity == lastExported;
  const uint32_t fileTypes = sameFile ? uint32_t(LUserSettingGet<int>(kLExportDialogSection, "LastExportProjectTypes", 0)) : 0;
  exportedTypes_ = documentExportedTypes_ | fileTypes;
  // One bit for each type the wizard may show: all offered ones when it opens freely, else the one
  // asked for. With type 2 asked for, offered is 4; if exportedTypes_ is 5 (types 0 and 2),
  // nothing is left over and the scan is skipped.
  uint32_t offered = 0;
  for (int t = 0; t < 14; ++t)
    offered |= QMVideoExportWizard::IsExportTypeOffered(t) && (type < 0 || t == type) ? 1u << t : 0;
  if ((offered & ~exportedTypes_) != 0) {
    // Found before the wizard shows, so that its pages open with the proposal.
    int width = 0, height = 0;
    double rate = 0;
    GetSequenceFormat(*this, width, height, rate);
  }
  LVideoExportSettings settings;
  settings.Load(hasPath ? FileNameOf(filePath) : project.GetProjectName());
  if (hasPath) {
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", filePath);
    const char* extension = strrchr(FileNameOf(filePath), '.');
    LVideoOutputSettings output(LVideoOutputSettings::GetTypeFromExtension(extension), "VideoOutput");
    if (output.GetType() == 1 && strcasecmp(extension, ".asf") == 0)
      output.WindowsMedia.Format = 1;
    // The settings refer to a preset by name, so the output chosen from the extension is first
    // stored as "Custom", replacing what was there, and then selected.
    LCodecPresetsList("ComputerPresets").SavePreset("Custom", output);
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Custom");
  }
  bool opened;
  // ProposesSequenceFormat reads the type through this pointer while the wizard is up. It points
  // at a local and must be cleared straight afterwards; when an attempt reopens the wizard later
  // it is null, and no format is proposed.
  wizardSettings_ = &settings;
  if (type == -1) {
    opened = OpenExportDialog(settings, -1);
  } else {
    settings.Type = type;
    settings.Save();
    opened = OpenExportDialog(settings, type);
  }
  wizardSettings_ = nullptr;
  // A type is marked when the wizard is confirmed, not when the movie is done. The range check
  // keeps the shift inside 32 bits. For another project than the stored one fileTypes is 0, so its
  // record starts afresh instead of inheriting the former one's types.
  if (opened && settings.Type >= 0 && settings.Type < 32) {
    documentExportedTypes_ |= 1u << settings.Type;
    if (!identity.empty()) {
      LUserSettingSetString(kLExportDialogSection, "LastExportProject", identity.c_str());
      LUserSettingSet<int>(kLExportDialogSection, "LastExportProjectTypes", int(fileTypes | documentExportedTypes_));
    }
  }
  // A cancelled wizard skips the wait. After a confirmed one the wait has to come before
  // ExportVideo, because that opens the sequence's sound.
  if (!opened || !WaitForSoundQueue()) {
    exporting_ = false;
    return false;
  }
  if (ExportVideo(settings))
    LUserSettingSetString(kLExportDialogSection, "LastExportState", state);
  exporting_ = false;
  UpdateClipPreviewText();
  UpdateGUI();
  return true;
}

// Runs attempts until one answers something other than retry. In the literals 0 is kAttemptDone
// and 2 kAttemptRetry, both declared further down. settings, useChapters and asked live across
// attempts, so a retry with another disc does not repeat the chapter question.
bool MainDialog::ExportVideo(LVideoExportSettings& settings) {
  QMSequence& sequence = *data_.GetProject()->GetSequence();
  // The out point itself: the region's end is not inside it, and the sound ran 1 ms short.
  const int regionEnd = sequence.GetOut(true);
  bool useChapters = false, asked = false;
  for (;;) {
    const int result = RunExportAttempt(settings, useChapters, asked, regionEnd);
    if (result != 2)
      return result == 0;
  }
}

namespace {
// Done includes a job that was merely queued. Ended covers cancel, stop and failure alike, so
// ExportVideo reports false for each of them.
enum { kAttemptDone = 0, kAttemptEnded = 1, kAttemptRetry = 2 };

// std::gcd is 0 only when both numbers are 0; 1 is returned then, so that callers can divide by
// the result.
int Gcd(int a, int b) { return std::gcd(a, b) > 0 ? std::gcd(a, b) : 1; }

// The aspect answer (0 no conflict, 1 crop, 2 fit) as the fit of the output's frame.
LVideoSource FitToOutput(const LVideoSource& source, int aspectAnswer, const LOutputDisplayFrame& frame) {
  // The answer is cast straight to the enum, so LOutputDisplayFit has to number no conflict, crop
  // and fit in the same way.
  return LFitToOutputDisplayFrame(source, LOutputDisplayFit(aspectAnswer), frame);
}
}  // namespace

// Divides one aspect by the other, so neither has to be reduced first. 854 x 480 against 16:9
// gives 7686 / 7680 = 1.0008 and counts as the same; 4:3 against 16:9 gives 36 / 48 = 0.75 and
// does not. Sizes of zero or less must match exactly, which also keeps the division from meeting a
// zero.
bool MainDialog::IsSameAspectToTheEye(int width, int height, int otherWidth, int otherHeight) {
  if (width <= 0 || height <= 0 || otherWidth <= 0 || otherHeight <= 0)
    return width == otherWidth && height == otherHeight;
  // Sizes rounded to what encoders take (854, 852 or 848 x 480 for 16:9) differ from the
  // exact aspect by less than a pixel in a hundred, which nobody sees fitted or cropped.
  const double ratio = (double(width) * otherHeight) / (double(height) * otherWidth);
  return std::fabs(ratio - 1.0) < 0.01;
}

// The longer of picture and sound decides, cut to whole seconds, in 64-bit arithmetic so that the
// product cannot wrap. At 48000 Hz, 44739 seconds give 2147472000 and pass; 44740 seconds, about
// 12.4 hours, give 2147520000 and are refused.
bool MainDialog::IsExportTooLong(int64_t videoMs, int64_t soundEndMs, int sampleRate) {
  // The sample count of the whole seconds must fit the writers' 32-bit counters.
  return std::max(videoMs, soundEndMs) / 1000 * sampleRate >= (int64_t{1} << 31);
}

// A failed run is counted apart by its extension; a stopped one is counted like a completed one.
// Types that set no extension in the switch skip that count but still enter the type, size and
// object counts.
void MainDialog::CountExportUsage(const LVideoExportSettings& settings, const LVideoOutputSettings& output, int width,
                                  int height, LProcessResult result) {
  const char* extension = nullptr;
  switch (settings.Type) {
    case kLExportDVDDataDisc: case kLExportComputerFile: case kLExportPortableFile: case kLExportStereoscopicFile:
    case kLExportBlurayDataDisc: case kLExportDropbox: case kLExportGoogleDrive:
      extension = output.GetExtension();
      break;
    case kLExportImageSequence:
      extension = settings.ImageSequence.Format != 0 ? ".png" : ".jpg";
      break;
    default:
      break;
  }
  if (extension != nullptr && extension[0] != '\0') {
    if (result == kLProcessFailed)
      QMAppUsageExportFileTypeFail(extension);
    else
      QMAppUsageExportFileType(extension);
  }
  QMAppUsageExportType(settings.Type);
  if (width > 0 && height > 0) {
    // The aspect is counted in lowest terms: 1920 x 1080 has the divisor 120 and goes in as 16:9.
    const int divisor = Gcd(width, height);
    QMAppUsageExportAspectRatio(short(width / divisor), short(height / divisor));
    QMAppUsageExportResolution(short(width), short(height));
  }
  int effect = 0, transition = 0, clipType = 0;
  // A value still 0 after this call means there is nothing of that kind to count.
  GetRandomObjectTypes(effect, transition, clipType);
  if (effect != 0) QMAppUsageExportEffect(effect);
  if (transition != 0) QMAppUsageExportTransition(transition);
  if (clipType != 0) QMAppUsageExportClipType(clipType);
}

// One pass from settings to outcome: sources first, then the questions, then the queue or the
// foreground run. A retry builds everything again, because the dialogs at the end may have changed
// the type or target in settings. The by-reference arguments carry the user's answers from one
// attempt to the next.
int MainDialog::RunExportAttempt(LVideoExportSettings& settings, bool& useChapters, bool& asked, int regionEnd) {
  QMProject& project = *data_.GetProject();
  QMSequence& sequence = *project.GetSequence();
  LVideoOutputSettings output(kLOutputTypeNone, "VideoOutput");
  LVideoFormat format;
  settings.GetVideoOutputSettings(output, format);
  if (format.imageFormat.pf != 0) {
    format.imageFormat.pf = 0;
    format.imageFormat.SetDefaultAlignment();
  }
  // The picture is fitted against the output as it is shown, not against its stored pixels:
  // DV's 720 x 480 is 4:3 or 16:9, H.263's 352 x 288 is 4:3.
  const LOutputDisplayFrame frame =
      LGetOutputDisplayFrame(output, format.imageFormat.width, format.imageFormat.height);
  const int W = frame.displayWidth, H = frame.displayHeight;
  const int exportNum = frame.displayAspect.num, exportDen = frame.displayAspect.den;
  // Reduced for the comparison and the message: a preview of 1280 x 720 has the divisor 80 and
  // reads 16:9.
  int previewWidth = 0, previewHeight = 0;
  QMGetPreviewResolution(previewWidth, previewHeight);
  const int previewNum = previewWidth / Gcd(previewWidth, previewHeight);
  const int previewDen = previewHeight / Gcd(previewWidth, previewHeight);
  // 0 no conflict, 1 crop, 2 fit.
  int aspectAnswer = 0;
  int renderWidth = W, renderHeight = H;
  if (!IsSameAspectToTheEye(exportNum, exportDen, previewNum, previewDen)) {
    char message[512];
    snprintf(message, sizeof message,
             "The preview (%d:%d) and export (%d:%d) aspect ratios differ. To make them match, you can crop the edges "
             "or resize to fit. The preview aspect ratio can be changed in the Preferences dialog.",
             previewNum, previewDen, exportNum, exportDen);
    // Buttons come back as 1, 2 and 3 in the order given, so the first two answers serve directly
    // as aspectAnswer. Changing the order of the buttons would exchange crop and fit.
    const int answer = AskExportQuestion(message, "Aspect Ratio Conflict", "Crop Edges", "Resize to Fit", "Cancel");
    if (answer == 3)
      return kAttemptEnded;
    aspectAnswer = answer;
    // The sequence is rendered in the preview's shape, just large enough to cover the output
    // frame, and FitToOutput then crops or shrinks it. A 1920 x 1080 export with a 4:3 preview
    // renders 1920 x 1440; a 640 x 480 one with a 16:9 preview renders 853 x 480.
    const float r = static_cast<float>(previewWidth) / static_cast<float>(previewHeight);
    if (static_cast<float>(W) / static_cast<float>(H) > r)
      renderHeight = static_cast<int>(static_cast<float>(W) / r + 0.5f);
    else
      renderWidth = static_cast<int>(r * static_cast<float>(H) + 0.5f);
  }
  LVideoFormat render(LImageFormat(0, renderWidth, renderHeight), format.frameRate, format.aspectRatio);

  // The same flags serve the export's own source, the sources reopened for ranges and the disc
  // menu's movie, so a change here reaches all three.
  QMSequenceOpenSourceFlags flags;
  flags.useCache = false;
  flags.startCaching = false;
  flags.readAhead = true;
  // The render frame is now larger than the output, so the output's own size is passed along for
  // the subtitles.
  if (aspectAnswer != 0)
    flags.subtitleAreaWidth = W, flags.subtitleAreaHeight = H;
  LVideoSource video;
  // Every export says whether its 2D clips become 3D: one after a 3D export keeps them 2D.
  QMStereoFormat::Convert2DToPseudo3D(settings.Type == kLExportStereoscopicFile && settings.Stereoscopic.ConvertTo3D);
  if (settings.Type == kLExportStereoscopicFile) {
    flags.region = false;
    LVideoSource views[2];
    // Both views take the same region and fit, so they match frame for frame. View 0 is opened
    // with stereoMode 1 and view 1 with 0, and the muxer gets views[1] first: turning round either
    // the modes or the arguments alone would exchange the views.
    for (int view = 0; view < 2; ++view) {
      flags.stereoMode = view == 0 ? 1 : 0;
      LVideoSource opened = GetExportSourceServices().OpenSequenceVideoSource(sequence, project, render, flags);
      views[view] = FitToOutput(QMRegionVideoSource::OpenSource(opened, 0, regionEnd), aspectAnswer, frame);
    }
    video = LVideoSource(new LQMStereoMuxer(views[1], views[0], settings.Stereoscopic.StereoFormat));
  } else {
    LVideoSource opened = GetExportSourceServices().OpenSequenceVideoSource(sequence, project, render, flags);
    video = FitToOutput(QMRegionVideoSource::OpenSource(opened, 0, regionEnd), aspectAnswer, frame);
  }
  // From the in point for every codec: the writer itself leaves out or hides the MP3
  // encoder's delay, and 25 ms more left out here put the sound that much early.
  const int soundStart = sequence.GetIn(true);
  LSoundSource sound = QMRegionSoundSource::OpenSource(
      GetExportSourceServices().OpenSequenceSoundSource(sequence, project, false), soundStart, regionEnd);
  // A source that reports no sample rate is reckoned at 48000, which keeps the divisions below
  // from meeting a zero.
  const int rate = sound.GetSampleRate() > 0 ? sound.GetSampleRate() : 48000;
  const int64_t videoLength = video.GetLength();
  const int64_t soundEndMs = sound.GetEndSample() * 1000 / rate;
  // The fade is tied to the picture's end, so sound that stops earlier gets none, and neither does
  // an image sequence. Its position is the picture's length in samples: 10000 ms at 48000 Hz gives
  // 480000.
  const bool fadeOut = LUserSettingGet<bool>("Settings", "FadeOutAudioExport", true) &&
                       settings.Type != kLExportImageSequence && soundEndMs >= videoLength;
  if (fadeOut)
    sound = LSoundSource(new QMFadeOutSource(sound, videoLength * rate / 1000));
  if (settings.Type == kLExportStereoscopicFile) {
    // Layouts 2 and 3 double the output's width, 4 and 5 its height, and the others keep the size.
    // Only output is changed, after the sources were opened, so each view is still rendered at its
    // single size.
    const int layout = settings.Stereoscopic.StereoFormat;
    if (layout == 2 || layout == 3)
      output.EditOutput.Width *= 2;
    else if (layout == 4 || layout == 5)
      output.EditOutput.Height *= 2;
  }
  // Wrapped last, around the finished chain of region, fit and muxer; the reopened sources below
  // keep the same order.
  video = LThreadVideoSource::OpenSource(video, 5);

  // The designer's folder goes when the attempt ends, however it ends.
  struct MenuFolder {
    // Stays empty unless CreateDiscMenu fills it in, so an attempt without a menu deletes nothing.
    // The struct is declared before data and therefore destroyed after it: the folder outlives the
    // process data that may refer to it.
    LFilePathBuffer path = {};
    ~MenuFolder() {
      if (path[0] != '\0') LFile::DeleteFolderTreeAlways(path);
    }
  } menuFolder;
  LVideoExportProcessData data(video, sound, settings, output);
  data.waitForFrames = true;
  // A file export may render ranges of the sequence at once, each from the same sources
  // opened again on the project as it is now, whatever is edited while the job waits.
  if (settings.Type != kLExportStereoscopicFile) {
    // Shared, because the lambda below owns the copy for as long as the job keeps it, long after
    // this attempt has returned.
    auto frozen = std::make_shared<QMProject>(true);
    frozen->CopyFrom(project);
    // The values are captured by copy, since the locals are gone when a queued job calls this.
    // Only services is a reference: it belongs to the engine, which has to outlive the job. The
    // chain built here must repeat the one above step by step, or a range would differ from the
    // same stretch rendered in one go.
    data.reopenSources = [&services = GetExportSourceServices(), frozen, render, flags, regionEnd, aspectAnswer, frame,
                          soundStart, fadeOut, fadeAt = videoLength * rate / 1000](LVideoSource& v, LSoundSource& s) {
      const QMSequence& copy = *frozen->GetSequence();
      v = LThreadVideoSource::OpenSource(
          FitToOutput(QMRegionVideoSource::OpenSource(services.OpenSequenceVideoSource(copy, *frozen, render, flags), 0,
                                                      regionEnd),
                      aspectAnswer, frame),
          5);
      s = QMRegionSoundSource::OpenSource(services.OpenSequenceSoundSource(copy, *frozen, false), soundStart, regionEnd);
      if (fadeOut) s = LSoundSource(new QMFadeOutSource(s, fadeAt));
      return !v.Error();
    };
  }
  // The sense is turned round: with eraseCDRW off, a disc that is not blank is to be refused.
  data.refuseNonBlank = !LDiskBurnSettings().eraseCDRW;
  snprintf(data.titleName, sizeof data.titleName, "%s", project.GetProjectName());
  // Chapters left by an earlier attempt or export would otherwise be attached below even to a type
  // that takes none.
  exportChapters_.clear();
  if (settings.Type == kLExportDVDMovieDisc || settings.Type == kLExportBlurayMovieDisc) {
    // Without a third button the answer is 1 or 2, so this question cannot cancel the export.
    const int answer = AskExportQuestion("Would you like to create a menu for your disc?", "Create Menu",
                                         "Create Menu", "No Menu", nullptr);
    if (answer == 1) {
      // The designer reads the movie on its own: the export's sources stay at their start.
      DiscMenuMovie movie;
      movie.video = FitToOutput(QMRegionVideoSource::OpenSource(
                                    GetExportSourceServices().OpenSequenceVideoSource(sequence, project, render, flags),
                                    0, regionEnd),
                                aspectAnswer, frame);
      movie.sound = QMRegionSoundSource::OpenSource(
          GetExportSourceServices().OpenSequenceSoundSource(sequence, project, false), sequence.GetIn(true), regionEnd);
      // The disc's own frame: a DVD's is 720 wide at both shapes, whatever the render's.
      if (settings.Type == kLExportBlurayMovieDisc) {
        movie.width = 1920, movie.height = 1080, movie.wide = true;
      } else {
        movie.width = 720, movie.height = output.VOB.PAL ? 576 : 480;
        // Cross-multiplied test for a shape wider than 4:3: 16:9 gives 16 * 3 = 48 against 9 * 4 =
        // 36 and is wide, while 4:3 gives 12 against 12 and is not.
        movie.wide = output.VOB.WideScreen || exportNum * 3 > exportDen * 4;
      }
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // does not allow.
      movie.cursor = std::clamp(sequence.GetTimelinePosition(), 0, std::max(0, regionEnd));
      if (!CreateDiscMenu(data, movie, useChapters, asked, menuFolder.path))
        return kAttemptEnded;
    }
  }
  // useChapters and asked were also open to CreateDiscMenu; if asked is set by now, the chapter
  // question is not put again here.
  if (!ExportDvdSettings(data, useChapters, asked))
    return kAttemptEnded;
  if (!exportChapters_.empty()) {
    data.chapterPoints = LCountedPtr<ChapterPoints>(new ChapterPoints());
    for (int32_t position : exportChapters_) data.chapterPoints->AddChapter(position);
  }

  uint64_t freeMiB = 0;
  // Asked only when cache and output share a drive, since clearing the cache would not help
  // another one. freeMiB counts only when the call returns true, so the order of the two tests
  // matters.
  if (IsCacheDriveAlsoTheOutputDrive(freeMiB, settings) && freeMiB < 1024) {
    const int answer = AskExportQuestion(
        "The output drive is almost full. This could result in export failure. Clearing Qumara's cache files is "
        "recommended before export begins.",
        "Drive Almost Full", "Clear Cache", "Export", "Cancel");
    if (answer == 3)
      return kAttemptEnded;
    if (answer == 1)
      ClearUnusedExportCache();
  }
  const LImageFormat& shown = video.GetFormat().imageFormat;
  // The limit is one below 2560 x 1440 = 3686400, so that size is the first to bring the warning,
  // while 1920 x 1080 = 2073600 stays under it. The size is that of the finished source, after fit
  // and muxing.
  if (static_cast<int64_t>(shown.width) * shown.height > 3686399 &&
      !LUserSettingGet<bool>("Settings", "DontWarnHighResExport", false)) {
    bool box = false;
    AskExportQuestionWithBox("You are trying to export at a very high resolution. If your system does not have a lot "
                             "of memory then the export process may run out of resources and won't complete.",
                             "High Export Resolution", "Don't warn me again", box, "OK", nullptr);
    LUserSettingSet<bool>("Settings", "DontWarnHighResExport", box);
  }
  if (IsExportTooLong(videoLength, soundEndMs, rate)) {
    TellExport("Video duration is too long.", "Error", true);
    return kAttemptEnded;
  }

  if (IsQueuedType(settings.Type)) {
    // The attempt ends here for queued types; their outcome arrives later through
    // EvExportQueueNotifyData.
    QueueExport(data);
    return kAttemptDone;
  }
  const LProcessResult result = RunForegroundExport(data);
  CountExportUsage(settings, output, format.imageFormat.width, format.imageFormat.height, result);
  // The run renders beside the target and replaces it only when complete: nothing to delete.
  if (result == kLProcessStopped)
    return kAttemptEnded;
  if (result != kLProcessCompleted) {
    // The no-disc dialog shows only when a disc type failed over an unusable disc. Any other
    // failure is treated as its Cancel and so reaches the failure alert in the default branch.
    switch (IsDiscType(settings.Type) && data.discUnusable ? RunNoDiscDialog() : LVideoExportNoDiscDialog::kCancel) {
      case LVideoExportNoDiscDialog::kRetry:
        return kAttemptRetry;
      case LVideoExportNoDiscDialog::kComputerFile:
        // settings is the caller's object, so the new target holds for the retry. Here the wizard
        // opens without a fixed type, and cancelling it ends the export without an alert.
        settings.Type = kLExportComputerFile;
        snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", "Widescreen TV");
        return OpenExportDialog(settings, -1) ? kAttemptRetry : kAttemptEnded;
      case LVideoExportNoDiscDialog::kImageFile:
        settings.Disc.IDDrive = kLBurnDriveImageFile;
        // The changed drive is saved only after a path was chosen; a cancel leaves the stored
        // settings with the former one.
        if (!AskDiscImagePath(settings, true)) {
          TellExport("Movie creation canceled.", kProduct, false);
          return kAttemptEnded;
        }
        settings.Save();
        return kAttemptRetry;
      default:
        FailedToCreateMovie(data);
        return kAttemptEnded;
    }
  }
  if (LVideoExportIsUpload(settings.Type)) {
    TellExport(kLExportUploadedText, kProduct, false);
    return kAttemptDone;
  }
  const bool image = IsDiscType(settings.Type) && settings.Disc.IDDrive == 255;
  if (IsDiscType(settings.Type) && !image) {
    TellExport("Your movie has been successfully created.", kProduct, false);
    return kAttemptDone;
  }
  // Uploads and burned discs have returned by now, as they have no local file to show. What is
  // left is an image or a file whose folder can be opened.
  const char* path = image ? settings.Disc.ImagePath : data.outputPath;
  char message[kLFilePathSize + 64];
  snprintf(message, sizeof message, "Your movie has been successfully created:\n%s", path);
  if (AskExportDone(message))
    RevealExport(path);
  return kAttemptDone;
}

void MainDialog::FailedToCreateMovie(const LVideoExportProcessData& data) {
  TellExport(FailedMessage(TargetPathOf(*data.exportSettings), data.errorText).c_str(), "Error",
             true);
}

// False means the user cancelled; types other than the DVD movie pass untouched. With bookmarks
// the question is put once, but the chapter list is built on each call, because a retry starts
// with it emptied. Without bookmarks a hint is shown, unless the question was settled before or
// its box was ticked in an earlier export.
bool MainDialog::ExportDvdSettings(LVideoExportProcessData& data, bool& useChapters, bool& asked) {
  if (data.exportSettings->Type != kLExportDVDMovieDisc)
    return true;
  QMSequence& sequence = *data_.GetProject()->GetSequence();
  if (sequence.bookmarks.GetCount() > 0) {
    if (!asked) {
      const int answer = AskExportQuestion(
          "You have some bookmarks on your timeline. Would you like to export these as chapters in your DVD?", kProduct,
          "Use bookmarks as chapters", "Do not make chapters", "Cancel");
      if (answer == 3)
        return false;
      useChapters = answer == 1;
    }
    exportChapters_.clear();
    if (useChapters) {
      for (const LTimeLineBookmark& mark : sequence.bookmarks) {
        // A bookmark beyond the sequence's end makes no chapter; one exactly at the end still
        // does.
        if (mark.position <= sequence.GetMaxDuration(true))
          exportChapters_.push_back(mark.position);
      }
    }
  } else if (!asked && !LUserSettingGet<bool>("Settings", "ChaptersDontAsk", false)) {
    bool box = false;
    const int answer = AskExportQuestionWithBox(
        "You don't have any bookmarks on your timeline. If you add bookmarks to your timeline and try saving to DVD "
        "again, the bookmarks can be used as chapters. To add a bookmark, right click the timeline then choose \"Set "
        "bookmark\" from the context menu.",
        kProduct, "Don't ask me again", box, "Continue without chapters", "Cancel and add bookmarks");
    // The box is stored only when the export goes on: after a cancel the hint appears again next
    // time, even if the box was ticked.
    if (answer != 1)
      return false;
    LUserSettingSet<bool>("Settings", "ChaptersDontAsk", box);
  }
  asked = true;
  return true;
}

void MainDialog::ShowExportQueue() {
  GetExportQueueWindow().Show();
  exportQueueControl_->ShowQueueWindow();
}

// Made on first need and opened hidden, so that a job can be entered before the window shows. It
// is kept from then on, and its existence switches the progress and the status bar from the
// queue's own figures to the window's.
QMExportQueueDialog& MainDialog::GetExportQueueWindow() {
  if (exportQueueWindow_ == nullptr) {
    exportQueueWindow_ = std::make_unique<QMExportQueueDialog>(exportQueue_);
    exportQueueWindow_->OpenHidden(GetWindowRef());
  }
  return *exportQueueWindow_;
}

// ---- The pop-up, the button and the progress ----

void MainDialog::CmExportPopup(int toolbarItemId) {
  LPopupMenu menu;
  // Passed through OfferedChoice, so that the tick lands on the wizard's entry when the stored
  // type is not in the menu.
  const int checked = GetExportPopupCommand(OfferedChoice(LUserSettingGet<int>("Settings", "ExportChoice", -1)));
  bool groupShown = false, separatorDue = false;
  for (const PopupItem& item : kPopupItems) {
    if (item.command == 0) {
      // A separator is only noted here and drawn when a shown entry follows. Groups left out
      // altogether therefore collapse into one line, and the menu neither begins nor ends with
      // one.
      separatorDue = groupShown;
      continue;
    }
    const int type = GetExportTypeOfCommand(item.command);
    if (type >= 0 && !QMVideoExportWizard::IsExportTypeOffered(type))
      continue;
    if (separatorDue) {
      menu.AppendSeparator();
      separatorDue = false;
    }
    menu.AppendMenuItem(item.command, item.text);
    menu.SetMenuItemImage(item.command, item.picture);
    groupShown = true;
  }
  menu.CheckMenuItem(checked, true);
  PopupExportMenu(toolbarItemId, menu);
}

void MainDialog::UpdateExportToolbarButtons() {
  const int choice = OfferedChoice(LUserSettingGet<int>("Settings", "ExportChoice", -1));
  const char* text = "Export Video";
  int picture = 426;
  for (const ButtonLook& look : kButtonLooks) {
    if (look.choice == choice)
      text = look.text, picture = look.picture;
  }
  for (int button : kExportButtons) {
    SetToolBarItemText(button, text);
    SetToolBarItemImage(button, picture);
  }
}

// Without the queue window this is the running job's progress alone, which starts again from 0
// with each job.
double MainDialog::ExportQueueProgress() const {
  return exportQueueWindow_ != nullptr ? exportQueueWindow_->GetOverallProgress() : exportProgress_;
}

// Percentage and time left come from one reading of the progress, so they agree. A negative
// estimate means no time can be given, and the text is then just the percentage, as in "42%
// Complete".
std::string MainDialog::ExportProgressText() {
  char text[260];
  const double progress = ExportQueueProgress();
  const int percent = LTimeRemaining::Percent(progress);
  const int seconds = exportTimeLeft_.Estimate(progress, GetExportClockSeconds());
  if (seconds >= 0)
    LTimeRemaining::FormatText(text, sizeof text, percent, seconds);
  else
    snprintf(text, sizeof text, "%d%% Complete", percent);
  return text;
}

// exportProgressShown_ makes the setting up and the clearing away happen once per busy spell,
// however many notifications arrive between. Part 1 holds the fixed label and part 3 the changing
// figures, so both are blanked at the end.
void MainDialog::UpdateExportStatusBarProgress() {
  const bool processing =
      exportQueueWindow_ != nullptr ? exportQueueWindow_->IsAnyItemProcessing() : exportQueue_.IsStillProcessing();
  if (processing) {
    if (!exportProgressShown_) {
      exportProgressShown_ = true;
      StatusBarSetIcon(icon_, 3);
      StatusBarSetText("Exporting Videos: ", 1);
      StatusBarShowProgressBar(true);
    }
    StatusBarSetProgress(ExportQueueProgress());
    StatusBarSetText(ExportProgressText().c_str(), 3);
  } else if (exportProgressShown_) {
    exportProgressShown_ = false;
    StatusBarRemoveIcon(3);
    StatusBarSetText("", 1);
    StatusBarSetText("", 3);
    StatusBarShowProgressBar(false);
  }
}

void MainDialog::CmBatch() {
  QMBatchWizardData data;
  // Nothing is imported or revealed unless the batch ran to completion.
  if (!RunBatchWizard(data) || data.result != kLProcessCompleted) return;
  std::vector<std::string> outputs;
  for (const LStringListable& path : data.outputFiles) outputs.emplace_back(path.GetString());
  if (data.importOutputs && !outputs.empty()) AddFiles(outputs, "Add File(s)");
  if (!data.revealOutputFolder) return;
  // Outputs beside their inputs lie where the first one went.
  LFilePathBuffer folder;
  if (data.outputFolder[0])
    RevealExport(data.outputFolder);
  else if (!outputs.empty() && LFile::_GetFolderFromPath(folder, outputs.front().c_str()))
    RevealExport(folder);
}

bool MainDialog::RunBatchWizard(QMBatchWizardData& data) { return QMBatchWizardRun(GetWindowRef(), data); }

// Owns what the record carries: a custom report is deleted at the end of its case, the finished
// job at the end of its own. Alerts are collected in failure and uploaded and shown last, since
// they hold up this method: by then the objects are freed and the queue window and status bar are
// up to date.
void MainDialog::EvExportQueueNotifyData(const QMProcessQueueNotificationData& record) {
  const uint32_t job = record.item != nullptr ? record.item->handle : 0;
  QMExportQueueDialog* window = exportQueueWindow_.get();
  std::string failure;
  bool uploaded = false;
  switch (record.kind) {
    case QMProcessQueueNotificationData::kStarted:
      exportProgress_ = 0;
      // The estimate is of the whole run, as the percentage beside it.
      if (!exportProgressShown_) exportTimeLeft_.Restart(GetExportClockSeconds());
      if (window != nullptr)
        window->QueueItemStarted(job);
      break;
    case QMProcessQueueNotificationData::kCustomData: {
      // A report holds one of three things, tested in this order: an error text, a status text, or
      // else a progress value. Progress is therefore not read from a report that has text.
      auto* report = static_cast<QMQueueItemNotifyCustomDataExport*>(record.customData);
      if (report->errorText[0] != '\0') {
        if (window != nullptr)
          window->QueueItemError(job, report->errorText);
      } else if (report->statusText[0] != '\0') {
        if (window != nullptr)
          window->QueueItemStatus(job, report->statusText, report->statusLine);
      } else {
        exportProgress_ = report->progress;
        if (window != nullptr)
          window->QueueItemProgressed(job, report->progress);
        // Comes after the window was told, because ExportQueueProgress reads the figure from the
        // window when there is one.
        exportTimeLeft_.Track(ExportQueueProgress(), GetExportClockSeconds());
      }
      delete report;
      break;
    }
    case QMProcessQueueNotificationData::kFinished: {
      exportProgress_ = 1;
      auto* finished = static_cast<QMQueueItemExport*>(record.item);
      // With the queue window hidden the entry's red line is seen by nobody.
      if (record.result == kLProcessFailed && finished != nullptr &&
          (window == nullptr || !window->IsWindowVisible())) {
        // The path is taken from the job and the reason from its entry in the window, so the text
        // has to be put together before the job is deleted. Without a window there is no entry,
        // and the alert gives no reason.
        const QMExportQueueDialogItem* item =
            window != nullptr ? window->GetContainer().FindItem(job) : nullptr;
        failure = FailedMessage(TargetPathOf(finished->data.exportSettings),
                                item != nullptr ? item->GetErrorText().c_str() : nullptr);
      }
      // An upload says it is done as one in the foreground does, where nobody sees its entry.
      if (record.result == kLProcessCompleted && finished != nullptr &&
          LVideoExportIsUpload(finished->data.exportSettings.Type) && (window == nullptr || !window->IsWindowVisible()))
        uploaded = true;
      if (window != nullptr)
        window->QueueItemFinished(job, record.result);
      delete finished;
      break;
    }
    default:
      break;
  }
  UpdateExportStatusBarProgress();
  if (!failure.empty()) TellExport(failure.c_str(), "Error", true);
  if (uploaded) TellExport(kLExportUploadedText, kProduct, false);
}

// ---- What the road meets ----

bool MainDialog::RunExportWizard(LVideoExportSettings& settings, int type) {
  return type == -1 ? QMVideoExportWizard::Open(GetWindowRef(), settings, this)
                    : QMVideoExportWizard::Open(GetWindowRef(), settings, this, type);
}

// Scans anew on each call and keeps nothing, unlike GetSequenceFormat.
bool MainDialog::DetectFormat(LWindow& parent, int& width, int& height, double& frameRate) {
  QMProject& project = *data_.GetProject();
  return QMDetectExportFormat(parent.GetWindowRef(), project, *project.GetSequence(), width, height, frameRate);
}

// Scans once per export, after CmExportVideo cleared the flag. The flag is set before the scan, so
// a failed one is not repeated either and later calls just answer false. On false the three
// outputs are left untouched.
bool MainDialog::GetSequenceFormat(LWindow& parent, int& width, int& height, double& frameRate) {
  if (!sequenceFormatScanned_) {
    sequenceFormatScanned_ = true;
    QMProject& project = *data_.GetProject();
    sequenceFormatFound_ = QMDetectExportFormat(parent.GetWindowRef(), project, *project.GetSequence(),
                                                sequenceWidth_, sequenceHeight_, sequenceRate_, 0.0);
  }
  if (!sequenceFormatFound_)
    return false;
  width = sequenceWidth_;
  height = sequenceHeight_;
  frameRate = sequenceRate_;
  return true;
}

// True only while the wizard opened by CmExportVideo is up and stands on a type not yet exported
// from this project. With no type chosen (-1) the range test answers first, so the shift is not
// reached.
bool MainDialog::ProposesSequenceFormat() {
  const int type = wizardSettings_ != nullptr ? wizardSettings_->Type : -1;
  return type >= 0 && type < 32 && (exportedTypes_ & 1u << type) == 0;
}

// The full path of the project's .qmj file. A project without a folder, or a path that cannot be
// built, gives an empty string, which CmExportVideo matches with no stored project and does not
// store.
std::string MainDialog::GetExportProjectIdentity() {
  const QMProject& project = *data_.GetProject();
  LFilePathBuffer path;
  if (project.GetProjectFolder()[0] == '\0' ||
      !LFile::_MakeFilePath(path, project.GetProjectFolder(), project.GetProjectName(), ".qmj"))
    return "";
  return path;
}

// False only when the wait dialog does not run to completion. An engine whose sound queue is
// missing or of another type has nothing to wait for here and answers true at once.
bool MainDialog::WaitForSoundQueue() {
  QMEngine& engine = GetExportEngine();
  auto* sound = dynamic_cast<QMEngineQueueOf<QMSoundQueue>*>(engine.queues.sound.get());
  if (sound == nullptr)
    return true;
  if (sound->queue.IsStillProcessing()) {
    QMProcessQueueWaitProcessData<QMQueueItemSound> wait{&sound->queue, "Processing Sound Clips"};
    if (ProcessRunAsDialog(GetWindowRef(), "Processing Sound Clips", wait) != kLProcessCompleted)
      return false;
  }
  // A job posts its end before its worker goes idle, and a clip's sound counts as ready (not
  // silent in the export) only once that post is taken in.
  engine.GetNotifyHandler().QueuedNotifyDataHandlerDeliverPending();
  return true;
}

// Brings both alerts to one numbering, 1 to 3 by the place of the button. The three-button alert
// reports its second button as 3, which becomes 2 here, and an answer other than 1 or 3 counts as
// the third button. Callers can therefore test for 3 as cancel whenever they pass a third text.
int MainDialog::AskExportQuestion(const char* message, const char* title, const char* first, const char* second,
                                  const char* third) {
  if (third == nullptr)
    return LAlertWithButtonText::DisplayYesNo(GetWindowRef(), message, title, first, second) ? 1 : 2;
  const short answer = LAlertWithButtonText::DisplayYesNoCancel(GetWindowRef(), message, title, first, second, third);
  return answer == 1 ? 1 : answer == 3 ? 2 : 3;
}

// With one button the answer is 1 in any case; with two it is 1 or 2. Storing the box's state is
// left to the caller.
int MainDialog::AskExportQuestionWithBox(const char* message, const char* title, const char* box, bool& boxState,
                                         const char* first, const char* second) {
  if (second == nullptr) {
    LAlertWithButtonTextAndCheckBox::DisplayOkInfo(GetWindowRef(), message, title, box, boxState, first);
    return 1;
  }
  return LAlertWithButtonTextAndCheckBox::DisplayYesNo(GetWindowRef(), message, title, box, boxState, first, second)
             ? 1
             : 2;
}

void MainDialog::TellExport(const char* message, const char* title, bool error) {
  if (error)
    LAlert::DisplayOkError(GetWindowRef(), message, title);
  else
    LAlert::DisplayOkInfo(GetWindowRef(), message, title);
}

// True stands for the first button, the one that opens the folder.
bool MainDialog::AskExportDone(const char* message) {
  return LAlertWithButtonText::DisplayYesNo(GetWindowRef(), message, kProduct, "Open folder...", "OK");
}

void MainDialog::ShowExportTip(const char* text) { ShowStatusNote(text); }

void MainDialog::RevealExport(const char* path) { LRevealInFinder(path); }

// Deny and allow have to stay a pair: a return put between them would leave powering down blocked
// after the export.
LProcessResult MainDialog::RunForegroundExport(LVideoExportProcessData& data) {
  SetPowerDownDeny();
  const LProcessResult result = RunVideoExport(data);
  SetPowerDownAllow();
  return result;
}

int MainDialog::RunNoDiscDialog() {
  LVideoExportNoDiscDialog dialog;
  return dialog.Open(GetWindowRef(), "finalise_saving");
}

namespace {
// Label and pattern each end in a zero byte, and the literal's own closing zero ends the list. It
// has to be passed on whole, as string functions would stop after the label.
constexpr char kImageFilter[] = "ISO Image (*.iso,*.img)\0*.iso;*.img\0";
}  // namespace

// Asks again until a usable path is chosen or the browser is cancelled; ImagePath changes only on
// success. A path is usable when it is not itself a folder and its folder can be written to, an
// empty folder name being tested as the root. afterNoDisc alters nothing but the alert's title.
bool MainDialog::AskDiscImagePath(LVideoExportSettings& settings, bool afterNoDisc) {
  LFilePathBuffer path, folder;
  snprintf(path, sizeof path, "%s", settings.Disc.ImagePath);
  if (!LFile::_GetFolderFromPath(folder, path)) folder[0] = 0;
  for (;;) {
    if (!LFileBrowse::BrowseSaveFilePathOverwrite(this, path, "Select a file path for the image file.", folder,
                                                  kImageFilter, "iso"))
      return false;
    LFilePathBuffer chosenFolder;
    if (LFile::_GetFolderFromPath(chosenFolder, path) && !LFile::IsFolder(path) &&
        LFile::TestFolderWritable(chosenFolder[0] != 0 ? chosenFolder : "/")) {
      snprintf(settings.Disc.ImagePath, sizeof settings.Disc.ImagePath, "%s", path);
      return true;
    }
    const std::string message = std::string(path) + " could not open the selected file for writing. Please select a "
                                                    "different file.";
    TellExport(message.c_str(), afterNoDisc ? "Error" : kProduct, true);
  }
}

LProcessResult MainDialog::RunVideoExport(LVideoExportProcessData& data) { return LVideoExport(data, GetWindowRef()); }

void MainDialog::QueueExport(LVideoExportProcessData& data) {
  // Fetched before the job is added, because the callback enters the job there. The captured
  // reference holds, as exportQueueWindow_ keeps the window.
  QMExportQueueDialog& window = GetExportQueueWindow();
  QMAddExportToQueue(exportQueue_, GetExportEngine(), *data_.GetProject(), data,
                     [&window](const QMQueueItemExport& job) { window.QueueItemAdded(job); });
  ShowExportQueue();
}

QMEngine& MainDialog::GetExportEngine() {
  // The program's own engine: its caches hold the clips' sound and its sound queue is the
  // one to wait for. A private one only stands in where the window has none.
  if (auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine()))
    return over->GetEngine();
  // Made once and then kept, so that the sound queue, the caches and the source services asked for
  // during an export belong to the same engine.
  if (exportEngine_ == nullptr)
    exportEngine_ = std::make_unique<QMEngine>(*this);
  return *exportEngine_;
}

QMEngineSourceServices& MainDialog::GetExportSourceServices() { return GetExportEngine().sourceServices; }

uint64_t MainDialog::ClearUnusedExportCache() {
  return GetExportEngine().GetCacheManager().ClearUnusedCache(*data_.GetProject());
}

// Restart, Track and Estimate all take their time from here, in whole seconds, so the time left is
// reckoned on one clock.
int64_t MainDialog::GetExportClockSeconds() {
  return static_cast<int64_t>(LDateTime::Now().GetSeconds());
}

bool MainDialog::IsCacheDriveAlsoTheOutputDrive(uint64_t& freeMiB, const LVideoExportSettings& settings) {
  return QMIsCacheDriveAlsoTheOutputDrive(freeMiB, settings, GetExportEngine().GetCacheManager().GetCacheFolder());
}

void MainDialog::PopupExportMenu(int toolbarItemId, LPopupMenu& menu) {
  int x = 0, y = 0, width = 0, height = 0;
  // The menu hangs from the button's lower left corner; if the button's bounds cannot be had, no
  // menu appears.
  if (GetTabbedToolBarControlBounds(toolbarItemId, x, y, width, height))
    DisplayPopupMenuAtPointLeftAlign(menu, LPoint(x, y + height));
}

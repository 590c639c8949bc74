/*
 * Takes one movie through checks, authoring and burning, to a drive or to an image file. The
 * checks on the target and the fitted DVD bitrate come first, so a job that cannot succeed ends
 * before a folder is made. The process record is the shared state: it brings the settings in and
 * carries the error text, the disc-unusable flag and the folder name out. One author object serves
 * both stages, and a scope guard keeps its folder in place until the last burn has returned.
 */
#include "export/video_export_disc_movie.h"

#include <cstdio>
#include <optional>
#include <string>

#include "export/disc_export_steps.h"
#include "llib/disc/burn_data_disk.h"
#include "llib/disc/burn_media_names.h"
#include "llib/disc/burner_list.h"
#include "llib/disc/disk_burn_settings.h"
#include "llib/disc/movie_author.h"
#include "llib/media/video_output_bitrates.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/file.h"

namespace {

// Bytes a DVD image may hold when bitrates are fitted; for a real drive CheckDrive replaces it
// with the size of the loaded disc.
constexpr long long kDVDImageCapacity = 4692251771LL;
constexpr int kNoDisc = 19;

LProcessResult RunStage(platform::ui::Window* parent, LMovieAuthor& author, int stage,
                        LVideoExportProcessData& data) {
  author.GetManager().SetStage(stage);
  // The manager outlives a stage, so a code left by an earlier one could otherwise be reported as
  // the reason for this failure.
  author.GetManager().SetBurnErrorCode(kLBurnErrorNone);
  std::string error;
  const LProcessResult result = LDiscExportRunStage(parent, author, error);
  // The stage's own text wins, and the message for the burn error code stands in when there is
  // none. A cancelled stage leaves the record's error text alone.
  if (result == kLProcessFailed)
    LDiscExportSetError(data, error.empty() ? GetBurnErrorMessage(author.GetManager().GetBurnErrorCode())
                                            : error.c_str());
  return result;
}

// The folder the job authors in. One it made goes with everything in it; the caller's is
// kept, only what this run wrote in it removed.
class AuthoringFolder {
public:
  explicit AuthoringFolder(LVideoExportProcessData& data) : data_(data) {}
  ~AuthoringFolder() {
    // The name is still empty when no temporary folder could be made. Going on would build paths
    // such as "/VIDEO_TS" at the root of the file system.
    if (data_.authoringFolder[0] == 0) return;
    if (made_) {
      LFile::DeleteFolderTreeAlways(data_.authoringFolder);
      // The record outlives this object, so the name is cleared to keep it from pointing at a
      // deleted folder; a later run with the same record then makes a new one.
      data_.authoringFolder[0] = 0;
      return;
    }
    for (const char* name : {"VIDEO_TS", "AUDIO_TS", "BDMV", "CERTIFICATE"}) {
      const std::string sub = std::string(data_.authoringFolder) + "/" + name;
      // With a BDMV there beforehand and no VIDEO_TS, a DVD run loses its new VIDEO_TS here while
      // BDMV stays.
      if (!existed_[Index(name)] && LFile::IsFolder(sub.c_str())) LFile::DeleteFolderTreeAlways(sub.c_str());
    }
  }
  bool Prepare() {
    if (data_.authoringFolder[0] == 0) {
      if (!LFile::GetTempSubFolder(data_.authoringFolder)) return false;
      made_ = true;
    }
    // This must be noted before authoring writes anything, or the destructor would take the
    // caller's own subfolders for output of this run.
    for (const char* name : {"VIDEO_TS", "AUDIO_TS", "BDMV", "CERTIFICATE"})
      existed_[Index(name)] = LFile::IsFolder((std::string(data_.authoringFolder) + "/" + name).c_str());
    return true;
  }

private:
  // The first letters of the four names differ, which is all this relies on: "BDMV" gives 2 and
  // "CERTIFICATE" falls through to 3. Another name needs its own letter and a larger array.
  static int Index(const char* name) {
    return name[0] == 'V' ? 0 : name[0] == 'A' ? 1 : name[0] == 'B' ? 2 : 3;
  }
  LVideoExportProcessData& data_;
  bool made_ = false;
  bool existed_[4] = {};
};

// The chosen burner's disc before anything is made: 0 usable (capacity in bytes), else 2
// with the reason in the record.
LProcessResult CheckDrive(platform::ui::Window* parent, LVideoExportProcessData& data, int projectType,
                          long long& capacity) {
  ProcessFindBurners list;
  const LBurnerRecord* burner = LDiscExportFindBurner(parent, data, list);
  if (burner == nullptr) return kLProcessFailed;
  // Set ahead of the disc checks so that each failing return below leaves it on. A missing drive
  // has already returned with it off, since another disc would not help there.
  data.discUnusable = true;
  if (burner->mediaType == kNoDisc) {
    LDiscExportSetError(
        data,
        "You have no disc in the drive. Please insert a disc.\r\rYou may also see this error if the disc "
        "loaded is not supported by your drive; for instance you have loaded a DVD-R in a drive that cannot "
        "burn them like a CD only burner or a DVD-ROM drive.");
    return kLProcessFailed;
  }
  if (!LDiscExportCheckMediaMatches(data, burner->mediaType, projectType)) return kLProcessFailed;
  if (!burner->mediaBlank && data.refuseNonBlank) {
    LDiscExportSetError(data, "The disc you have inserted contains data. Please insert a blank disc.");
    return kLProcessFailed;
  }
  data.discUnusable = false;
  // Widened before multiplying, because the product can pass 32 bits: 2295104 sectors of 2048
  // bytes make 4700372992.
  capacity = static_cast<long long>(burner->mediaSectors) * 2048;
  return kLProcessCompleted;
}

// Waits for a disc like the first one in the chosen burner: 0 go on, 1 the user gave up,
// 2 the drive is gone (reason in the record).
LProcessResult WaitForDisc(platform::ui::Window* parent, LVideoExportProcessData& data, int projectType,
                           long long capacity) {
  for (;;) {
    // A new list each round, so a disc changed while a question was open is seen.
    ProcessFindBurners list;
    const LBurnerRecord* burner = nullptr;
    // The drive is looked up only after a completed search, and the loop ends only with a burner
    // found, so the pointer is valid below. Cancelling here counts as a failure, unlike the disc
    // questions further down.
    while (LFindBurnersWithDialog(parent, list) != kLProcessCompleted ||
           (burner = list.FindDrive(data.exportSettings->Disc.IDDrive)) == nullptr) {
      if (!LDiscExportAsk(parent, "Could not initialize the disc drive for burning. Would you like to retry?", "Error",
                          "Retry", "Cancel")) {
        LDiscExportSetNoDriveError(data, list);
        return kLProcessFailed;
      }
      list = ProcessFindBurners();
    }
    if (IsMediaMatchProject(burner->mediaType, projectType)) {
      // Bitrates were fitted to the first disc's capacity, so an equal or larger disc will do.
      if (static_cast<long long>(burner->mediaSectors) * 2048 >= capacity) return kLProcessCompleted;
      if (!LDiscExportAsk(parent,
                          "The disc you have inserted is smaller than the one you had before. This means your "
                          "movie might not fit on the disc. Please re-insert the previous disc, then click "
                          "Continue.",
                          "Error", "Continue", "Cancel"))
        return kLProcessStopped;
    } else if (burner->mediaType == kNoDisc) {
      if (!LDiscExportAsk(parent, "Please re-insert the disc, then click Continue.", "Error", "Continue", "Cancel"))
        return kLProcessStopped;
    } else {
      char message[200];
      snprintf(message, sizeof message,
               "Wrong type of disc inserted. Please re-insert the %s disc, then press Continue.",
               projectType == kLBurnProjectDVDVideo ? "DVD" : "BD");
      if (!LDiscExportAsk(parent, message, "Wrong Disc Type", "Continue", "Cancel")) return kLProcessStopped;
    }
  }
}

}  // namespace

LProcessResult LVideoExportDiscMovie(LVideoExportProcessData& data, platform::ui::Window* parent) {
  LVideoExportSettings& settings = *data.exportSettings;
  data.errorText[0] = 0;
  data.discUnusable = false;
  const bool bluray = settings.Type == kLExportBlurayMovieDisc;
  const int projectType = bluray ? kLBurnProjectBluray : kLBurnProjectDVDVideo;
  const bool image = settings.Disc.IDDrive == kLBurnDriveImageFile;

  LDiskBurnSettings burn;
  burn.drive = settings.Disc.IDDrive;
  // Stored ahead of the checks, so the chosen drive stays the default even when the job then
  // fails.
  burn.SaveAsDefaultSettings();

  long long capacity = kDVDImageCapacity;
  if (image) {
    if (!LDiscExportCheckImagePath(data, settings.Disc.ImagePath)) return kLProcessFailed;
  } else if (CheckDrive(parent, data, projectType, capacity) != kLProcessCompleted) {
    return kLProcessFailed;
  }

  LVideoOutputSettings& output = *data.outputSettings;
  // Fitted rates replace those in the output settings. Two hours with 96 kbit/s sound give an
  // average of 4978 for an image, while 200 hours leave about 52 kbit/s in total, less than the
  // sound alone, and give zero.
  if (!bluray && settings.Disc.DVD.AutoBitrate) {
    unsigned maximum = 9000;
    const unsigned average =
        LCalculateDVDBitrate(data.videoSource.GetLength(), output.VOB.AudioBitrate, maximum, capacity);
    // Nothing is worth authoring when no rate fills the disc.
    if (average == 0) {
      LDiscExportSetError(data, "The movie does not fit on the disc. Shorten it or use a larger disc.");
      return kLProcessFailed;
    }
    output.VOB.AverageBitrate = static_cast<int>(average);
    output.VOB.MaximumBitrate = static_cast<int>(maximum);
  }
  // The author is handed only the section name, not this object, so the values have to be stored
  // before it is created.
  output.Save();

  // A job the caller prepared with its menus authors in the folder it was made with.
  if (data.author && data.authoringFolder[0] == 0)
    snprintf(data.authoringFolder, sizeof data.authoringFolder, "%s", data.author->GetFolder().c_str());
  // Built after a prepared job's folder name is copied in, so Prepare treats that folder as the
  // caller's and it is not deleted whole.
  AuthoringFolder folder(data);
  if (!folder.Prepare()) {
    LDiscExportSetError(data, GetBurnErrorMessage(kLBurnErrorFolderNotWritable));
    return kLProcessFailed;
  }
  LUserSettingSetString("Settings", "VOBFolder", (std::string(data.authoringFolder) + "/VIDEO_TS").c_str());

  // Declared after the folder guard and therefore destroyed before it, so the author is gone when
  // its folder is removed.
  std::optional<LMovieAuthor> own;
  if (!data.author)
    own.emplace(bluray ? kLMovieTypeBluray : kLMovieTypeDVD, data.authoringFolder, settings.Disc.Name,
                output.GetSectionName());
  LMovieAuthor& author = data.author ? *data.author : *own;
  author.GetManager().SetDiscName(settings.Disc.Name);
  if (image) author.GetManager().SetImagePath(settings.Disc.ImagePath);
  LCountedPtr<ChapterPoints> chapters = data.chapterPoints ? data.chapterPoints : LCountedPtr<ChapterPoints>(new ChapterPoints());
  // Entries a designer added to see the movie go; the movie itself comes once.
  author.GetManager().GetTitle(1)->DeleteVideos();
  author.GetManager().GetTitle(1)->AddVideoSource(data.titleName, data.videoSource, data.soundSource, chapters,
                                                  LCountedPtr<LSubtitleContainer>(new LSubtitleContainer()));

  LProcessResult result = RunStage(parent, author, LMovieAuthorManager::kStageAuthor, data);
  // An image is written once, with no disc to wait for and no offer of another; a failed or
  // cancelled authoring returns as it is.
  if (result != kLProcessCompleted || image) {
    if (result == kLProcessCompleted) result = RunStage(parent, author, LMovieAuthorManager::kStageBurn, data);
    return result;
  }
  for (;;) {
    // Asked before the first burn too, since the disc may have been changed during the long
    // authoring.
    const LProcessResult ready = WaitForDisc(parent, data, projectType, capacity);
    if (ready != kLProcessCompleted) return ready;
    result = RunStage(parent, author, LMovieAuthorManager::kStageBurn, data);
    // A failure ends the job at once. Otherwise the question follows, and a further disc repeats
    // only the burn stage from the same authored folder.
    if (result == kLProcessFailed) return result;
    if (!LDiscExportAskBurnAnother(parent)) return result;
  }
}

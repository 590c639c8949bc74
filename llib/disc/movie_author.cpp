/*
 * Makes a DVD or a Blu-ray from one movie in two stages, each run by its own call of Process.
 * Authoring encodes the movie into the disc's folder and then writes the navigation; writing packs
 * that folder into an image and refuses to start without the navigation files. The manager, shared
 * by both, tells which stage to run and takes the error code. Once authoring has cleared an
 * earlier title, a failure or a stop leaves none of the new title's files behind, so a partial
 * title does not pass for an authored one.
 */
#include "llib/disc/movie_author.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "llib/disc/bd_menu_authoring.h"
#include "llib/disc/bd_navigation.h"
#include "llib/disc/burn_data_disk.h"
#include "llib/disc/dvd_ifo_writer.h"
#include "llib/disc/dvd_menu_buttons.h"
#include "llib/disc/dvd_menu_vob.h"
#include "llib/disc/dvd_nav_pack_completion.h"
#include "llib/disc/dvd_sound_stamps.h"
#include "llib/disc/dvd_text_subpictures.h"
#include "llib/disc/dvd_vobu_scan.h"
#include "llib/disc/iso9660_name.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/key_frame_marks.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/unix/debug_xi_string.h"
#include "llib/unix/file.h"

namespace {

// Below this the encoder cannot make a picture worth watching: such an average comes from
// a movie far too long for the disc.
constexpr int kLowestAverageBitrate = 300;
// Takes the title set and the part: set 1, part 2 is VTS_01_2.VOB. TitleParts and IsOurFile rely
// on the same pattern.
constexpr const char* kTitleMask = "VTS_%02d_%d.VOB";
constexpr const char* kFirstPart = "VTS_01_1.VOB";
constexpr int kLastPart = 9;

// Puts the code in the manager and a text in the process, and returns the result so that a caller
// can fail in one statement. Without a detail the text is the code's own message.
LProcessResult Fail(LProcessInterface& process, LMovieAuthorManager& manager, int code,
                    const std::string& detail = std::string()) {
  manager.SetBurnErrorCode(code);
  process.SetError(detail.empty() ? GetBurnErrorMessage(code) : detail.c_str());
  return kLProcessFailed;
}

// "/disc" and "/disc/" both give "/disc/VIDEO_TS" for the name VIDEO_TS. An empty folder gives the
// bare name, which is why the authoring routines test for an empty folder themselves.
std::string Join(const std::string& folder, const char* name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The title set's files and the manager's, as an earlier run may have left them.
bool IsOurFile(const char* name) {
  if (std::strcmp(name, "VIDEO_TS.IFO") == 0 || std::strcmp(name, "VIDEO_TS.BUP") == 0 ||
      std::strcmp(name, "VIDEO_TS.VOB") == 0)
    return true;
  // Twelve characters are the prefix of seven, one for the part, the dot and an extension of
  // three. The length is tested before name[8] is read, so a shorter name is not read past its
  // end.
  if (std::strncmp(name, "VTS_01_", 7) != 0 || std::strlen(name) != 12 || name[8] != '.')
    return false;
  const char* extension = name + 9;
  return std::strcmp(extension, "IFO") == 0 || std::strcmp(extension, "BUP") == 0 ||
         std::strcmp(extension, "VOB") == 0;
}

// What the crash report names as this thread's activity while a stage runs.
struct ThreadStatus {
  // The status lasts as long as the object, so it is cleared on whichever return leaves the stage.
  explicit ThreadStatus(const char* text) { LDebugThreadStatusSet(text); }
  ~ThreadStatus() { LDebugThreadStatusClear(); }
};

// Deletes the files that IsOurFile knows and leaves the folder and anything else in it. The names
// are collected first, because POSIX does not say whether readdir notices entries removed during
// the listing. A folder that cannot be opened counts as holding nothing to remove.
void RemoveTitle(const std::string& videoTs) {
  DIR* dir = opendir(videoTs.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir))
    if (IsOurFile(e->d_name)) names.push_back(e->d_name);
  closedir(dir);
  for (const std::string& name : names) unlink(Join(videoTs, name.c_str()).c_str());
}

// Lists the parts in playing order and stops at the first one missing, so the list has no gaps.
// LDVDScanVobus counts sectors across this list, so the order matters.
std::vector<std::string> TitleParts(const std::string& videoTs) {
  std::vector<std::string> paths;
  for (int part = 1; part <= kLastPart; ++part) {
    char name[32];
    std::snprintf(name, sizeof name, "VTS_01_%d.VOB", part);
    std::string path = Join(videoTs, name);
    if (!LFile::IsFile(path.c_str())) break;
    paths.push_back(path);
  }
  return paths;
}

// The movie to encode is the first video of title 1 without a file name, as AddVideoSource leaves
// it. The pointer leads into the title's own list, so it must not be used after videos are added
// there.
const LMovieTitleVideo* TitleMovie(LMovieAuthor& author) {
  LMovieTitle* title = author.GetManager().GetTitle(1);
  if (!title) return nullptr;
  for (const LMovieTitleVideo& v : title->GetVideos())
    if (v.file.empty()) return &v;
  return nullptr;
}

// Each step needs what the one before it left: the encoded VOB files, then the dropped sound
// stamps, the scanned units, the cells, the completed NAV packs, the menus and last the IFO files.
// The scan has to follow the dropping of stamps, because it takes only a stamped pack for a unit's
// first sound.
LProcessResult Author(LProcessInterface& process, LMovieAuthor& author) {
  LMovieAuthorManager& manager = author.GetManager();
  const LMovieTitleVideo* movie = TitleMovie(author);
  if (!movie) return Fail(process, manager, kLBurnErrorMovieVideo);
  if (movie->video.Error()) return Fail(process, manager, kLBurnErrorMovieVideo);
  if (movie->sound.Error()) return Fail(process, manager, kLBurnErrorMovieSound);

  LVideoOutputSettings settings(kLOutputTypeVOB, author.GetSettingsSection().c_str());
  // Checked before the folder is touched, so this failure leaves an earlier title in place.
  if (settings.VOB.AverageBitrate < kLowestAverageBitrate)
    return Fail(process, manager, kLBurnErrorMovieDoesNotFit);
  settings.VOB.VideoCodec = kLCodecMPEG2Video;
  settings.VOB.VOBNumber = 1;
  std::snprintf(settings.VOB.VOBMask, sizeof settings.VOB.VOBMask, "%s", kTitleMask);
  settings.VOB.Menu = false;

  const std::string videoTs = Join(author.GetFolder(), "VIDEO_TS");
  // The 16 bytes leave room for a slash, a name of 12 characters such as VTS_01_1.VOB and the
  // terminating zero.
  if (author.GetFolder().empty() || videoTs.size() >= sizeof(LFilePathBuffer) - 16 ||
      (!LFile::IsFolder(videoTs.c_str()) && !LFile::CreateFolderTree(videoTs.c_str())) ||
      !LFile::TestFolderWritable(videoTs.c_str()))
    return Fail(process, manager, kLBurnErrorFolderNotWritable,
                std::string(GetBurnErrorMessage(kLBurnErrorFolderNotWritable)) + "\n" + videoTs);
  // A longer earlier run may have left a third part. TitleParts would list it after the two parts
  // of a new title, and the scan would then meet NAV packs that have no record.
  RemoveTitle(videoTs);
  std::string error;
  // A menu that cannot be made is reported now, not after the whole movie has been encoded.
  if (author.GetMenu() && !LDVDCheckMenu(*author.GetMenu(), settings.VOB.PAL, error))
    return Fail(process, manager, kLBurnErrorNavigationFailed,
                std::string(GetBurnErrorMessage(kLBurnErrorNavigationFailed)) + "\n" + error);

  // The writer marks what it wrote in the streams it is given: it gets copies.
  LCountedPtr<LSubtitleContainer> pictures;
  if (movie->subtitles && movie->subtitles->GetStreamCount() > 0) {
    // Drawn for the full frame of a DVD: 720 x 576 for PAL, 720 x 480 for NTSC.
    pictures = LDVDSubpictureStreams(*movie->subtitles, 720, settings.VOB.PAL ? 576 : 480);
    if (!pictures)
      return Fail(process, manager, kLBurnErrorEncodeFailed,
                  "The text subtitles could not be drawn.");
  }
  // Stays null when the movie has no subtitles. pictures keeps the container alive for the encoder
  // and for the language list further down.
  LSubtitleContainer* subtitles = pictures.Get();
  LVector<NAVPackData> navs;
  LVSPSourceToSink2 job;
  // The job has its own source handles, which the steps below may replace; the title's entry keeps
  // the original ones.
  job.videoSource = movie->video;
  job.soundSource = movie->sound;
  job.endAtLength = true;
  const std::string first = Join(videoTs, kFirstPart);
  if (!LVideoConvert::MatchSources(process, job.videoSource, job.soundSource, first.c_str(),
                                   job.videoSink, job.soundSink, settings, &navs, subtitles,
                                   false)) {
    RemoveTitle(videoTs);
    return Fail(process, manager, kLBurnErrorEncodeFailed);
  }
  // A chapter can only start where a VOB unit does: the encoder starts one on each
  // chapter's frame, which SetChapters below then finds. The groups up to it stay a picture
  // shorter than the encoder's own (15 or 18), so that its own never come first; the
  // multiplexer starts a unit at a key frame 0.4 s (10 or 12 pictures) after the last.
  if (movie->chapters) {
    const LKeyFrameGroups groups{settings.VOB.PAL ? 14 : 17, settings.VOB.PAL ? 10 : 12};
    job.videoSource = LKeyFrameMarksSource::OpenSource(
        job.videoSource,
        movie->chapters->GetChapters(job.videoSource.GetLength(), kLDVDMaxChapters), groups);
  }
  // This is the overload for a conversion job, not the one for LMovieAuthor at the end.
  LProcessResult result = Process(process, job, "Encoding the movie...");
  // The sinks are closed whatever the result, before the files are removed or opened again for the
  // navigation.
  job.videoSink.Close();
  job.soundSink.Close();
  // A run without a single frame leaves nothing to navigate, so it counts as a failed encoding.
  if (result == kLProcessCompleted && job.framesWritten == 0) result = kLProcessFailed;
  if (result != kLProcessCompleted) {
    RemoveTitle(videoTs);
    if (result == kLProcessStopped) {
      manager.SetBurnErrorCode(kLBurnErrorStopped);
      return result;
    }
    return Fail(process, manager, kLBurnErrorEncodeFailed);
  }

  process.SetStatus("Writing the disc navigation...", 0);
  LDVDTitleLayout layout;
  layout.pal = settings.VOB.PAL;
  layout.wide = settings.VOB.WideScreen;
  layout.audioChannels = 2;
  if (subtitles)
    for (int i = 0; i < subtitles->GetStreamCount(); ++i)
      layout.subpictureLanguages.push_back(subtitles->GetStream(i)->GetLanguage());
  // Counts the leading records whose startTime is -1; the first record with another value ends the
  // count. The scan demands exactly this many NAV packs.
  size_t records = 0;
  while (records < navs.GetSize() && navs[records].startTime == -1) ++records;
  const std::vector<std::string> parts = TitleParts(videoTs);
  // A movie without chapter points has one chapter, at 0.
  std::vector<int64_t> chapters{0};
  // From here on a step runs only if the one before it completed, so error holds the text of the
  // step that failed.
  result = LDVDDropCutSoundStamps(process, parts, error);
  if (result == kLProcessCompleted)
    result = LDVDScanVobus(process, parts, records ? &navs[0] : nullptr, records,
                           layout.pal ? 3600 : 3003, layout.vobus, error);
  // The chapters are asked for again, now with the length found in the files. There are 90 ticks
  // to a millisecond, so 5400000 ticks are 60000 ms. SetChapters has to run before the NAV packs
  // are completed, because they are written from the layout's cells.
  if (result == kLProcessCompleted) {
    const int64_t length = layout.Duration() / (kLDVDClock / 1000);
    if (movie->chapters) chapters = movie->chapters->GetChapters(length, kLDVDMaxChapters);
    layout.SetChapters(chapters);
    result = LDVDCompleteNavPacks(process, parts, layout, error);
  }
  LDVDMenuLayout menus;
  if (result == kLProcessCompleted && author.GetMenu())
    result = LDVDAuthorMenus(process, *author.GetMenu(), layout, chapters, videoTs, menus, error);
  // LDVDWriteNavigation is not given the process, so this is the last point at which a stop is
  // noticed.
  if (result == kLProcessCompleted && process.IsToStop()) result = kLProcessStopped;
  if (result == kLProcessCompleted &&
      !LDVDWriteNavigation(videoTs.c_str(), layout, error, author.GetMenu() ? &menus : nullptr))
    result = kLProcessFailed;
  // Covers every step since the encoding: the VOB files go too, because they are of no use to Burn
  // without navigation.
  if (result != kLProcessCompleted) {
    RemoveTitle(videoTs);
    if (result == kLProcessStopped) {
      manager.SetBurnErrorCode(kLBurnErrorStopped);
      return result;
    }
    return Fail(process, manager, kLBurnErrorNavigationFailed,
                std::string(GetBurnErrorMessage(kLBurnErrorNavigationFailed)) + "\n" + error);
  }
  for (size_t i = 0; i < layout.vobus.size(); ++i) {
    navs[i].startTime = layout.vobus[i].start;
    navs[i].endTime = layout.vobus[i].end;
  }
  return kLProcessCompleted;
}

// Builds the image from the folder as it stands and encodes nothing. The disc manager's IFO file
// and the title set's must both be there, as Author leaves them.
LProcessResult Burn(LProcessInterface& process, LMovieAuthor& author) {
  LMovieAuthorManager& manager = author.GetManager();
  const std::string videoTs = Join(author.GetFolder(), "VIDEO_TS");
  if (!LFile::IsFile(Join(videoTs, "VIDEO_TS.IFO").c_str()) ||
      !LFile::IsFile(Join(videoTs, "VTS_01_0.IFO").c_str()))
    return Fail(process, manager, kLBurnErrorNotAuthored);
  // Room for 32 characters, the length of an ISO 9660 volume label, and the zero. Spaces are
  // dropped, so "My Movie" becomes "MYMOVIE"; a name with no usable character leaves the label
  // empty and the fixed one is taken.
  char label[33];
  LCopyToISO9660(label, manager.GetDiscName().c_str(), sizeof label, false, true);
  LAbstractFileSystem tree(label[0] ? label : "DVD_VIDEO");
  LAbstractBurnFile& root = tree.GetRoot();
  // The movie's folder alone, with the empty AUDIO_TS folder players expect beside it.
  long time = LFile::GetFileModifiedTime(Join(videoTs, "VIDEO_TS.IFO").c_str());
  LAbstractBurnFile* folder =
      root.AddSubFile(std::make_unique<LAbstractBurnFile>(videoTs.c_str(), true, &root, 0, time));
  root.AddSubFile(std::make_unique<LAbstractBurnFile>(Join(author.GetFolder(), "AUDIO_TS").c_str(),
                                                      true, &root, 0, time));
  if (!folder || !LBurnFileAddFolderContent(*folder, videoTs.c_str()))
    return Fail(process, manager, kLBurnErrorCannotReadFile);
  LBurnDataDisk job(tree, manager.GetImagePath().c_str(), kLBurnProjectDVDVideo);
  // The image gets the same time as its folders, that of the IFO file, so it follows the authoring
  // and not the moment of writing.
  job.SetImageTime(time);
  const LProcessResult result = Process(process, job);
  // Copied whatever the result, so the caller finds the job's own code in the manager.
  manager.SetBurnErrorCode(job.GetBurnErrorCode());
  return result;
}

// ---- Blu-ray ----

constexpr const char* kBDFolders[] = {"STREAM",        "CLIPINF",        "PLAYLIST",
                                      "AUXDATA",       "BDJO",           "JAR",
                                      "META",          "BACKUP/CLIPINF", "BACKUP/PLAYLIST",
                                      "BACKUP/BDJO",   "BACKUP/JAR"};
// The longest path a run makes below the job's folder.
constexpr size_t kBDLongestName = sizeof "/BDMV/BACKUP/PLAYLIST/00000.mpls" + 8;

// The title's files as an earlier or a stopped run may have left them: the navigation goes
// first, so that no folder ever holds navigation over a missing stream.
void RemoveBlurayTitle(const std::string& bdmv) {
  // The names are relative to BDMV, so the same list serves for the copies under BACKUP. unlink's
  // result is ignored, as any of these files may not exist.
  for (const char* name : kLBDNavigationFiles) {
    unlink(Join(bdmv, name).c_str());
    unlink(Join(Join(bdmv, "BACKUP"), name).c_str());
  }
  unlink(Join(bdmv, kLBDStreamClipFile).c_str());
  unlink(Join(bdmv, kLBDStreamFile).c_str());
  LBDRemoveMenu(bdmv);
}

// Ends an authoring run that did not complete, so it must not be called with a completed result:
// it deletes the title first. A stop keeps its result and gets its own code; anything else becomes
// a failure with the given code. An empty detail is passed on empty, so that Fail does not show
// the code's message twice.
LProcessResult StopOrFail(LProcessInterface& process, LMovieAuthorManager& manager,
                          const std::string& bdmv, LProcessResult result, int code,
                          const std::string& detail = std::string()) {
  RemoveBlurayTitle(bdmv);
  if (result == kLProcessStopped) {
    manager.SetBurnErrorCode(kLBurnErrorStopped);
    return result;
  }
  return Fail(process, manager, code,
              detail.empty() ? std::string()
                             : std::string(GetBurnErrorMessage(code)) + "\n" + detail);
}

// Follows the course of Author, but encodes into a single stream file and passes no NAV records or
// subtitles to the encoder. The navigation is written once the stream is complete, and the menu
// after that.
LProcessResult AuthorBluray(LProcessInterface& process, LMovieAuthor& author) {
  LMovieAuthorManager& manager = author.GetManager();
  const LMovieTitleVideo* movie = TitleMovie(author);
  if (!movie) return Fail(process, manager, kLBurnErrorMovieVideo);
  if (movie->video.Error()) return Fail(process, manager, kLBurnErrorMovieVideo);
  if (movie->sound.Error()) return Fail(process, manager, kLBurnErrorMovieSound);

  // The templates are looked at before hours of encoding depend on them.
  LBDNavigationTemplates templates;
  std::string templatePath;
  if (!LBDLoadTemplates(templates, templatePath))
    return Fail(process, manager, kLBurnErrorMissingTemplate,
                std::string(GetBurnErrorMessage(kLBurnErrorMissingTemplate)) + "\n" + templatePath);

  const std::string bdmv = Join(author.GetFolder(), "BDMV");
  // Once this is false, the && in the lines below keeps any folder from being created, so an empty
  // or too long path leaves the disk untouched.
  bool writable = !author.GetFolder().empty() && bdmv.size() + kBDLongestName < sizeof(LFilePathBuffer);
  for (const char* folder : kBDFolders) {
    const std::string path = Join(bdmv, folder);
    writable = writable && (LFile::IsFolder(path.c_str()) || LFile::CreateFolderTree(path.c_str()));
  }
  const std::string certificate = Join(author.GetFolder(), "CERTIFICATE/BACKUP");
  writable = writable && (LFile::IsFolder(certificate.c_str()) ||
                          LFile::CreateFolderTree(certificate.c_str()));
  if (!writable || !LFile::TestFolderWritable(Join(bdmv, "STREAM").c_str()))
    return Fail(process, manager, kLBurnErrorFolderNotWritable,
                std::string(GetBurnErrorMessage(kLBurnErrorFolderNotWritable)) + "\n" + bdmv);
  RemoveBlurayTitle(bdmv);

  LVideoOutputSettings settings(kLOutputTypeM2TS, author.GetSettingsSection().c_str());
  settings.M2TS.BDAV = true;
  settings.M2TS.VideoCodec = kLCodecH264;
  settings.M2TS.AudioCodec = kLCodecPCM_BLURAY;
  // A player starts a chapter, and any seek, at the key frame at or before it: one each
  // second, as the format allows at most.
  settings.M2TS.QTV.UseKeyFrameInterval = true;
  // The interval is a count of frames: 29.97 gives 30 and 23.976 gives 24. An unset rate counts as
  // 25, and the lower limit of 1 covers rates under half a frame a second.
  settings.M2TS.QTV.MaxKeyFrameInterval =
      std::max(1, int(settings.EditOutput.Framerate > 0 ? settings.EditOutput.Framerate + 0.5 : 25));
  const std::string stream = Join(bdmv, kLBDStreamFile);
  std::snprintf(settings.M2TS.Path, sizeof settings.M2TS.Path, "%s", stream.c_str());

  LVSPSourceToSink2 job;
  job.videoSource = movie->video;
  job.soundSource = movie->sound;
  job.endAtLength = true;
  if (!LVideoConvert::MatchSources(process, job.videoSource, job.soundSource, stream.c_str(),
                                   job.videoSink, job.soundSink, settings, nullptr, nullptr,
                                   false))
    return StopOrFail(process, manager, bdmv, kLProcessFailed, kLBurnErrorEncodeFailed);
  // Each chapter's frame a key frame, an entry point the playlist's mark then names.
  if (movie->chapters)
    job.videoSource = LKeyFrameMarksSource::OpenSource(
        job.videoSource, movie->chapters->GetChapters(job.videoSource.GetLength(), kLBDMaxChapters),
        LKeyFrameGroups{});
  LProcessResult result = Process(process, job, "Encoding the movie...");
  job.videoSink.Close();
  job.soundSink.Close();
  // As for a DVD, a stream without frames is a failure.
  if (result == kLProcessCompleted && job.framesWritten == 0) result = kLProcessFailed;
  if (result != kLProcessCompleted)
    return StopOrFail(process, manager, bdmv, result, kLBurnErrorEncodeFailed);

  process.SetStatus("Writing the disc navigation...", 0);
  std::string error;
  // The templates are moved from here, so they must not be used after this call. A movie without
  // chapters passes its null pointer on.
  result = LBDWriteNavigation(process, bdmv, movie->chapters.Get(), std::move(templates), error);
  if (result == kLProcessCompleted && author.GetMenu())
    result = LBDWriteMenu(process, bdmv, *author.GetMenu(), author.GetSettingsSection().c_str(), error);
  if (result != kLProcessCompleted)
    return StopOrFail(process, manager, bdmv, result, kLBurnErrorNavigationFailed, error);
  return kLProcessCompleted;
}

// The Blu-ray counterpart of Burn. Each of the navigation files must exist, and the first one
// missing ends the stage before anything is written.
LProcessResult BurnBluray(LProcessInterface& process, LMovieAuthor& author) {
  LMovieAuthorManager& manager = author.GetManager();
  const std::string bdmv = Join(author.GetFolder(), "BDMV");
  for (const char* name : kLBDNavigationFiles)
    if (!LFile::IsFile(Join(bdmv, name).c_str()))
      return Fail(process, manager, kLBurnErrorNotAuthored);
  char label[33];
  LCopyToISO9660(label, manager.GetDiscName().c_str(), sizeof label, false, true);
  LAbstractFileSystem tree(label[0] ? label : "BLURAY");
  LAbstractBurnFile& root = tree.GetRoot();
  const long time = LFile::GetFileModifiedTime(Join(bdmv, kLBDIndexName).c_str());
  // Both folders go in at the root with all they hold; if either cannot be read, the stage fails
  // before the image is begun.
  for (const char* name : {"BDMV", "CERTIFICATE"}) {
    const std::string path = Join(author.GetFolder(), name);
    LAbstractBurnFile* folder =
        root.AddSubFile(std::make_unique<LAbstractBurnFile>(path.c_str(), true, &root, 0, time));
    if (!folder || !LBurnFileAddFolderContent(*folder, path.c_str()))
      return Fail(process, manager, kLBurnErrorCannotReadFile);
  }
  LBurnDataDisk job(tree, manager.GetImagePath().c_str(), kLBurnProjectBluray);
  job.SetImageTime(time);
  const LProcessResult result = Process(process, job);
  manager.SetBurnErrorCode(job.GetBurnErrorCode());
  return result;
}

}  // namespace

// Leaves file empty, and by that TitleMovie finds the movie to encode.
void LMovieTitle::AddVideoSource(const char* name, const LVideoSource& video,
                                 const LSoundSource& sound, LCountedPtr<ChapterPoints> chapters,
                                 LCountedPtr<LSubtitleContainer> subtitles) {
  LMovieTitleVideo v;
  v.name = name ? name : "";
  v.video = video;
  v.sound = sound;
  v.chapters = std::move(chapters);
  v.subtitles = std::move(subtitles);
  videos_.push_back(std::move(v));
}

// A video known by its file name; TitleMovie passes over it when it looks for the movie to encode.
void LMovieTitle::AddVideo(const char* name, const char* file, LCountedPtr<ChapterPoints> chapters,
                           LCountedPtr<LSubtitleContainer> subtitles) {
  LMovieTitleVideo v;
  v.name = name ? name : "";
  v.file = file ? file : "";
  v.video = LVideoSource(nullptr);
  v.chapters = std::move(chapters);
  v.subtitles = std::move(subtitles);
  videos_.push_back(std::move(v));
}

// A null folder or section becomes an empty string. An empty folder is accepted here, and the
// authoring stage then refuses it as not writable.
LMovieAuthor::LMovieAuthor(LMovieType type, const char* folder, const char* discName,
                           const char* settingsSection)
    : type_(type), folder_(folder ? folder : ""), section_(settingsSection ? settingsSection : "") {
  manager_.SetDiscName(discName);
  // The title is exchanged before any video can be added, so none is lost.
  if (type == kLMovieTypeBluray) manager_.SetTitle(std::make_unique<LBDTitle>());
}

LProcessResult Process(LProcessInterface& process, LMovieAuthor& author) {
  LMovieAuthorManager& manager = author.GetManager();
  // Cleared first, so that a code left by an earlier stage is not taken for this one's.
  manager.SetBurnErrorCode(kLBurnErrorNone);
  const bool author0 = manager.GetStage() == LMovieAuthorManager::kStageAuthor;
  if (author.GetType() == kLMovieTypeBluray) {
    // Named, so that it lives until the stage has returned; an unnamed temporary would clear the
    // status at once.
    ThreadStatus status(author0 ? "Authoring the Blu-ray disc" : "Writing the Blu-ray disc");
    return author0 ? AuthorBluray(process, author) : BurnBluray(process, author);
  }
  ThreadStatus status(manager.GetStage() == LMovieAuthorManager::kStageAuthor ? "Authoring the DVD"
                                                                              : "Writing the DVD");
  return manager.GetStage() == LMovieAuthorManager::kStageAuthor ? Author(process, author)
                                                                 : Burn(process, author);
}

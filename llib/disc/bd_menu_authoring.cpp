/*
 * Writes a menu's pages into a BDMV folder as clips with buttons, then ties them into the disc's
 * navigation. For each page WritePage has EncodePage make a temporary stream, reads it into
 * memory, completes its entry map, adds the button graphics and saves stream, clip information and
 * playlist. LBDWriteMenu saves the movie objects and then the index after all pages, so a stop or
 * failure before that leaves the old index in place. Pages already saved stay behind in that case;
 * LBDRemoveMenu deletes page files by the same numbering.
 */
#include "llib/disc/bd_menu_authoring.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "llib/disc/bd_clip_info.h"
#include "llib/disc/bd_entry_map.h"
#include "llib/disc/bd_graphics_multiplex.h"
#include "llib/disc/bd_interactive_graphics.h"
#include "llib/disc/bd_menu_navigation.h"
#include "llib/disc/bd_navigation.h"
#include "llib/disc/bd_navigation_templates.h"
#include "llib/disc/bd_playlist.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/image_video_source.h"
#include "llib/media/silence_source_base.h"
#include "llib/media/video_conversion_loop.h"
#include "llib/media/video_convert.h"
#include "llib/media/video_output_settings.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"

namespace {

// A still page is a short clip whose last picture stays: long enough for the encoder to
// settle on the picture.
constexpr int kStillPageMs = 1000;
// Numbers an earlier run may have used; a menu has far fewer pages.
constexpr int kMostPages = 200;
// Button ids of one page start this far from the last page's; a page has far fewer.
constexpr int kButtonsApart = 40;

std::string Join(const std::string& folder, const char* name) { return folder + "/" + name; }

std::string ClipName(int page) {
  char name[8];
  std::snprintf(name, sizeof name, "%05d", kLBDFirstMenuClip + page);
  return name;
}

// Paths relative to the BDMV folder, so that the clip information and playlist names also serve
// under BACKUP; LBDRemoveMenu builds the same names to delete them.
struct PageFiles {
  std::string stream, clip, playlist;
  explicit PageFiles(int page)
      : stream("STREAM/" + ClipName(page) + ".m2ts"),
        clip("CLIPINF/" + ClipName(page) + ".clpi"),
        playlist("PLAYLIST/" + ClipName(page) + ".mpls") {}
};

bool Save(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  if (LSaveFileAtomically(path.c_str(), bytes.data(), bytes.size())) return true;
  error = path;
  return false;
}

// The title's chapter marks, as its playlist lists them.
int TitleMarks(const std::string& bdmv) {
  std::vector<uint8_t> b;
  if (!LBDReadWholeFile(Join(bdmv, "PLAYLIST/00000.mpls"), b) || b.size() < 16) return 1;
  // Bytes 12 to 15 hold the offset of the mark block, whose count follows four bytes of length:
  // offset 256 puts it in bytes 260 and 261. A missing or short file counts as one mark.
  const size_t at = size_t(b[12]) << 24 | size_t(b[13]) << 16 | size_t(b[14]) << 8 | b[15];
  return at + 6 <= b.size() ? int(b[at + 4]) << 8 | b[at + 5] : 1;
}

// The page's picture (and sound, for a looping page) through the transport-stream writer,
// into a work stream beside the clip; its information lands beside it.
LProcessResult EncodePage(LProcessInterface& process, const LDiscMenu& menu, const LDiscMenuPage& page,
                          const char* section, const std::string& work, bool still) {
  LVideoOutputSettings settings(kLOutputTypeM2TS, section);
  settings.M2TS.BDAV = true;
  settings.M2TS.VideoCodec = kLCodecH264;
  settings.M2TS.AudioCodec = kLCodecPCM_BLURAY;
  std::snprintf(settings.M2TS.Path, sizeof settings.M2TS.Path, "%s", work.c_str());
  // Rounded to the nearest millisecond: 12.3456 s gives 12346.
  const int lengthMs = still ? kStillPageMs : int(menu.loopSeconds * 1000 + 0.5);
  const double rate = settings.EditOutput.Framerate > 0 ? settings.EditOutput.Framerate : 25;

  LVSPSourceToSink2 job;
  job.videoSource = LVideoSource(new LImageVideoSourceBase(page.picture, rate, lengthMs));
  if (!still && !menu.sound.Error()) {
    job.soundSource = menu.sound;
    // menu.sound serves every looping page, so each page starts it from the beginning.
    job.soundSource.Seek(LSoundTime(0));
  } else {
    // Still pages, and looping ones without usable sound, get silence as long as the picture: 1000
    // ms at 48 samples each are 48000.
    job.soundSource = LSoundSource(new LSilenceSourceBase(int64_t(lengthMs) * 48, 2, 48000));
  }
  job.endAtLength = true;
  if (job.videoSource.Error() ||
      !LVideoConvert::MatchSources(process, job.videoSource, job.soundSource, work.c_str(),
                                   job.videoSink, job.soundSink, settings, nullptr, nullptr, false))
    return kLProcessFailed;
  LProcessResult result = Process(process, job, "Encoding the menus...");
  // Closed whatever the result, before WritePage reads or deletes the files.
  job.videoSink.Close();
  job.soundSink.Close();
  if (result == kLProcessCompleted && job.framesWritten == 0) result = kLProcessFailed;
  return result;
}

LProcessResult WritePage(LProcessInterface& process, const std::string& bdmv, const LDiscMenu& menu,
                         int number, const char* section, int marks, std::string& error) {
  const LDiscMenuPage& page = menu.pages[size_t(number)];
  const bool still = menu.loopSeconds <= 0;
  const PageFiles files(number);
  const std::string work = Join(bdmv, ("STREAM/menu" + ClipName(number) + ".m2ts").c_str());
  const std::string workClip = Join(bdmv, ("STREAM/menu" + ClipName(number) + ".clpi").c_str());
  LProcessResult result = EncodePage(process, menu, page, section, work, still);
  std::vector<uint8_t> stream, clipBytes, withGraphics, clipWithGraphics;
  LBDClipInfo clip;
  // The checks stop at the first failure and their order matters: clip is read from clipBytes
  // before LBDAddStartEntry changes those bytes in place.
  if (result == kLProcessCompleted &&
      (!LBDReadWholeFile(work, stream) || !LBDReadWholeFile(workClip, clipBytes) ||
       !LBDReadClipInfo(clipBytes, clip) || !clip.HasVideo() ||
       !LBDAddStartEntry(stream, clipBytes))) {
    error = "The menu page " + std::to_string(number + 1) + " could not be encoded.";
    result = kLProcessFailed;
  }
  // Both work files go on success, failure and stop alike; on success their bytes are in memory by
  // now.
  unlink(work.c_str());
  unlink(workClip.c_str());
  if (result != kLProcessCompleted) {
    if (result == kLProcessFailed && error.empty())
      error = "The menu page " + std::to_string(number + 1) + " could not be encoded.";
    return result;
  }

  std::vector<std::vector<LBDCommand>> commands;
  for (const LDiscMenuButton& b : page.buttons)
    commands.push_back(LBDMenuButtonCommands(b, int(menu.pages.size()), marks));
  LBDGraphicsFrame frame;
  frame.rateCode = clip.Video()->formatRate & 0x0F;
  frame.width = LVideoOutputSettings(kLOutputTypeM2TS, section).M2TS.WideScreen ? 1920 : 1440;
  // Page number 2 gets ids 80 to 119. The limit of 40 buttons in LBDWriteMenu keeps the ranges
  // apart, and 200 pages end at id 7999, under the bound of 0x1FDF (8159) that the graphics code
  // sets.
  frame.firstButton = uint16_t(number * kButtonsApart);
  frame.keepSelection = !still;
  const std::vector<std::vector<uint8_t>> segments =
      LBDInteractiveGraphicsSegments(page, menu.highlight, frame, commands);
  // The buttons are ready a moment before the page's first picture (90 kHz).
  const int64_t shown = int64_t(clip.start) * 2;
  // clip.start counts at 45 kHz, hence the doubling, and 9000 ticks are 0.1 s: a start of 45000
  // shows the buttons at 90000 and decodes them at 81000. clip is read again at the end so that
  // the playlist is built from the information that lists the graphics stream.
  if (segments.empty() ||
      !LBDAddGraphicsStream(stream, clipBytes, segments, shown - 9000, shown, withGraphics,
                            clipWithGraphics) ||
      !LBDReadClipInfo(clipWithGraphics, clip)) {
    error = "The buttons of menu page " + std::to_string(number + 1) + " could not be made.";
    return kLProcessFailed;
  }
  stream.clear();
  const std::vector<uint8_t> playlist =
      LBDPlaylistBytes(clip, ClipName(number).c_str(), {clip.start}, still);
  if (playlist.empty()) {
    error = "The playlist of menu page " + std::to_string(number + 1) + " could not be made.";
    return kLProcessFailed;
  }
  // The last point where a stop is noticed for this page: its files belong together and are saved
  // without a further check.
  if (process.IsToStop()) return kLProcessStopped;
  if (!Save(Join(bdmv, files.stream.c_str()), withGraphics, error)) return kLProcessFailed;
  for (const std::string& folder : {bdmv, Join(bdmv, "BACKUP")})
    if (!Save(Join(folder, files.clip.c_str()), clipWithGraphics, error) ||
        !Save(Join(folder, files.playlist.c_str()), playlist, error))
      return kLProcessFailed;
  return kLProcessCompleted;
}

}  // namespace

LProcessResult LBDWriteMenu(LProcessInterface& process, const std::string& bdmv,
                            const LDiscMenu& menu, const char* settingsSection, std::string& error) {
  if (menu.pages.empty() || int(menu.pages.size()) > kMostPages) {
    error = "The menu has no pages, or too many.";
    return kLProcessFailed;
  }
  // All pages are checked before the first is encoded, so a page with too many buttons costs no
  // encoding and leaves no files.
  for (size_t k = 0; k < menu.pages.size(); ++k)
    if (menu.pages[k].buttons.size() > size_t(kButtonsApart)) {
      error = "The menu page " + std::to_string(k + 1) + " has more than " +
              std::to_string(kButtonsApart) + " buttons.";
      return kLProcessFailed;
    }
  const int marks = TitleMarks(bdmv);
  for (size_t k = 0; k < menu.pages.size(); ++k) {
    if (process.IsToStop()) return kLProcessStopped;
    const LProcessResult result = WritePage(process, bdmv, menu, int(k), settingsSection, marks, error);
    if (result != kLProcessCompleted) return result;
  }
  std::vector<uint8_t> index;
  // The title's index must already be in the folder; it is altered in memory here and saved after
  // the movie objects.
  if (!LBDReadWholeFile(Join(bdmv, kLBDIndexName), index) || !LBDFillIndexForMenu(index)) {
    error = "The index of the title could not be read.";
    return kLProcessFailed;
  }
  const std::vector<uint8_t> objects = LBDMenuMovieObjects(int(menu.pages.size()));
  if (process.IsToStop()) return kLProcessStopped;
  for (const std::string& folder : {bdmv, Join(bdmv, "BACKUP")})
    if (!Save(Join(folder, kLBDMovieObjectName), objects, error)) return kLProcessFailed;
  for (const std::string& folder : {bdmv, Join(bdmv, "BACKUP")})
    if (!Save(Join(folder, kLBDIndexName), index, error)) return kLProcessFailed;
  return kLProcessCompleted;
}

void LBDRemoveMenu(const std::string& bdmv) {
  // Pages are written in order of number, so the first number past 0 with nothing to delete ends
  // the search: with pages 0 to 4 present the loop stops at 5.
  for (int k = 0; k < kMostPages; ++k) {
    const PageFiles files(k);
    bool any = false;
    // unlink stands to the left of the ||, so it runs for each name even once any is true.
    for (const std::string* name : {&files.playlist, &files.clip})
      for (const std::string& folder : {bdmv, Join(bdmv, "BACKUP")})
        any = unlink(Join(folder, name->c_str()).c_str()) == 0 || any;
    any = unlink(Join(bdmv, files.stream.c_str()).c_str()) == 0 || any;
    // Work files do not count towards any, but they go before the break. If a run died while
    // encoding page 2, pages 0 and 1 are found and deleted, and the work files of page 2 are still
    // removed before the loop ends there.
    for (const char* work : {".m2ts", ".clpi"})
      unlink(Join(bdmv, ("STREAM/menu" + ClipName(k) + work).c_str()).c_str());
    if (!any && k > 0) break;
  }
}

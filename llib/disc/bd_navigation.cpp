/*
 * Turns the clip information left beside an encoded stream into a title's playlist, clip
 * information, movie objects and index, written to the BDMV folder and then to its BACKUP. All
 * four are built in memory before the first is saved, so bad input fails with no navigation file
 * touched.
 */
#include "llib/disc/bd_navigation.h"

#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "llib/disc/bd_clip_info.h"
#include "llib/disc/bd_entry_map.h"
#include "llib/disc/bd_playlist.h"
#include "llib/unix/atomic_file_writer.h"

namespace {

std::string Join(const std::string& folder, const char* name) { return folder + "/" + name; }

// The first picture lies within the stream's first aligned units, after the tables.
std::vector<uint8_t> StreamHead(const std::string& path) {
  // 64 aligned units of 6144 bytes, 393216 in all; a shorter stream gives what it has, one that
  // can't be opened gives an empty head.
  std::vector<uint8_t> head(192 * 32 * 64);
  FILE* f = std::fopen(path.c_str(), "rb");
  head.resize(f ? std::fread(head.data(), 1, head.size(), f) : 0);
  if (f) std::fclose(f);
  return head;
}

}  // namespace

LProcessResult LBDWriteNavigation(LProcessInterface& process, const std::string& bdmv,
                                  const ChapterPoints* chapters, LBDNavigationTemplates templates,
                                  std::string& error) {
  std::vector<uint8_t> clipBytes;
  LBDClipInfo clip;
  const std::string written = Join(bdmv, kLBDStreamClipFile);
  if (!LBDReadWholeFile(written, clipBytes) || !LBDReadClipInfo(clipBytes, clip) || !clip.HasVideo() ||
      !LBDAddStartEntry(StreamHead(Join(bdmv, kLBDStreamFile)), clipBytes)) {
    error = "The clip information of the stream is missing or damaged.";
    return kLProcessFailed;
  }
  // Clip times count at 45 kHz, so 540000 ticks make 12000 ms; widened first, so the subtraction
  // is done in 64 bits.
  const int64_t length = (int64_t(clip.end) - clip.start) / 45;
  const std::vector<uint32_t> marks = LBDChapterMarks(
      clip, chapters ? chapters->GetChapters(length, kLBDMaxChapters) : std::vector<int64_t>{0});
  const std::vector<uint8_t> playlist = LBDPlaylistBytes(clip, "00000", marks);
  if (playlist.empty() || !LBDFillIndex(templates.index, clip.Video()->formatRate) ||
      !LBDFillMovieObjects(templates.objects, 0)) {
    error = "The playlist could not be made from the clip information.";
    return kLProcessFailed;
  }
  // Paired by position with kLBDNavigationFiles; the assertion below checks the count, not the
  // order.
  const std::vector<uint8_t>* contents[] = {&playlist, &clipBytes, &templates.objects,
                                            &templates.index};
  static_assert(std::size(contents) == std::size(kLBDNavigationFiles));
  for (const std::string& folder : {bdmv, Join(bdmv, "BACKUP")})
    for (size_t i = 0; i < std::size(kLBDNavigationFiles); ++i) {
      if (process.IsToStop()) return kLProcessStopped;
      const std::string path = Join(folder, kLBDNavigationFiles[i]);
      if (!LSaveFileAtomically(path.c_str(), contents[i]->data(), contents[i]->size())) {
        error = path;
        return kLProcessFailed;
      }
    }
  // Removed only once both copies are saved: a stopped or failed run still has its input.
  unlink(written.c_str());
  return kLProcessCompleted;
}

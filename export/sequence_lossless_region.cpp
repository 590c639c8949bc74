/*
 * Decides which stretches of a sequence can go into an H.264 output as the source files' own
 * packets, and fills the export data with those stretches and with rendered sources for the rest.
 * Clips shown unaltered are gathered with their opened files, and one file is picked as the
 * reference that the others must match. The timeline is split at each cut, and segments showing
 * only one such clip become regions, which are joined, moved to key frames and laid out in
 * timeline order with encoded gaps between them. Times are in milliseconds, and a key frame index
 * must already be in the engine's cache.
 */
#include "export/sequence_lossless_region.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/engine.h"
#include "engine/video_index_import.h"
#include "export/video_lossless_export.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/unix/file.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/sequence_open_source_flags.h"
#include "project/video_position_list.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// The value FFmpeg gives a profile or level it could not determine.
constexpr int kUnknownProfileOrLevel = -99;

// Copied packets enter the output as they are, so the codec chosen for the container has to be
// H.264 already. AVI is tested through its two type fields instead, and a type not listed here is
// never copied into.
bool IsCopyableOutput(const LVideoOutputSettings& output) {
  switch (output.GetType()) {
    case kLOutputTypeAVI: return output.AVI.Type == 0 && output.AVI.FFMPEG.Type == 2;
    case kLOutputTypeMP4: return output.MP4.VideoCodec == kLCodecH264;
    case kLOutputTypeMOV: return output.MOV.VideoCodec == kLCodecH264;
    case kLOutputTypeFLV: return output.FLV.VideoCodec == kLCodecH264;
    case kLOutputTypeMKV: return output.MKV.VideoCodec == kLCodecH264;
    default: return false;
  }
}

// Works on the path's spelling alone and ignores case, so "out.MP4" passes.
bool HasCopyableExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  // A slash after the last dot means the dot belongs to a folder: "/my.mp4/out" has no extension.
  if (!dot || std::strchr(dot, '/')) return false;
  for (const char* extension : {".flv", ".avi", ".mkv", ".mov", ".mp4", ".webm"})
    if (strcasecmp(dot, extension) == 0) return true;
  return false;
}

// Appends one unit behind a four-byte start code, so units appended in turn form one continuous
// stream.
void AppendStartCodeUnit(std::vector<uint8_t>& out, const uint8_t* unit, size_t size) {
  static const uint8_t kStartCode[4] = {0, 0, 0, 1};
  out.insert(out.end(), kStartCode, kStartCode + 4);
  out.insert(out.end(), unit, unit + size);
}

// The render cache's index of the file; false when it holds none that loads.
bool LoadCachedIndex(LProcessInterface& process, QMEngine& engine, const char* path, LVideoFileIndex& index) {
  QMCacheID id;
  QMGetVideoFileIndexCacheID(id, path);
  QMCacheFile file;
  if (!engine.GetCacheManager().GetCacheFile(id, file) || file.dataFilePath.IsEmpty()) return false;
  return index.LoadFromFile(process, file.dataFilePath.GetString()) == kLProcessCompleted && index.count > 0;
}

// Opens the file and fills what the copy needs to know of its video stream; null when
// it cannot be copied.
std::unique_ptr<QMSequenceFile> OpenSequenceFile(LProcessInterface& process, QMEngine& engine, const char* path) {
  // A path must be shorter than kLFilePathSize, leaving room for its terminating zero.
  if (std::strlen(path) >= kLFilePathSize || !LFile::IsFile(path)) return nullptr;
  AVFormatContext* context = nullptr;
  if (lff::av_open_input_file(&context, path, nullptr, 0, nullptr) < 0) return nullptr;
  std::unique_ptr<QMSequenceFile> file;
  if (lff::av_find_stream_info(context) >= 0) {
    const int stream = lff::av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodecParameters* p = stream >= 0 ? context->streams[stream]->codecpar : nullptr;
    // The profile, the level and the picture size all have to be known, because they are later
    // compared between files and handed to the export. video_delay is the number of frames the
    // decoder holds back for reordering; above zero it means B-frames.
    if (p && p->codec_id == AV_CODEC_ID_H264 && p->video_delay >= 0 && p->width > 0 && p->height > 0 &&
        p->profile != kUnknownProfileOrLevel && p->profile >= 0 && p->level != kUnknownProfileOrLevel &&
        p->level > 0) {
      file = std::make_unique<QMSequenceFile>();
      file->path = path;
      file->nativeWidth = file->codedWidth = p->width;
      file->nativeHeight = file->codedHeight = p->height;
      file->profile = p->profile;
      file->level = p->level;
      file->reordered = p->video_delay > 0;
      const AVStream& s = *context->streams[stream];
      file->timeBaseNum = s.time_base.num;
      file->timeBaseDen = s.time_base.den;
      // A stream that reports no start time counts from 0. Index times have this value subtracted,
      // so that they count from the stream's start as clip positions do.
      file->startTime = s.start_time == AV_NOPTS_VALUE ? 0 : s.start_time;
      // A time base with a zero or negative part cannot convert time stamps to milliseconds.
      if (file->timeBaseNum <= 0 || file->timeBaseDen <= 0) file.reset();
      if (file && !QMH264ParameterSetsAsStartCodes(p->extradata, p->extradata_size, file->parameterSets,
                                                   file->lengthPrefixed))
        file.reset();
    }
  }
  // The stream and its codec parameters belong to the context, so it is closed only after they
  // have been copied out, and also when the file was turned down.
  lff::av_close_input_file(&context);
  if (file && !LoadCachedIndex(process, engine, path, file->index)) file.reset();
  return file;
}

// True when packets of both files can follow each other under a single set of parameter sets.
// Those are compared byte for byte, and the framing must agree too, since the export is told only
// once whether packets use start codes.
bool SameStream(const QMSequenceFile& a, const QMSequenceFile& b) {
  return a.profile == b.profile && a.level == b.level && a.nativeWidth == b.nativeWidth &&
         a.nativeHeight == b.nativeHeight && a.codedWidth == b.codedWidth && a.codedHeight == b.codedHeight &&
         a.lengthPrefixed == b.lengthPrefixed && a.parameterSets == b.parameterSets;
}

// True when the clip shows a video file's pictures unchanged. The speed must be exactly 1.0,
// because regions are later mapped from timeline to file by adding equal lengths. shown may be set
// even when the result is false, so use it only after true.
bool QualifiesForCopy(const QMProject& project, const QMTrackClip& clip, const QMClipVideo*& shown) {
  const QMClip* original = project.GetClip(clip.shownClip);
  if (!original || original->GetType() != kQMClipVideo) return false;
  shown = static_cast<const QMClipVideo*>(original);
  // A flipped or stereoscopic picture differs from the file's as much as a rotated one.
  return shown->rotation == 0 && !shown->flippedHorizontally && !shown->flippedVertically &&
         shown->stereoFormat < 2 && clip.GetEffectChain().effects.IsEmpty() && clip.GetEffectChain().speed == 1.0;
}

// Collects the times at which what is on screen may change: the edges of subtitles, clips and
// transitions. Between two neighbouring cuts no clip begins or ends, so a segment can be judged as
// a whole.
void CollectCuts(const QMSequence& sequence, bool subtitles, LVideoPositionList& cuts) {
  if (subtitles)
    for (const QMSubtitleClip& subtitle : sequence.subtitleTrack.clips) {
      cuts.Add(subtitle.startOffset);
      cuts.Add(int(std::min<int64_t>(subtitle.GetOffsetEnd(), INT_MAX)));
    }
  for (const QMTrack& track : sequence.tracks) {
    // Audio does not affect the picture; the sound is opened for the whole sequence separately.
    if (track.type == kQMTrackAudio) continue;
    for (const QMTrackClip& clip : track.clips) {
      cuts.Add(clip.offset);
      cuts.Add(clip.GetOffsetEnd(true));
    }
    for (const QMTransitionBase& transition : track.transitions) {
      if (const QMTrackClip* b = track.GetClip(transition.hclipb)) cuts.Add(b->offset + transition.durationb);
      // With no second clip the whole transition lies before the first clip's end. For an end of
      // 1000 and durations of 100 and 200 the cut is at 700; with a second clip it is at 900.
      if (const QMTrackClip* a = track.GetClip(transition.hclipa))
        cuts.Add(a->GetOffsetEnd(true) - transition.durationa - (transition.hclipb ? 0 : transition.durationb));
    }
  }
  // Segments are read as pairs of neighbouring cuts, so the list must ascend, and a repeated cut
  // would make an empty segment.
  cuts.SortAscending();
  cuts.RemoveDuplicates();
}

// False when a transition's first clip is not on the sequence.
bool CollectTransitions(const QMSequence& sequence, std::vector<QMSequenceTransitionRegion>& regions) {
  // Puts each transition on the timeline, measured from the end of its first clip. With an end of
  // 1000 and durations of 100 and 200, a transition into a second clip covers 900 to 1200, and one
  // without covers 700 to 1000.
  for (const QMTrack& track : sequence.tracks)
    for (const QMTransitionBase& transition : track.transitions) {
      const QMTrackClip* a = sequence.GetTrackClip(transition.hclipa);
      if (!a) return false;
      const int end = a->GetOffsetEnd(true);
      if (transition.hclipb)
        regions.push_back({end - transition.durationa, end + transition.durationb});
      else
        regions.push_back({end - transition.durationa - transition.durationb, end});
    }
  return true;
}

// Tells whether the segment from c to d shows the clip's own track alone. A transition that starts
// or ends within it rules it out, as do a shown subtitle and content on another track that is not
// audio.
bool IsSegmentFree(const QMSequence& sequence, bool subtitles, const std::vector<QMSequenceTransitionRegion>& transitions,
                   uint32_t ownTrack, int c, int d) {
  if (subtitles && !sequence.subtitleTrack.IsRegionEmpty(c, d)) return false;
  for (const QMSequenceTransitionRegion& r : transitions)
    if ((r.start >= c && r.start < d) || (r.end > c && r.end <= d)) return false;
  for (const QMTrack& track : sequence.tracks)
    if (track.type != kQMTrackAudio && track.handle != ownTrack && !track.IsRegionEmpty(c, d, 0)) return false;
  return true;
}

// The file's first key frame at or after ms, in ms; -1 when none.
int NextKeyFrame(const QMSequenceFile& file, int ms) {
  const AVRational timeBase{file.timeBaseNum, file.timeBaseDen};
  for (int i = 0; i < file.index.count; ++i) {
    const LVideoFileIndexEntry& entry = file.index.entries[i];
    // The presentation time is preferred, as cuts are made by what is shown; the other stamp
    // stands in when there is none. An entry with neither is skipped.
    int64_t time = entry.presentationTimeStamp != INT64_MIN ? entry.presentationTimeStamp : entry.timeStamp;
    if (time == INT64_MIN || !entry.keyFrame) continue;
    // In a 1/90000 time base, a stamp of 183600 with a start time of 3600 leaves 180000, which is
    // 2000 ms.
    const int64_t at = lff::av_rescale_q(time - file.startTime, timeBase, {1, 1000});
    if (at >= ms) return at > INT_MAX ? -1 : int(at);
  }
  return -1;
}

// The file's last key frame at or before ms, in ms; -1 when none. And the time of its
// last frame shown.
int KeyFrameAtOrBefore(const QMSequenceFile& file, int ms) {
  const AVRational timeBase{file.timeBaseNum, file.timeBaseDen};
  int64_t found = -1;
  for (int i = 0; i < file.index.count; ++i) {
    const LVideoFileIndexEntry& entry = file.index.entries[i];
    int64_t time = entry.presentationTimeStamp != INT64_MIN ? entry.presentationTimeStamp : entry.timeStamp;
    if (time == INT64_MIN || !entry.keyFrame) continue;
    const int64_t at = lff::av_rescale_q(time - file.startTime, timeBase, {1, 1000});
    // Takes the largest match instead of stopping at the first, so the entries need not be in
    // order of time.
    if (at <= ms) found = std::max(found, at);
  }
  return int(found);
}

// Looks through the whole index, because with B-frames the last entry stored need not be the last
// one shown. Gives -1 when no entry has a time.
int64_t LastFrameTime(const QMSequenceFile& file) {
  const AVRational timeBase{file.timeBaseNum, file.timeBaseDen};
  int64_t last = -1;
  for (int i = 0; i < file.index.count; ++i) {
    const LVideoFileIndexEntry& entry = file.index.entries[i];
    int64_t time = entry.presentationTimeStamp != INT64_MIN ? entry.presentationTimeStamp : entry.timeStamp;
    if (time != INT64_MIN) last = std::max(last, lff::av_rescale_q(time - file.startTime, timeBase, {1, 1000}));
  }
  return last;
}

}  // namespace

// Rewrites a stream's H.264 extradata as units with start codes and reports how its packets are
// framed. Data that already begins with a start code and a sequence parameter set is taken over
// unchanged; otherwise it must be an avcC record, whose units are unpacked one by one.
// lengthPrefixed has meaning only when the result is true.
bool QMH264ParameterSetsAsStartCodes(const uint8_t* data, int size, std::vector<uint8_t>& out, bool& lengthPrefixed) {
  out.clear();
  if (!data || size <= 0) return false;
  static const uint8_t kSequenceParameterSet[5] = {0, 0, 0, 1, 0x67};
  if (size >= 5 && std::memcmp(data, kSequenceParameterSet, 5) == 0) {
    out.assign(data, data + size);
    lengthPrefixed = false;
    return true;
  }
  // AvcC: version 1, profile, compatibility, level, length size, then the sequence and
  // The picture parameter sets, each counted and each with a 16-bit length.
  // Only 4-byte lengths: the encoded stretches between copied ones are written with those.
  if (size < 7 || data[0] != 1 || (data[4] & 3) != 3) return false;
  // The counts begin after the five header bytes. The first pass reads sequence parameter sets,
  // the second picture parameter sets.
  size_t at = 5;
  for (int kind = 0; kind < 2; ++kind) {
    if (at >= size_t(size)) return false;
    // The sequence set count fills only the low five bits of its byte, so 0xE1 means one set; the
    // picture set count uses the whole byte.
    const int count = kind == 0 ? data[at] & 0x1F : data[at];
    ++at;
    for (int i = 0; i < count; ++i) {
      if (at + 2 > size_t(size)) return false;
      const size_t length = size_t(data[at]) << 8 | data[at + 1];
      at += 2;
      // The declared length is checked against the data before anything is copied, so a truncated
      // record fails instead of being read past its end.
      if (length == 0 || at + length > size_t(size)) return false;
      AppendStartCodeUnit(out, data + at, length);
      at += length;
    }
  }
  // The first unit must be a sequence parameter set.
  lengthPrefixed = true;
  // out[4] is the first byte after the first start code, and its low five bits are the unit type:
  // 0x67 gives 7. If both counts were zero, out is empty and the size test ends the check before
  // that byte is read.
  if (out.size() < 5 || (out[4] & 0x1F) != 7) {
    out.clear();
    return false;
  }
  return true;
}

// Plans the export and fills data with its sound, stream identity and parts. It gives
// kLProcessStopped as soon as it notices a stop request, and kLProcessFailed when the sequence
// does not suit copying or a source will not open. Data may be partly filled in both cases, so its
// parts are complete only after kLProcessCompleted.
LProcessResult QMCalculateSequenceLosslessExportData(LProcessInterface& process, QMVideoLosslessExportProcessData& data,
                                                     const QMProject& project, uint32_t sequenceHandle,
                                                     QMEngine* engine, const LVideoExportSettings& settings) {
  if (process.IsToStop()) return kLProcessStopped;
  data.exportSettings = settings;
  const QMSequence* found = const_cast<QMProject&>(project).GetSequence(sequenceHandle);
  if (!found || !engine) return kLProcessFailed;
  const QMSequence& sequence = *found;

  // An H.264 output into a container that takes copied H.264.
  LVideoOutputSettings output;
  LVideoFormat format;
  settings.GetVideoOutputSettings(output, format);
  const char* path = settings.Computer.FilePath;
  if (!IsCopyableOutput(output) || !HasCopyableExtension(path) || std::strlen(path) >= kLFilePathSize)
    return kLProcessFailed;
  const int width = int(format.imageFormat.width), height = int(format.imageFormat.height);

  // The cuts and the files that may be copied.
  const bool subtitles = sequence.subtitlesShown;
  LVideoPositionList cuts(100);
  CollectCuts(sequence, subtitles, cuts);
  std::vector<std::unique_ptr<QMSequenceFile>> files;
  std::vector<QMSequenceFileInstance> instances;
  for (const QMTrack& track : sequence.tracks) {
    if (track.type == kQMTrackAudio) continue;
    for (const QMTrackClip& clip : track.clips) {
      if (process.IsToStop()) return kLProcessStopped;
      const QMClipVideo* shown = nullptr;
      if (!QualifiesForCopy(project, clip, shown)) continue;
      QMSequenceFile* file = nullptr;
      // Clips of one file share a single QMSequenceFile. The vector holds pointers, so the
      // addresses kept in instances stay valid while it grows.
      for (auto& known : files)
        if (known->path == shown->GetFilePath()) file = known.get();
      if (!file) {
        std::unique_ptr<QMSequenceFile> opened = OpenSequenceFile(process, *engine, shown->GetFilePath());
        if (process.IsToStop()) return kLProcessStopped;
        if (!opened) continue;
        files.push_back(std::move(opened));
        file = files.back().get();
      }
      // Adds up all clips of the file: two clips of 3000 and 5000 count as 8000 when the main file
      // is chosen.
      file->totalDuration += clip.GetDuration(true);
      instances.push_back({file, clip.handle, track.handle});
    }
  }
  if (files.empty() || instances.empty()) return kLProcessFailed;

  // The file most of the sequence shows at the output's size.
  const QMSequenceFile* main = nullptr;
  // On equal durations the file met first stays. One of another size cannot be chosen, since its
  // pictures would need scaling.
  for (auto& file : files)
    if (file->nativeWidth == width && file->nativeHeight == height &&
        (!main || file->totalDuration > main->totalDuration))
      main = file.get();
  // AVI carries start-code packets only, and no presentation times apart from decoding ones.
  if (!main || (output.GetType() == kLOutputTypeAVI && (main->lengthPrefixed || main->reordered)))
    return kLProcessFailed;

  // The segments between cuts that show one such clip and nothing else.
  std::vector<QMSequenceTransitionRegion> transitions;
  if (!CollectTransitions(sequence, transitions)) return kLProcessFailed;
  std::vector<QMSequenceLosslessRegion> regions;
  for (const QMSequenceFileInstance& instance : instances) {
    // Clips of other files may be copied too, as long as their stream matches the main file's.
    if (!SameStream(*instance.file, *main)) continue;
    const QMTrackClip& clip = *sequence.GetTrackClip(instance.trackClip);
    const int clipStart = clip.offset, clipEnd = clip.GetOffsetEnd(true);
    for (size_t i = 0; i < cuts.GetCount(); ++i) {
      // The last cut opens a segment without an end, which the clip's own end then limits.
      const int c = cuts[i], d = i + 1 < cuts.GetCount() ? cuts[i + 1] : INT_MAX;
      if (!(c < clipEnd && clipStart < d) || !IsSegmentFree(sequence, subtitles, transitions, instance.track, c, d))
        continue;
      QMSequenceLosslessRegion region;
      region.file = instance.file;
      region.trackClip = instance.trackClip;
      region.timelineStart = std::max(c, clipStart);
      region.timelineEnd = std::min(d, clipEnd);
      region.headTrim = std::max(0, c - clipStart);
      region.tailTrim = std::min(0, clipEnd - d);
      // For a clip at 0 to 10000 whose in point is 2000, the segment from 4000 to 10000 has a head
      // trim of 4000 and so covers 6000 to 12000 of the file.
      region.fileStart = clip.GetIn(false) + region.headTrim;
      region.fileEnd = region.fileStart + (region.timelineEnd - region.timelineStart);
      regions.push_back(region);
    }
  }
  // Joining compares each region only with the one before it, and the final layout walks forward
  // in time; both depend on this order.
  std::stable_sort(regions.begin(), regions.end(), [](const QMSequenceLosslessRegion& a, const QMSequenceLosslessRegion& b) {
    return a.timelineStart < b.timelineStart;
  });
  // Neighbouring segments of one clip are one stretch of its file: copied as one, no key
  // Frame is lost at the cut between them.
  std::vector<QMSequenceLosslessRegion> joined;
  for (const QMSequenceLosslessRegion& region : regions) {
    // Both the timeline and the file must continue without a gap. Timeline 0 to 4000 from file
    // 2000 to 6000, followed by 4000 to 10000 from 6000 to 12000, becomes 0 to 10000 from 2000 to
    // 12000.
    if (!joined.empty() && joined.back().trackClip == region.trackClip &&
        joined.back().timelineEnd == region.timelineStart && joined.back().fileEnd == region.fileStart) {
      joined.back().timelineEnd = region.timelineEnd;
      joined.back().fileEnd = region.fileEnd;
      joined.back().tailTrim = region.tailTrim;
    } else {
      joined.push_back(region);
    }
  }

  // Every copied stretch starts at a key frame.
  std::vector<QMSequenceLosslessRegion> kept;
  for (QMSequenceLosslessRegion& region : joined) {
    if (process.IsToStop()) return kLProcessStopped;
    const int key = NextKeyFrame(*region.file, region.fileStart);
    // With no key frame left in the file, the stretch is not copied and falls into a gap that is
    // encoded.
    if (key < 0) continue;
    // Start and timeline move together so that the picture stays in its place. With a file start
    // of 2000 and a key frame at 2500, both move by 500, and those 500 ms are encoded.
    const int shift = key - region.fileStart;
    region.fileStart += shift;
    region.timelineStart += shift;
    // With B-frames a picture before a cut may need one after it: such a stretch ends at a
    // key frame, the rest of it encoded.
    if (region.file->reordered && region.fileEnd <= LastFrameTime(*region.file)) {
      const int end = KeyFrameAtOrBefore(*region.file, region.fileEnd);
      // A file end of 12000 with a key frame at 11000 takes 1000 off both ends.
      region.timelineEnd -= region.fileEnd - end;
      region.fileEnd = end;
    }
    // The moves above can leave nothing, for instance when the next key frame lies beyond the
    // stretch's end or the only one inside is its start.
    if (region.fileEnd > region.fileStart && region.timelineEnd > region.timelineStart) kept.push_back(region);
  }

  // Worth it only where the copy is a good part of the sequence.
  int length = 0;
  for (const QMTrack& track : sequence.tracks) length = std::max(length, track.GetTrackEnd());
  int64_t copied = 0;
  for (const QMSequenceLosslessRegion& region : kept) copied += region.fileEnd - region.fileStart;
  // At least a tenth must be copied: a sequence of 60000 needs 6000. The sum is 64-bit, so
  // multiplying it by ten does not overflow.
  if (kept.empty() || length <= 0 || copied * 10 < length) return kLProcessFailed;

  // The sound, the stream's identity, and the parts in timeline order.
  LSoundSource sound = engine->sourceServices.OpenSequenceSoundSource(sequence, project, false);
  if (!sound.Get() || sound->Error()) return kLProcessFailed;
  data.SetSoundSource(sound);
  data.SetProfile(main->profile);
  data.SetLevel(main->level);
  // Tells the export which framing the copied packets have; every kept region shares the main
  // file's.
  data.SetStartCodes(!main->lengthPrefixed);
  QMSequenceOpenSourceFlags flags;
  flags.startCaching = false;
  flags.subtitles = subtitles;
  // The parts count from the timeline's start, not from the play region's.
  flags.region = false;
  // Gaps are rendered at the output's size and rate, but in the 4:2:0 layout.
  LVideoFormat yuv = format;
  yuv.imageFormat.pf = LPF_YUV420P;
  yuv.imageFormat.SetDefaultAlignment();
  QMEngineSourceServices& services = engine->sourceServices;
  // A stretch of the sequence at the output's size and rate, to be encoded.
  const auto gap = [&](int start, int end) {
    // Each gap opens its own source over the sequence and is then cut to its region. A source that
    // fails to open fails the whole calculation, because the timeline would otherwise have a hole.
    LVideoSource video = services.OpenSequenceVideoSource(sequence, project, yuv, flags);
    if (!video.Get() || video->Error()) return false;
    video = services.OpenFixedFramerate(services.OpenRegion(video, start, end), yuv.frameRate);
    video = services.ConvertVideoFormat(video, yuv, true);
    if (!video.Get() || video->Error()) return false;
    data.AddVideoSource(video, start, end);
    return true;
  };
  // Position is the end of what has been laid out so far. With one region from 500 to 9500 in a
  // length of 10000, the parts are a gap to 500, the copy, and a gap from 9500 to 10000.
  int position = 0;
  for (const QMSequenceLosslessRegion& region : kept) {
    if (process.IsToStop()) return kLProcessStopped;
    if (position < region.timelineStart && !gap(position, region.timelineStart)) return kLProcessFailed;
    data.AddVideoFileRegion(region.file->path.c_str(), region.fileStart, region.fileEnd, region.timelineStart,
                            region.timelineEnd);
    position = region.timelineEnd;
  }
  // Covers what follows the last copied stretch, up to the end of the longest track.
  if (position < length && !gap(position, length)) return kLProcessFailed;
  return kLProcessCompleted;
}

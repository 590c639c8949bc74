/*
 * Draws a subtitle track as sparse transparent frames, one at each change time. The constructor
 * builds a region per subtitle and the sorted list of times; Seek picks the starting time, and
 * each ReadFrame clears a frame, blends in the regions on screen and moves the list on. Render
 * draws a region on first use and keeps the cropped picture, which is freed once a frame at or
 * after the region's end has been made, on a seek, or at the end.
 */
#include "engine/subtitles_video_source.h"

#include <algorithm>
#include <cstring>

#include "engine/inked_area.h"
#include "llib/graphics/image.h"
#include "project/clip_source_services.h"
#include "project/sequence.h"

QMSubtitlesVideoSource::QMSubtitlesVideoSource(const QMSequence& sequence, const QMProject& project,
                                               const LVideoFormat& output, QMClipSourceServices& engine,
                                               int areaWidth, int areaHeight)
    : track_(sequence.subtitleTrack), engine_(engine) {
  const int W = output.imageFormat.width, H = output.imageFormat.height;
  // Held to the output: halving a negative difference would put the area outside it.
  const int w = areaWidth <= 0 ? W : std::min(areaWidth, W);
  const int h = areaHeight <= 0 ? H : std::min(areaHeight, H);
  subtitleFormat_ = LVideoFormat(LImageFormat(output.imageFormat.pf, w, h), output.frameRate, output.aspectRatio);
  // The area is centred: 1280 in an output of 1920 starts at 320.
  areaX_ = (W - w) / 2;
  areaY_ = (H - h) / 2;
  project_.CopyFrom(project);
  format = output;

  positions_.AddPositionUnique(0);
  regions_.reserve(track_.clips.GetCount());
  for (const QMSubtitleClip& clip : track_.clips) {
    QMSubtitleTrackRegion& region = regions_.emplace_back();
    region.start = clip.startOffset;
    // The end is handled in 64 bits and limited to the 32-bit range of the position list.
    region.end = int32_t(std::clamp<int64_t>(clip.GetOffsetEnd(), INT32_MIN, INT32_MAX));
    // Points into this source's own copy of the track, so that copy must not change while the
    // regions exist.
    region.clip = &clip;
    length = std::max(length, region.end);
    positions_.AddPositionUnique(region.start);
    positions_.AddPositionUnique(region.end);
  }
  positions_.Sort();
}

bool QMSubtitlesVideoSource::GetRegionsAtPosition(int p, std::vector<QMSubtitleTrackRegion*>& found) {
  found.clear();
  for (QMSubtitleTrackRegion& region : regions_) {
    if (region.start <= p && p < region.end) found.push_back(&region);
  }
  return !found.empty();
}

namespace {

void Forget(QMSubtitleTrackRegion& region) {
  region.image.Destroy();
  region.drawn = false;
}

}  // namespace

void QMSubtitlesVideoSource::DestroyOldBuffers() {
  for (QMSubtitleTrackRegion& region : regions_) {
    if (region.end <= position && region.drawn) Forget(region);
  }
}

void QMSubtitlesVideoSource::DestroyAllBuffers() {
  for (QMSubtitleTrackRegion& region : regions_) Forget(region);
}

bool QMSubtitlesVideoSource::Render(LProcessInterface& process, QMSubtitleTrackRegion& region, unsigned timeout) {
  if (region.drawn) return true;
  LVideoSource source = region.clip->OpenSource(project_, subtitleFormat_, engine_, nullptr);
  LVideoFrame picture;
  if (source.Error()) return false;
  source.Seek(0);
  if (!source.ReadFrame(process, picture, timeout)) return false;
  if (!picture.IsValid()) return false;
  // Other pixel formats are not searched for ink, so their whole picture is kept.
  const LBoundingBox2T<int> inked = picture.image.GetPixelFormat() == LPF_B8G8R8A8
                                        ? QMGetInkedArea(picture.image)
                                        : LBoundingBox2T<int>(0, 0, picture.image.GetWidth(), picture.image.GetHeight());
  region.image = QMCropImage(picture.image, inked);
  // A subtitle without ink still counts as drawn, so it is not rendered again; a failed crop of
  // real ink is left undrawn for another try.
  if (!inked.IsEmpty() && !region.image.IsValid()) return false;
  region.x = inked.x1;
  region.y = inked.y1;
  region.drawn = true;
  return true;
}

bool QMSubtitlesVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (IsEnd()) {
    DestroyAllBuffers();
    return false;
  }
  position = positions_.GetPosition();
  // After the last item GetPosition repeats the last time, so HasCurrent decides. An empty track
  // has length 0 yet still gives its frame at 0 on the first read after a seek.
  if (position >= length && !positions_.HasCurrent()) {
    end_ = true;
    return false;
  }
  frame.SetFrame(format.imageFormat, position);
  frame.flags = 0;
  if (!frame.IsValid()) return false;
  frame.MakeWritable();
  // Transparent black is all zero bytes, the row padding included.
  std::memset(frame.image.GetData(), 0, frame.image.GetFormat().CalculateBufferSize());
  std::vector<QMSubtitleTrackRegion*> shown;
  GetRegionsAtPosition(position, shown);
  for (QMSubtitleTrackRegion* region : shown) {
    // One that cannot be drawn now is left out and tried again at its next frame.
    if (!Render(process, *region, timeout) || !region->image.IsValid()) continue;
    LImage::CopyAlphaBlend(region->image, frame.image, areaX_ + region->x, areaY_ + region->y, 0, 0,
                           region->image.GetWidth(), region->image.GetHeight());
  }
  frame.position = position;
  positions_.Next();
  // Runs after the frame is drawn and compares with its position: a region ending at 3000 goes
  // with the frame at 3000, which no longer shows it.
  DestroyOldBuffers();
  return true;
}

bool QMSubtitlesVideoSource::Seek(int target) {
  DestroyAllBuffers();
  position = target;
  end_ = false;
  positions_.Seek(target);
  return true;
}

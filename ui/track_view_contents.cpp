// What a clip shows inside its row: timeline thumbnails of pictures, or the waveform of
// its sound with its volume envelope. Both also draw for the ghosts of a drag.
#include <algorithm>
#include <cmath>

#include "engine/gui_cache_manager.h"
#include "llib/graphics/image.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/paint_line_batch.h"
#include "llib/media/sound_time.h"
#include "llib/media/wave_profile.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "ui/track_view.h"
#include "ui/video_time_line_control.h"

namespace {

// With the height this fixes the picture's ratio: a strip 39 pixels high gets thumbnails 39 * 256
// / 144 = 69 pixels wide.
constexpr int kThumbWidth = 256;
constexpr int kThumbHeight = 144;
constexpr int kBlockFrames = 256;  // frames per peak-file record

}  // namespace

// Walks source positions on a grid of step, so at one zoom a moved or trimmed clip asks for the
// same frames again. A position without a cached frame goes onto lThumbRequests and its place
// stays as painted before.
void QMTrackView::PaintThumbFrames(LPaintContext& ctx, const QMTrackClip& clip, const QMClipState& state, int x0,
                                   int x1, int y, int h, const QMGhostClip* ghost) {
  if (!Project.GetClip(clip.shownClip) || h < 1) return;
  const int w = h * kThumbWidth / kThumbHeight;
  const int rulerWidth = Timeline.surfaceWidth;
  int viewStart = 0, viewEnd = 0;
  Timeline.GetViewRegion(viewStart, viewEnd);
  if (w < 1 || rulerWidth < 1 || viewEnd <= viewStart) return;
  const QMGUIThumbframeSet& set = GUICacheManager.GetThumbframes(state.text.GetString());
  // A moving ghost carries its pictures along. While an end is dragged they stay where the clip
  // has them, and only the crop edge xs follows the ghost's start.
  const int64_t base = ghost && ghost->mode == kQMGhostMoving ? ghost->start : clip.offset;
  const int xs = Timeline.GetPixelFromPosition(ghost ? ghost->start : clip.offset);

  int step = 100;
  // The time covered by one thumbnail and a gap of 10 pixels. For 2000 ms over 1001 pixels and w =
  // 69 this is 157, so step doubles once to 200. The bound on step ends the doubling before an int
  // overflows.
  const int spacing = int(double(viewEnd - viewStart) / rulerWidth * (w + 10));
  while (step < spacing && step < (1 << 29)) step *= 2;
  const int in = clip.GetIn(true), out = clip.GetOut(true);
  // The last grid position strictly before the in point: in = 250 with step 100 gives 200. Its
  // picture can reach into the clip and is then cropped at xs.
  const int p0 = in > step ? (in - 1) / step * step : 0;
  const bool reversed = clip.GetEffectChain().speed < 0;
  const int shift = reversed ? clip.GetDuration(true) % step : 0;
  const int left = int(ctx.updateX), right = left + int(ctx.updateWidth + 0.5f);
  const int viewStartPixel = Timeline.GetPixelFromPosition(viewStart);

  // x grows with p, so the first picture past the right edge ends the loop, while those left of
  // the update area are only skipped.
  for (int64_t p = p0; p < out; p += step) {
    if (viewEnd < base + p - in) break;
    int x = int(Timeline.GetPixelFromPositionDouble(int(base + p + shift - in)));
    if (x >= right) break;
    if (x + w < left) continue;
    // Backwards, a clip of 2000 shows frame 2000 at p = 0 and 1100 at p = 900. Rounding down keeps
    // q on the grid.
    int q = reversed ? int((clip.GetMaxDuration(true) - p) / step * step) : int(p);
    const LImageBuffer* frame = GUICacheManager.GetFrameAtPosition(set, q);
    if (!frame) {
      lThumbRequests.push_back({clip.handle, 0, q});
      continue;
    }
    const LImageBuffer& scaled = thumbCache_.Scaled(state.text.GetString(), q, *frame, w, h);
    int from = 0, width = w, at = x;
    // The clip is narrower than the picture and cuts both its sides: x = 10, w = 69, xs = 30 and
    // x1 = 50 take 20 columns from column 20 on.
    if (x < xs && x1 < x + w) {
      from = xs - x;
      width = x1 - xs;
      at = xs;
    } else if (x < xs) {
      width = x + w - xs;
      from = w - width;
      at = xs;
    } else if (x + w < x1) {
      if (viewStartPixel >= x + w) continue;
    } else if (x <= x0) {
      from = x0 - x;
      width = x1 - x0;
      at = x0;
    } else {
      width = x1 - x - 1;
    }
    if (width < 1) continue;
    // In each case above the full width goes with from = 0, so the scaled picture needs no crop.
    if (width == w) {
      LImageDraw(ctx.target, scaled, at, y);
      continue;
    }
    LImage::New(ibCropTemp, width, h, LPF_B8G8R8);
    LImage::Copy(scaled, ibCropTemp, 0, 0, from, 0, width, h);
    LImageDraw(ctx.target, ibCropTemp, at, y);
  }
}

// Turns the visible part of the clip into a range of sound frames, takes one positive and one
// negative peak per column and draws them as bars under the envelope. An early return leaves the
// profile of the previous waveform in place.
void QMTrackView::PaintWaveForm(LPaintContext& ctx, QMTrackClipViewData& data, int x0, int x1, int top, int h,
                                const QMGhostClip* ghost) {
  if (!data.waveformSource || data.waveformSource->Error() || !data.clip || h < 1) return;
  const LSoundSource& source = *data.waveformSource;
  const QMTrackClip& clip = *data.clip;
  const int centre = top + h / 2;
  // A full peak of 255 stops 4 pixels short of the half row: 20 pixels in a row of 49.
  const double scale = (h / 2 - 4) / 255.0;
  int shift = 0, startTrim = 0, endTrim = 0;
  if (ghost) {
    if (ghost->mode == kQMGhostMoving) shift = ghost->start - clip.offset;
    if (ghost->mode == kQMGhostResizingStart) startTrim = ghost->start - clip.offset;
    if (ghost->mode == kQMGhostResizingEnd) endTrim = ghost->duration - clip.GetDuration(true);
  }
  // One column more than is drawn: the loop below reads column x - x0 + 1, so the first never
  // shows.
  const int columns = x1 - x0 + 1;
  if (columns <= 1) return;
  arWaveformUp.assign(size_t(columns), 0);
  arWaveformDown.assign(size_t(columns), 0);

  int viewStart = 0, viewEnd = 0;
  Timeline.GetViewRegion(viewStart, viewEnd);
  int64_t cutStart = std::max<int64_t>(0, int64_t(viewStart) - clip.offset - shift) + startTrim;
  if (ghost && ghost->mode == kQMGhostResizingStart && ghost->start - viewStart < 1)
    cutStart -= ghost->start - viewStart;
  int64_t cutEnd = int64_t(clip.GetOffsetEnd(true)) + shift - viewEnd;
  cutEnd = cutEnd < 0 ? -endTrim : cutEnd - endTrim;
  const LEffectChain& chain = clip.GetEffectChain();
  const bool reversed = chain.speed < 0;
  const int length = clip.GetMaxDuration(true);
  auto clampInt = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  int64_t sourceStart = chain.UnmapPosition(clampInt(cutStart), length, true);
  int64_t sourceEnd = chain.UnmapPosition(clampInt(cutEnd), length, true);
  // Played backwards, the left edge shows the end of the source, so the two cuts change sides.
  if (reversed) std::swap(sourceStart, sourceEnd);
  const int rate = source.GetSampleRate();
  int64_t first = LSoundTime(clip.GetInReversed(false) + sourceStart).GetSamples(rate);
  int64_t last = LSoundTime(clip.GetOutReversed(false) - sourceEnd).GetSamples(rate);
  // The peak file serves only when there is at least one record per column. 480000 frames make
  // 1875 records, enough for 1001 columns; 48000 make 187, so 1002 columns read the sound itself.
  if ((last - first) / kBlockFrames < columns) {
    LWaveControl::GenerateWaveProfile(source, arWaveformUp.data(), arWaveformDown.data(), columns, first, last);
  } else {
    LWaveControl::GenerateWaveProfileGrf(source, arWaveformUp.data(), arWaveformDown.data(), columns, first, last,
                                         data.peakFilePath ? data.peakFilePath : "",
                                         first / kBlockFrames * source.GetChannels() * 2);
  }
  // The profile is made in source order, so a reversed clip needs it mirrored.
  if (reversed) {
    std::reverse(arWaveformUp.begin(), arWaveformUp.end());
    std::reverse(arWaveformDown.begin(), arWaveformDown.end());
  }

  const QMSequence* sequence = Sequence();
  bool main = sequence && sequence->GetMainSelection() == clip.handle;
  const LGuiColorRef colour = main ? LGuiColorRef(175, 180, 198) : LGuiColorRef(50, 58, 85);
  const int left = std::max(x0, int(ctx.updateX));
  const int right = std::min(x1, int(ctx.updateX + ctx.updateWidth + 0.5f));
  {
    LDrawMultiLinesTemplate<1000> lines(*this, ctx, colour);
    for (int x = left; x < right; ++x) {
      size_t k = size_t(x - x0 + 1);
      // Screen rows grow downwards, so positive peaks hang below the centre and negative ones
      // stand above it.
      lines.Add(x, centre - int(arWaveformDown[k] * scale), x, centre + int(arWaveformUp[k] * scale));
    }
    lines.Add(x0, centre, x1 - 1, centre);
    // The bars go out before the envelope, which must lie on top of them.
    lines.DrawAndClear();
  }
  PaintVolumeEnvelope(ctx, clip, x0, x1, top, h, reversed);
}

void QMTrackView::PaintVolumeEnvelope(LPaintContext& ctx, const QMTrackClip& clip, int x0, int x1, int top, int h,
                                      bool reversed) {
  LList<LSoundClipFadePoint> points;
  clip.GetFadeListInRegion(points, clip.GetIn(false), clip.GetOut(false));
  if (points.IsEmpty()) return;
  const int centre = top + h / 2;
  const int length = clip.GetMaxDuration(false);
  const LEffectChain& chain = clip.GetEffectChain();
  LPaintSurface::SetBlackPen(ctx);
  // The line starts on the centre at the end where playing begins, the right one for a reversed
  // clip.
  int px = reversed ? x1 - 1 : x0, py = centre;
  for (const LSoundClipFadePoint& point : points) {
    int mapped = chain.MapPosition(int(point.position.GetTime()), length, true);
    int x = std::min(Timeline.GetPixelFromPosition(clip.offset + mapped), x1 - 1);
    // Level 0 lies on the centre and 0.5 in a row of 49 lies int(20 * 0.5 + 0.5) = 10 rows above
    // it. The clamp keeps higher levels inside the row.
    int y = std::clamp(centre - int((h / 2 - 4) * point.level + 0.5), top, top + h - 1);
    LPaintSurface::DrawLine(ctx, px, py, x, y);
    px = x;
    py = y;
  }
  // The last level holds to the other end of the clip.
  LPaintSurface::DrawLine(ctx, px, py, reversed ? x0 : x1 - 1, py);
}

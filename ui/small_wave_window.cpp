/*
 * Draws a sound clip's peaks, volume envelope and cursor on a strip that spans the ruler's whole
 * length, and turns mouse drags into positions and view regions. SetClip fills two fixed arrays of
 * peak columns from a cached peak file, and Prepaint squeezes them into whatever width the surface
 * has. The ruler is only read: a drag goes to the notifyee, which has to move the ruler for the
 * change to show here. Both directions of the pixel and time conversion use the ruler's end, so
 * they follow a change of length at once.
 */
#include "ui/small_wave_window.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/cache_file.h"
#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/playback_source_clip.h"
#include "llib/gui/paint_surface.h"
#include "llib/media/wave_profile.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/project.h"
#include "project/track_clip.h"
#include "ui/clip_fade_bar.h"
#include "ui/video_time_line_control.h"

namespace {

const LGuiColorRef kPeakColour(50, 58, 85);

// Integer division rounded to nearest; b must be above 0. For 5 / 2 it computes (10 + 2) / 4 = 3,
// and for -5 / 2 it gives -3.
int RoundedRatio(int64_t a, int64_t b) {
  // Halves away from zero.
  const int64_t q = (std::llabs(a) * 2 + b) / (2 * b);
  return int(a < 0 ? -q : q);
}

}  // namespace

// The ruler, services and project are kept as references and must outlive this window.
QMSmallWaveWindow::QMSmallWaveWindow(const LVideoTimeLineControl& ruler, QMEngineSourceServices& services,
                                     const QMProject& project, bool clipRange)
    : ruler_(ruler), services_(services), project_(project), clipRange_(clipRange), upper_(kColumns),
      lower_(kColumns) {}

// Time 0 falls on the first pixel and the ruler's end on the last. With a width of 201 and a
// length of 4000 ms, 1000 ms gives 1000 * 200 / 4000 = pixel 50.
int QMSmallWaveWindow::GetPixelFromPosition(int ms) const {
  const int length = ruler_.GetEnd();
  if (length < 1) return 0;
  return RoundedRatio(int64_t(ms) * (surfaceWidth - 1), length);
}

int QMSmallWaveWindow::GetPositionFromPixel(int x) const {
  // A surface one pixel wide would make the divisor 0.
  if (surfaceWidth <= 1) return 0;
  return RoundedRatio(int64_t(x) * ruler_.GetEnd(), surfaceWidth - 1);
}

// The handle is taken over first, so each early return below leaves the new clip together with the
// peaks read before.
void QMSmallWaveWindow::SetClip(uint32_t handle) {
  clip_ = handle;
  const QMClip* clip = handle != 0 ? project_.GetClip(handle) : nullptr;
  if (clip == nullptr) return;
  if (clipRange_) clipIn_ = clip->GetIn(true);
  // The trimming is undone on a copy, so the project's clip is untouched and the sound source
  // covers the media from its start to its full length.
  std::unique_ptr<QMClip> copy(clip->Clone());
  copy->SetIn(0);
  copy->SetOut(copy->GetMaxDuration(true));
  QMPlaybackSourceClipFlags flags;
  flags.overlapped = true;
  flags.cloneClip = true;
  flags.generateCache = false;
  const LSoundSource source = QMPlaybackSourceClip(*copy, project_, services_, &flags).OpenSoundSource();
  if (source.Error()) return;
  const QMClip* media = clip;
  // A track clip has no file of its own, so the clip it shows is looked up instead. That may be
  // missing, hence the null test that follows.
  if (media->GetType() == kQMClipTrackClip) media = project_.GetClip(static_cast<const QMTrackClip*>(media)->shownClip);
  QMCacheManager* cache = services_.GetCacheManager();
  if (media == nullptr || !media->IsClipFile() || cache == nullptr) return;
  QMCacheID id;
  // The key is built from an empty clip state and the file's fingerprint, so clips of the same
  // file find the same peaks whatever their trimming or effects.
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundPeaks, id);
  QMCacheManager::AppendFingerprint(id.clipState.text, static_cast<const QMClipFile*>(media)->GetFilePath());
  QMCacheFile found;
  if (!cache->GetCacheFile(id, found)) return;
  const char* path = found.dataFilePath.GetString();
  // A cache entry can name a file that is gone or unreadable. The old profile is cleared only
  // after this last check.
  if (path == nullptr || ::access(path, R_OK) != 0) return;
  std::fill(upper_.begin(), upper_.end(), 0);
  std::fill(lower_.begin(), lower_.end(), 0);
  const int64_t rate = source.GetSampleRate();
  int64_t first = 0, last = source.GetEndSample();
  if (clipRange_) {
    // The product needs 64 bits: one minute at 48000 Hz is already 60000 * 48000 = 2880000000,
    // more than an int holds.
    first = int64_t(clip->GetIn(false)) * rate / 1000;
    last = int64_t(clip->GetOut(false)) * rate / 1000;
  }
  // The last argument is where reading starts in the peak file. For first = 96000 and two channels
  // it is 2 * (96000 / 256) * 2 = 1500; the division drops a started group of 256 samples.
  LWaveControl::GenerateWaveProfileGrf(source, lower_.data(), upper_.data(), kColumns, first, last, path,
                                       int64_t(source.GetChannels()) * (first / 256) * 2);
}

void QMSmallWaveWindow::Prepaint(LPaintContext& ctx) {
  const QMClip* clip = clip_ != 0 ? project_.GetClip(clip_) : nullptr;
  const int W = surfaceWidth, H = surfaceHeight;
  if (clip == nullptr || W < 1 || H < 1) return;
  LPaintSurface::FillRectGradientVertical(ctx, LGuiColorRef(212, 212, 212), LGuiColorRef(126, 126, 126), 0, 0, W, H);
  const int centre = H / 2;
  // Leaves about 3 pixels free at the edges. With H = 60 the centre is 30 and the scale 27 / 255,
  // so a peak of 128 rises 13 pixels.
  const double scale = (centre - 3) / 255.0;
  const bool reversed = clip->GetEffectChain().speed < 0;
  const int left = int(ctx.updateX), right = left + int(ctx.updateWidth + 0.5f);
  int x = -1, up = 0, down = 0;
  // Paints the pixel column collected so far; x is -1 while there is none.
  auto column = [&] {
    if (x < 0) return;
    const int top = centre - int(up * scale), bottom = centre + int(down * scale);
    LPaintSurface::FillRect(ctx, kPeakColour, x, top, 1, bottom - top + 1);
  };
  for (int k = 1; k < kColumns; ++k) {
    const int i = reversed ? kColumns - 1 - k : k;
    // Several profile columns share a pixel and the highest peak wins. At W = 300, columns 1 to 6
    // fall on pixel 0 and column 7 on 7 * 300 / 2000 = pixel 1.
    const int at = std::min(int(int64_t(k) * W / kColumns), W - 1);
    if (at < left) continue;
    if (at > right) break;
    if (at != x) {
      column();
      x = at, up = 0, down = 0;
    }
    up = std::max<int>(up, upper_[size_t(i)]);
    down = std::max<int>(down, lower_[size_t(i)]);
  }
  // The loop paints a column only when the next one begins, so the last is still due.
  column();
  LPaintSurface::FillRect(ctx, kPeakColour, 0, centre, W, 1);

  const LList<LSoundClipFadePoint>& points = clip->GetFadeList();
  if (!points.IsEmpty()) {
    LPaintSurface::SetPenColor(ctx, LGuiColorRef(0, 0, 0));
    // A reversed clip is drawn from the right edge to the left, starting on the centre line like
    // any other.
    int px = reversed ? W - 1 : 0, py = centre;
    // Points are placed on the ruler's scale, so the clip's in point is subtracted to start the
    // envelope at the left edge. It stays 0 unless clipRange_ is set.
    const int inPixel = GetPixelFromPosition(clipIn_);
    for (const LSoundClipFadePoint& point : points) {
      const int mapped = clip->GetEffectChain().MapPosition(int(point.position.GetTime()), clip->GetMaxDuration(false),
                                                            false);
      const int nx = std::min(GetPixelFromPosition(mapped) - inPixel, W - 1);
      // Level 0 lies on the centre line and level 1 is 3 pixels from the top. With H = 60, level
      // 0.5 gives 30 - 14 = 16.
      const int ny = std::clamp(centre - int(std::lround((centre - 3) * point.level)), 0, H - 1);
      LPaintSurface::DrawLine(ctx, px, py, nx, ny);
      px = nx, py = ny;
    }
    // Holds the last point's level to the far edge.
    LPaintSurface::DrawLine(ctx, px, py, reversed ? 0 : W - 1, py);
  }

  int vs = 0, ve = 0;
  ruler_.GetViewRegion(vs, ve);
  const LGuiColorRef black(0, 0, 0);
  // The shading comes after the peaks and envelope so that it covers them, and the cursor after
  // the shading so that it stays visible.
  LDrawClipFadeBar(ctx, 0, 0, GetPixelFromPosition(vs), H, 75, 75, black);
  const int end = GetPixelFromPosition(ve);
  LDrawClipFadeBar(ctx, end, 0, W - end, H, 75, 75, black);
  LPaintSurface::FillRect(ctx, LGuiColorRef(255, 0, 0), GetPixelFromPosition(ruler_.GetPosition()), 0, 1, H);
}

void QMSmallWaveWindow::EvLButtonDown(int x, int y) {
  SetCapture();
  // Must be set before the call below, since EvMouseMove ignores moves outside a drag. That call
  // makes a plain click pick a position too.
  dragging_ = true;
  EvMouseMove(x, y);
}

void QMSmallWaveWindow::EvLButtonUp(int, int) {
  ReleaseCapture();
  dragging_ = false;
  // Dragged pixels are clamped to 0 or more, so -1 matches none and the next press reports even on
  // the same pixel.
  lastX_ = -1;
}

void QMSmallWaveWindow::EvMButtonDown(int x, int) {
  SetCapture();
  scrolling_ = true;
  scrollX_ = x;
  // The region is remembered as it was at the press. Each move is measured from there, so the
  // views set during the drag do not add up.
  ruler_.GetViewRegion(scrollStart_, scrollEnd_);
}

void QMSmallWaveWindow::EvMButtonUp(int, int) {
  ReleaseCapture();
  scrolling_ = false;
}

void QMSmallWaveWindow::EvMouseMove(int x, int) {
  if (dragging_) {
    x = std::clamp(x, 0, surfaceWidth);
    if (x == lastX_) return;
    lastX_ = x;
    // The pixel past the last one would name a time after the end.
    const int position = std::min(GetPositionFromPixel(x), std::max(0, ruler_.GetEnd()));
    if (notifyee_ != nullptr) notifyee_->EvSmallWaveWindowTimelinePositionChanged(position);
    return;
  }
  if (!scrolling_) return;
  // Takes the distance at the ruler's own scale; subtracting the time at its pixel 0 removes the
  // ruler's scroll offset.
  const int d = ruler_.GetPositionFromPixel(std::abs(x - scrollX_)) - ruler_.GetPositionFromPixel(0);
  const int64_t span = int64_t(scrollEnd_) - scrollStart_;
  int64_t start = x > scrollX_ ? int64_t(scrollStart_) + d : int64_t(scrollStart_) - d;
  // Keeps the span whole at both ends: for a region of 1000 to 2000 and an end of 4000, a drag of
  // +5000 stops at 3000 to 4000. The inner max keeps the upper bound from falling below 0 when the
  // span exceeds the length.
  start = std::clamp<int64_t>(start, 0, std::max<int64_t>(0, ruler_.GetEnd() - span));
  if (notifyee_ != nullptr) notifyee_->EvSmallWaveWindowTimelineViewRegionChanged(int(start), int(start + span));
}

/*
 * Paints a strip of a clip's thumbnails lined up with a timeline ruler and turns mouse drags into
 * notifications. SetClip prepares two cache keys, one for the whole media and one for the clip's
 * own range. Prepaint looks frames up under those keys, draws what it finds and collects requests
 * for the rest, which go out together at the end. The mouse handlers move nothing themselves: they
 * report a pixel or a new view region to notifyee_.
 */
#include "ui/thumbs_control.h"

#include <algorithm>
#include <cstdlib>

#include "engine/gui_cache_manager.h"
#include "llib/graphics/image.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/paint_surface.h"
#include "project/clip.h"
#include "project/project.h"
#include "ui/clip_fade_bar.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kThumbWidth = 256, kThumbHeight = 144;

// One pixel is left free above and below, and the rest keeps the 256 by 144 shape: a height of 92
// gives 90 * 256 / 144 = 160.
int ThumbWidth(int height) { return int((height - 2) * kThumbWidth / kThumbHeight); }

}  // namespace

QMThumbsControl::QMThumbsControl(const LVideoTimeLineControl& ruler, const QMProject& project,
                                 QMGUICacheManager* cache, QMThumbFrameRequests* requests, bool withoutCheckerboard)
    : ruler_(ruler), project_(project), cache_(cache), requests_(requests), withoutCheckerboard_(withoutCheckerboard) {}

QMThumbsControl::~QMThumbsControl() = default;

// Handle 0 or an unknown clip leaves both keys empty and no copy. The edits below are made on a
// clone, so the project's clip keeps its effects and range.
void QMThumbsControl::SetClip(uint32_t handle) {
  clip_ = handle;
  copy_.reset();
  wholeState_ = QMClipState();
  clipState_ = QMClipState();
  const QMClip* clip = handle != 0 ? project_.GetClip(handle) : nullptr;
  if (clip == nullptr) return;
  std::shared_ptr<QMClip> copy(clip->Clone());
  copy->SetChanged(true);
  copy->GetEffectChain().effects.Clear();
  copy->SetIn(0);
  copy->SetOut(copy->GetMaxDuration(true));
  // The same keys the engine's thumbnail jobs file their frames under.
  copy->GetState(wholeState_, project_, copy->GetIn(false), copy->GetOut(false), true, nullptr);
  wholeState_.SerialiseSpeedChangeSelf();
  clip->GetState(clipState_, project_, clip->GetIn(false), clip->GetOut(false), true, nullptr);
  clipState_.SerialiseSpeedChangeSelf();
  // The suffix gives frames drawn over a checkerboard their own cache entries, apart from those
  // without it.
  if (!withoutCheckerboard_) {
    wholeState_.text.Append("&checkerboard=1");
    clipState_.text.Append("&checkerboard=1");
  }
  // Requests share this object while it is rendered, so a new clip replaces the pointer and leaves
  // the old copy untouched.
  copy_ = std::move(copy);
}

// Finds the time between thumbnails that leaves at least 10 pixels between them. With 60000 ms
// over 800 pixels and a height of 92, that is 75 * 170 = 12750 ms, and the step doubles until it
// reaches this. Doubling means the positions of a coarse step also lie on the finer grids, so
// zooming can reuse cached frames. The 1 << 29 limit keeps the int from overflowing.
int QMThumbsControl::GetStep(int viewStart, int viewEnd, int rulerWidth, int height) {
  const double spacing = double(viewEnd - viewStart) / std::max(1, rulerWidth) * (ThumbWidth(height) + 10);
  int step = kFirstStep;
  while (step < spacing && step < (1 << 29)) step *= 2;
  return step;
}

// Draws the image without its cut columns and returns the width drawn, 0 if nothing is left. x is
// where the remaining piece starts: 160 wide with cuts of 30 and 20 puts columns 30 to 139 at x
// and returns 110.
int QMThumbsControl::DrawImage(LPaintContext& ctx, const LImageBuffer& image, int x, int y, int cutLeft,
                               int cutRight) {
  const int w = image.GetWidth(), h = image.GetHeight();
  cutLeft = std::max(0, cutLeft), cutRight = std::max(0, cutRight);
  if (cutLeft + cutRight >= w) return 0;
  const int width = w - cutLeft - cutRight;
  if (width == w) {
    LImageDraw(ctx.target, image, x, y);
    return w;
  }
  LImage::New(cut_, width, h, image.GetFormat().pf);
  if (!cut_.IsValid()) return 0;
  LImage::Copy(image, cut_, 0, 0, cutLeft, 0, width, h);
  LImageDraw(ctx.target, cut_, x, y);
  return width;
}

void QMThumbsControl::Prepaint(LPaintContext& ctx) {
  const int W = surfaceWidth, H = surfaceHeight;
  const QMClip* clip = clip_ != 0 ? project_.GetClip(clip_) : nullptr;
  if (clip == nullptr || W < 1 || H < 1) return;
  QMFillRectGradientVertical(ctx, LGuiColorRef(0xD4, 0xD4, 0xD4), LGuiColorRef(0x7E, 0x7E, 0x7E), 0, 0, W, H);
  const int tw = ThumbWidth(H), th = H - 2;
  auto pixel = [this](int64_t position) { return ruler_.GetPixelFromPosition(int(position)); };
  int vs = 0, ve = 0;
  ruler_.GetViewRegion(vs, ve);
  const int vePx = pixel(ve);
  const int in = clip->GetIn(true), out = clip->GetOut(true), length = clip->GetMaxDuration(true);
  // offset_ is the media time that falls on the ruler's zero, so it is subtracted before media
  // times are turned into pixels.
  const int inPx = pixel(int64_t(in) - offset_), outPx = pixel(int64_t(out) - offset_);
  const int64_t step = GetStep(vs, ve, ruler_.surfaceWidth, H);
  const bool reversed = clip->GetEffectChain().speed < 0;
  const int mode = withoutCheckerboard_ ? 2 : 0;
  std::vector<QMThumbFrameRequest> requests;
  if (tw >= 1 && th >= 1 && cache_ != nullptr) LImage::New(work_, tw, th, LPF_B8G8R8);
  if (tw >= 1 && th >= 1 && cache_ != nullptr && work_.IsValid()) {
    const QMGUIThumbframeSet& whole = cache_->GetThumbframes(wholeState_.text.GetString());
    const QMGUIThumbframeSet& part = cache_->GetThumbframes(clipState_.text.GetString());
    // A reversed clip looks its frames up by distance from the end, floored to the grid: with
    // length 10000, p 3000 and a grid of 2000, 7000 becomes 6000.
    auto key = [&](int64_t p, int64_t floorTo) { return reversed ? int((length - p) / floorTo * floorTo) : int(p); };
    // The scaled frame is left in work_, which the next successful call overwrites, so it must be
    // drawn first.
    auto frameAt = [&](const QMGUIThumbframeSet& set, int k) {
      const LImageBuffer* frame = cache_->GetFrameAtPosition(set, k);
      if (frame != nullptr) LImage::Resize(*frame, work_, tw, th, false, LImage::kResizeBilinear);
      return frame != nullptr;
    };
    // The media outside the clip's range comes from the whole-media copy, so frames asked
    // for there land in the set they are looked up in.
    auto askWhole = [&](int k) {
      if (copy_) requests.push_back({clip_, withoutCheckerboard_ ? 2 : 1, k, copy_});
    };
    // Remembers the thumbnail that straddles a boundary, so the next range starts at the same
    // position and draws its other part. With in 5000 and step 2000, the one at 4000 can be drawn
    // up to the in point here and from it onwards in the next loop.
    int64_t lastCut = -1;
    // Before the in point.
    if (clip->GetIn(false) > 0 && vs < int64_t(in) - offset_) {
      for (int64_t p = 0; p < in && p - offset_ <= ve; p += step) {
        const int x = pixel(p - offset_);
        // Thumbnails outside the view are skipped before the lookup, so they are not requested
        // either.
        if (x < -tw || x > vePx) continue;
        const int k = key(p, step);
        if (!frameAt(whole, k)) {
          askWhole(k);
          continue;
        }
        if (x + tw > inPx) {
          DrawImage(ctx, work_, x, 1, 0, x + tw - inPx);
          lastCut = p;
        } else if (x < W) {
          DrawImage(ctx, work_, x, 1, 0, 0);
        }
      }
    }
    // The clip's own range.
    int64_t p = lastCut >= 0 ? lastCut : 0;
    while (p + step < in) p += step;
    lastCut = -1;
    for (; p < out && p - offset_ <= ve; p += step) {
      const int x = pixel(p - offset_);
      if (x + tw < 0) continue;  // left of what the strip shows
      const int k = key(p, step);
      if (!frameAt(part, k)) {
        requests.push_back({clip_, mode, k, nullptr});
        continue;
      }
      // With the in point at pixel 100, the out point at 200 and a 160-wide thumbnail at 60, 40
      // columns go on the left and 20 on the right, and the remaining 100 are drawn at 100.
      const int cutLeft = x < inPx ? inPx - x : 0;
      const int cutRight = x + tw > outPx ? x + tw - outPx : 0;
      DrawImage(ctx, work_, std::max(x, inPx), 1, cutLeft, cutRight);
      if (cutRight > 0)
        lastCut = p;
      else if (cutLeft == 0)
        lastCut = -1;
    }
    // After the out point.
    p = lastCut >= 0 ? lastCut : (out > 0 ? (out - 1) / step * step : 0);
    for (; p < length && p - offset_ <= ve; p += step) {
      const int x = pixel(p - offset_);
      if (x + tw < 0) continue;
      const int k = key(p, kFirstStep);
      if (!frameAt(whole, k)) {
        askWhole(k);
        continue;
      }
      // A thumbnail that begins before the out point shows only what lies past it; if it ends
      // before that point, DrawImage has nothing left to draw.
      if (x < outPx)
        DrawImage(ctx, work_, outPx, 1, outPx - x, 0);
      else
        DrawImage(ctx, work_, x, 1, 0, 0);
    }
  }
  const LGuiColorRef black(0, 0, 0);
  // The shades go over the thumbnails and the position line over the shades, so this order has to
  // stay.
  LDrawClipFadeBar(ctx, 0, 0, pixel(int64_t(shadeIn_) - offset_), H, 175, 175, black);
  const int shadeOut = std::max(0, pixel(int64_t(shadeOut_) - offset_));
  LDrawClipFadeBar(ctx, shadeOut, 0, W - shadeOut, H, 175, 175, black);
  LPaintSurface::FillRect(ctx, LGuiColorRef(0xFF, 0, 0), pixel(ruler_.GetPosition()), 0, 1, H);
  if (requests_ != nullptr && !requests.empty()) requests_->RequestThumbFrames(requests);
}

void QMThumbsControl::EvLButtonDown(int x, int) {
  if (notifyee_ != nullptr) {
    notifyee_->EvThumbsControlMouseDown();
    notifyee_->EvThumbsControlTimelinePositionChanged(x);
  }
  lastX_ = x;
  // Capture keeps the moves and the release coming when the pointer leaves the strip.
  SetCapture();
  drag_ = true;
}

void QMThumbsControl::EvLButtonUp(int, int) {
  if (notifyee_ != nullptr) notifyee_->EvThumbsControlMouseUp();
  ReleaseCapture();
  drag_ = false;
  lastX_ = -1;
}

void QMThumbsControl::EvMouseMove(int x, int) {
  if (drag_) {
    // Outside the strip the position sticks to its edge. At width 800, moves to 950 and 990 both
    // become 800, and only the first is reported.
    x = std::clamp(x, 0, surfaceWidth);
    if (x == lastX_) return;
    lastX_ = x;
    if (notifyee_ != nullptr) notifyee_->EvThumbsControlTimelinePositionChanged(x);
    return;
  }
  if (!pan_) return;
  const int d = x - panX_;
  // Subtracting the position of pixel 0 turns a distance into a duration, whatever the view's
  // start.
  const int span = ruler_.GetPositionFromPixel(std::abs(d)) - ruler_.GetPositionFromPixel(0);
  // The media follows the hand: dragging to the left brings later times into view.
  int64_t start = d < 1 ? int64_t(panStart_) + span : int64_t(panStart_) - span;
  const int64_t width = int64_t(panEnd_) - panStart_;
  // The region keeps the width it had at button down and stays within the timeline: with an end of
  // 60000 and a width of 20000, start goes no higher than 40000. A view wider than the timeline is
  // held at 0.
  start = std::clamp<int64_t>(start, 0, std::max<int64_t>(0, ruler_.GetEnd() - width));
  if (notifyee_ != nullptr) notifyee_->EvThumbsControlTimelineViewRegionChanged(int(start), int(start + width));
}

void QMThumbsControl::EvMButtonDown(int x, int) {
  SetCapture();
  pan_ = true;
  panX_ = x;
  // Moves are measured from this region and panX_, not from the previous move, so rounding does
  // not add up.
  ruler_.GetViewRegion(panStart_, panEnd_);
}

void QMThumbsControl::EvMButtonUp(int, int) {
  ReleaseCapture();
  pan_ = false;
  lastX_ = -1;
}

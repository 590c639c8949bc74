/*
 * Draws a clip's sound peaks, its fade envelope and the playback cursor against a ruler, and lets
 * the mouse edit the envelope, move the position or drag the view. It works on its own clone of
 * the clip. Fade points are stored in clip time, and RulerPositionOf turns that into ruler time
 * before drawing or hit testing. A press picks the kind of drag, moves carry it out and the
 * release ends it. Changes go to a notifyee and, for message slots with an id, to the parent.
 */
#include "ui/wave_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "engine/cache_file.h"
#include "engine/cache_manager.h"
#include "engine/engine_source_services.h"
#include "engine/playback_source.h"
#include "engine/playback_source_clip.h"
#include "llib/media/wave_profile.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/project.h"
#include "project/text_values.h"
#include "project/track_clip.h"
#include "ui/clip_fade_bar.h"
#include "ui/video_time_line_control.h"

namespace {

// Above this many samples a column the peaks come from the peak file.
constexpr int64_t kRawSamplesPerColumn = 255;
const LGuiColorRef kPeakColour(0x32, 0x3A, 0x55), kEnvelopeColour(0x7F, 0x7F, 0xFF);

}  // namespace

QMWaveWindow::QMWaveWindow(const QMProject& project, QMEngineSourceServices& services, LVideoTimeLineControl& ruler)
    : project_(project), services_(services), ruler_(ruler) {
  std::fill(std::begin(messages_), std::end(messages_), -1);
}

QMWaveWindow::~QMWaveWindow() { tipTimer_.TimerReset(); }

bool QMWaveWindow::Init(LWindow& window, int id) {
  TrackableToolTipInit(window, id);
  return LPaintControl::Init(window, id);
}

// Both arguments may be null. The grabbed index belongs to the old clip's list, so it is dropped,
// and the raw source is opened last because it is built from the new clip_.
void QMWaveWindow::SetClipAndSource(const QMClip* clip, const QMPlaybackSource* source) {
  clip_.reset(clip != nullptr ? clip->Clone() : nullptr);
  source_ = source != nullptr ? source->Clone() : nullptr;
  grabbed_ = -1;
  raw_ = OpenRawSoundSource();
}

LSoundSource QMWaveWindow::OpenSoundSource() const { return source_ ? source_->OpenSoundSource() : LSoundSource(); }

LSoundSource QMWaveWindow::OpenRawSoundSource() const {
  if (!clip_) return LSoundSource();
  QMPlaybackSourceClipFlags flags;
  flags.stripSoundEffects = true;
  flags.overlapped = true;
  flags.cloneClip = true;
  flags.generateCache = false;
  return QMPlaybackSourceClip(*clip_, project_, services_, &flags).OpenSoundSource();
}

// Both buffers must hold columns bytes. A source in error or an empty range fills them with zeros,
// which paint as a flat line.
void QMWaveWindow::GenerateWaveProfile(const LSoundSource& source, unsigned char* positive, unsigned char* negative,
                                       int columns, int64_t start, int64_t end) {
  if (columns <= 0) return;
  if (source.Error() || end <= start) {
    std::fill(positive, positive + columns, 0);
    std::fill(negative, negative + columns, 0);
    return;
  }
  LWaveControl::GenerateWaveProfile(source, positive, negative, columns, start, end);
}

// ---- geometry ----

bool QMWaveWindow::Reversed() const { return clip_ && clip_->GetEffectChain().speed < 0; }
int QMWaveWindow::MaxDuration() const { return clip_ ? clip_->GetMaxDuration(true) : 0; }

// A reversed clip of length 1000 shows a point stored at 200 at 800. The same subtraction turns
// ruler time back into clip time in the mouse handlers.
int64_t QMWaveWindow::RulerPositionOf(const LSoundClipFadePoint& point) const {
  const int64_t at = point.position.GetTime();
  return Reversed() ? MaxDuration() - at : at;
}

// Level 0 is the middle, 1 the top and -1 the bottom: at height 100, 0.5 gives 50 - 25 = 25.
// Levels beyond that range stay at the edge.
int QMWaveWindow::PointY(double level) const {
  const int h = surfaceHeight;
  return std::clamp(h / 2 + int(-h * level * 0.5), 0, h);
}

int QMWaveWindow::Pixel(int64_t position) const {
  return ruler_.GetPixelFromPosition(int(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)));
}

// Callers divide by the width and height after this check, which is what keeps the divisors from
// being zero.
bool QMWaveWindow::CanEdit() const {
  int s = 0, e = 0;
  ruler_.GetViewRegion(s, e);
  return clip_ && surfaceWidth > 0 && surfaceHeight > 0 && e > s;
}

LList<LSoundClipFadePoint>* QMWaveWindow::GetFadeList() const { return clip_ ? &clip_->GetFadeList() : nullptr; }

bool QMWaveWindow::FadePointAt(int x, int y, int64_t& time) const {
  const LSoundClipFadePoint* point = PointAt(IsOverFadePoint(x, y));
  if (point == nullptr) return false;
  time = RulerPositionOf(*point);
  return true;
}

// Accepts the -1 of a missed hit test and answers null. The index counts in list order, so it
// holds only until that order changes.
LSoundClipFadePoint* QMWaveWindow::PointAt(int index) const {
  if (!clip_ || index < 0) return nullptr;
  int i = 0;
  for (LSoundClipFadePoint& p : clip_->GetFadeList())
    if (i++ == index) return &p;
  return nullptr;
}

// ---- peaks ----

std::string QMWaveWindow::PeakFilePath() const {
  QMCacheManager* cache = services_.GetCacheManager();
  if (cache == nullptr || !clip_) return {};
  const QMClip* media = clip_.get();
  // A track clip is replaced by the clip it shows; anything that is not a clip file in the end has
  // no peak file.
  if (media->GetType() == kQMClipTrackClip) media = project_.GetClip(static_cast<const QMTrackClip*>(media)->shownClip);
  if (media == nullptr || !media->IsClipFile()) return {};
  QMCacheID id;
  // The key takes an empty clip state and the media file's path, so edits to the clip do not
  // change which entry is looked up.
  QMCacheManager::GetCacheID(QMClipState(), kQMCacheTypeSoundPeaks, id);
  QMCacheManager::AppendFingerprint(id.clipState.text, static_cast<const QMClipFile*>(media)->GetFilePath());
  QMCacheFile found;
  if (!cache->GetCacheFile(id, found)) return {};
  const char* path = found.dataFilePath.GetString();
  return path != nullptr && ::access(path, R_OK) == 0 ? std::string(path) : std::string();
}

void QMWaveWindow::GetPeakColumns(std::vector<unsigned char>& positive, std::vector<unsigned char>& negative) {
  positive.clear();
  negative.clear();
  const int w = surfaceWidth;
  if (!clip_ || raw_.Error() || !CanEdit()) return;
  int vs = 0, ve = 0;
  ruler_.GetViewRegion(vs, ve);
  const LEffectChain& chain = clip_->GetEffectChain();
  const int length = MaxDuration();
  const int rate = raw_.GetSampleRate();
  int64_t s0 = LSoundTime(chain.UnmapPosition(vs, length, true)).GetSamples(rate);
  int64_t s1 = LSoundTime(chain.UnmapPosition(ve, length, true)).GetSamples(rate);
  positive.assign(size_t(w), 0);
  negative.assign(size_t(w), 0);
  if (s1 <= s0) return;
  // The division drops the remainder: at width 100, 25,599 samples count as 255 a column and are
  // read directly, while 25,600 use the peak file.
  if ((s1 - s0) / w > kRawSamplesPerColumn) {
    // Without a peak file the columns stay zero. The offset passed below counts two bytes for each
    // channel of each 256-sample block: stereo at s0 = 1000 gives 2 * 3 * 2 = 12.
    const std::string path = PeakFilePath();
    if (!path.empty())
      LWaveControl::GenerateWaveProfileGrf(raw_, positive.data(), negative.data(), w, s0, s1, path.c_str(),
                                           int64_t(raw_.GetChannels()) * (s0 / 256) * 2);
  } else {
    GenerateWaveProfile(raw_, positive.data(), negative.data(), w, s0, s1);
  }
  if (Reversed()) {
    std::reverse(positive.begin(), positive.end());
    std::reverse(negative.begin(), negative.end());
  }
}

// ---- painting ----

void QMWaveWindow::Prepaint(LPaintContext& ctx) {
  const int w = surfaceWidth, h = surfaceHeight;
  if (!clip_ || w <= 0 || h <= 0) return;
  const int mid = h / 2;
  // Saved because the drawing below turns it off; each return after this point, and the paint
  // message, gets the old value back.
  const bool antialias = ctx.antialias;
  ctx.antialias = false;
  QMFillRectGradientVertical(ctx, LGuiColorRef(0xFA, 0xFA, 0xFA), LGuiColorRef(0xCD, 0xCD, 0xCD), 0, 0, w, h);
  if (!CanEdit()) {
    ctx.antialias = antialias;
    return;
  }
  GetPeakColumns(up_, down_);
  for (size_t i = 0; i < up_.size(); ++i) {
    // A peak of 255 reaches the edge; with mid at 50, 128 gives 25 pixels. The + 1 below keeps a
    // silent column one pixel high.
    const int top = mid - up_[i] * mid / 255, bottom = mid + down_[i] * mid / 255;
    FillRect(ctx, kPeakColour, int(i), top, 1, bottom - top + 1);
  }
  FillRect(ctx, kPeakColour, 0, mid, w, 1);

  // The envelope, from the start at the middle through every point to the ruler's end.
  const bool reversed = Reversed();
  // A reversed clip's first point lies furthest right, so its line starts at the ruler's end and
  // finishes at 0.
  int px = Pixel(reversed ? ruler_.GetEnd() : 0), py = mid;
  double lastLevel = 0;
  std::vector<std::pair<int, int>> squares;
  SetPenColor(ctx, kEnvelopeColour);
  for (const LSoundClipFadePoint& p : clip_->GetFadeList()) {
    const int x = Pixel(RulerPositionOf(p)), y = PointY(p.level);
    DrawLine(ctx, px, py, x, y);
    px = x, py = y, lastLevel = p.level;
    squares.emplace_back(x, y);
  }
  DrawLine(ctx, px, PointY(lastLevel), Pixel(reversed ? 0 : ruler_.GetEnd()), PointY(lastLevel));
  for (auto [x, y] : squares) {
    FillRect(ctx, LGuiColorRef(0, 0, 0), x - 3, y - 3, 7, 7);
    FillRect(ctx, kEnvelopeColour, x - 2, y - 2, 5, 5);
  }

  if (shading_) {
    int vs = 0, ve = 0;
    ruler_.GetViewRegion(vs, ve);
    const int vsPx = Pixel(vs), vePx = Pixel(ve);
    const int inPx = std::clamp(Pixel(in_), 0, w), outPx = std::clamp(Pixel(out_), 0, w);
    if (vsPx < inPx) LDrawClipFadeBar(ctx, 0, 0, inPx, h, 175, 175, LGuiColorRef(0, 0, 0));
    if (outPx < vePx) LDrawClipFadeBar(ctx, outPx, 0, w - outPx, h, 175, 175, LGuiColorRef(0, 0, 0));
  }
  // Remembered so that UpdateTimelineCursor can repaint this column once the cursor has left it.
  lastCursorPixel_ = Pixel(ruler_.GetPosition());
  FillRect(ctx, LGuiColorRef(0xFF, 0, 0), lastCursorPixel_, 0, 1, h);
  ctx.antialias = antialias;
  if (messages_[kMsgPaint] >= 0) {
    // The message carries the address of this local array, so a receiver must not keep it past the
    // call.
    int rect[4] = {0, 0, w, h};
    SendParentInterWinMessage(messages_[kMsgPaint], long(intptr_t(&ctx)), long(intptr_t(rect)));
  }
}

// Repaints as little as the change allows: the cursor's old and new columns while the view stands
// still, everything when the view moves without playback, and a scrolled picture when it moves
// during playback.
void QMWaveWindow::UpdateTimelineCursor(bool playing) {
  int vs = 0, ve = 0;
  ruler_.GetViewRegion(vs, ve);
  const int cursor = Pixel(ruler_.GetPosition());
  const int scroll = ruler_.GetPixelFromPosition(0);
  if (!IsViewEnabled()) {
    RepaintAll();
    return;
  }
  if (vs != lastViewStart_ || ve != lastViewEnd_) {
    if (!playing) {
      RepaintAll();
      lastViewStart_ = vs, lastViewEnd_ = ve, lastCursorPixel_ = cursor, lastScroll_ = scroll;
      return;
    }
    // Position 0 shifts with the picture, so a change from -100 to -110 means 10 pixels to the
    // left. This holds only while the view's span is unchanged; a zoom needs a full repaint. The
    // old cursor line is carried along and must be repainted at its shifted place.
    const int dx = scroll - lastScroll_;
    if (dx != 0 && ve - vs == lastViewEnd_ - lastViewStart_) {
      ScrollContent(dx);
      RepaintColumn(lastCursorPixel_ + dx);
    } else {
      RepaintAll();
    }
    lastScroll_ = scroll;
  }
  RepaintColumn(cursor);
  if (lastCursorPixel_ != cursor) RepaintColumn(lastCursorPixel_);
  lastCursorPixel_ = cursor;
  lastViewStart_ = vs, lastViewEnd_ = ve;
}

// ---- the envelope ----

int QMWaveWindow::IsOverFadePoint(int x, int y) const {
  if (!clip_) return -1;
  int i = 0;
  for (const LSoundClipFadePoint& p : clip_->GetFadeList()) {
    if (std::abs(Pixel(RulerPositionOf(p)) - x) <= kHitPixels && std::abs(PointY(p.level) - y) <= kHitPixels) return i;
    ++i;
  }
  return -1;
}

bool QMWaveWindow::IsOverFadeLine(int x, int y) const {
  if (!CanEdit()) return false;
  const int64_t t = ruler_.GetPositionFromPixel(x);
  struct Knot {
    int64_t at;
    double level;
  };
  // The same corners that Prepaint joins: level 0 at the start, the points, then the last level
  // held to the end.
  std::vector<Knot> knots{{Reversed() ? int64_t(ruler_.GetEnd()) : 0, 0.0}};
  for (const LSoundClipFadePoint& p : clip_->GetFadeList()) knots.push_back({RulerPositionOf(p), p.level});
  knots.push_back({Reversed() ? 0 : int64_t(ruler_.GetEnd()), knots.back().level});
  if (Reversed()) std::reverse(knots.begin(), knots.end());
  for (size_t i = 0; i + 1 < knots.size(); ++i) {
    const Knot& a = knots[i];
    const Knot& b = knots[i + 1];
    // Two knots at one time would divide by zero below.
    if (b.at == a.at || t < std::min(a.at, b.at) || t > std::max(a.at, b.at)) continue;
    const double level = a.level + (b.level - a.level) * double(t - a.at) / double(b.at - a.at);
    return std::abs(PointY(level) - y) <= kHitPixels;
  }
  return false;
}

// position is clip time, and values from -127 to 127 give levels from -1 to 1. The new point's
// index is found by address, since sorting decides its place.
int QMWaveWindow::AddFadePoint(int type, int64_t position, int value) {
  if (!clip_) return -1;
  auto* point = new LSoundClipFadePoint(LSoundTime(position), value / 127.0, type);
  LList<LSoundClipFadePoint>& list = clip_->GetFadeList();
  list.AddOrdered(point);
  list.Sort();
  int i = 0;
  for (const LSoundClipFadePoint& p : list) {
    if (&p == point) return i;
    ++i;
  }
  return -1;
}

// The position is the stored one, not mirrored, and the per cent is of the ruler's end: 250 of
// 1000 reads 25.00%. The sign is printed apart from the size.
std::string QMWaveWindow::FadePointTipText(const LSoundClipFadePoint& point) const {
  char time[64] = {};
  const int64_t at = point.position.GetTime();
  QMPositionToText(int(at), time);
  const int length = ruler_.GetEnd();
  const double percent = length > 0 ? double(at) * 100.0 / length : 0.0;
  char text[260];
  std::snprintf(text, sizeof(text), "Position: %s (%.2f%%)\nGain: %c%.2f%%", time, percent,
                point.level >= 0 ? '+' : '-', std::fabs(point.level) * 100);
  return text;
}

// ---- the mouse ----

void QMWaveWindow::Send(Message slot, intptr_t a, intptr_t b) {
  if (messages_[slot] >= 0) SendParentInterWinMessage(messages_[slot], long(a), long(b));
}

void QMWaveWindow::EvLButtonDown(int x, int y) {
  if (!clip_) return;
  if (CanEdit()) {
    UpdateTimelineCursor(false);
    changed_ = false;
    // A point wins over the line; only a press on the bare line adds a point, which is then
    // dragged like an existing one.
    grabbed_ = IsOverFadePoint(x, y);
    if (grabbed_ < 0 && IsOverFadeLine(x, y)) {
      int64_t at = ruler_.GetPositionFromPixel(x);
      if (Reversed()) at = MaxDuration() - at;
      // The top of the window is 127 and the middle 0: at height 100, y = 25 gives 63.25, cut to
      // 63.
      grabbed_ = AddFadePoint(LSoundClipFadePoint::kFadeTypeDefault, at, int(double(y) / surfaceHeight * -255 + 127));
      // Adding counts as a change even if the mouse never moves, so the release still reports it.
      changed_ = true;
    }
    if (grabbed_ >= 0) {
      RepaintAll();
      SetCapture();
      if (notifyee_ != nullptr) {
        notifyee_->wwntfFadePointBeginChange();
        notifyee_->wwntfPositionChanged(x);
      }
      Send(kMsgLeftDown, x, y);
      return;
    }
  }
  SetCapture();
  positionDrag_ = true;
  if (notifyee_ != nullptr) {
    notifyee_->wwntfPositionBeginChange();
    notifyee_->wwntfPositionChanged(x);
  }
  Send(kMsgLeftDown, x, y);
}

void QMWaveWindow::EvMouseMove(int x, int y) {
  if (!clip_) return;
  const LSoundClipFadePoint* tip = nullptr;
  int tipX = x;
  if (grabbed_ >= 0 && CanEdit()) {
    LSoundClipFadePoint* point = PointAt(grabbed_);
    x = std::clamp(x, 0, surfaceWidth - 1);
    y = std::clamp(y, 0, surfaceHeight - 1);
    tipX = x;
    const int value = int(double(y) / surfaceHeight * -255 + 127);
    point->level = value / 127.0;
    point->volume = LPannedVolume(LdB<float>(float(std::clamp(value, -127, 127))));
    int64_t at = ruler_.GetPositionFromPixel(x);
    if (Reversed()) at = MaxDuration() - at;
    const LSoundClipFadePoint* before = PointAt(grabbed_ - 1);
    const LSoundClipFadePoint* after = PointAt(grabbed_ + 1);
    // Staying one unit clear of both neighbours keeps the order, and with it the meaning of
    // grabbed_: between points at 100 and 200 the reach is 101 to 199.
    const int64_t low = before != nullptr ? before->position.GetTime() + 1 : INT64_MIN;
    const int64_t high = after != nullptr ? after->position.GetTime() - 1 : INT64_MAX;
    // Neighbours too close to leave a place between them keep the point where it is.
    if (low <= high) point->position = LSoundTime(std::clamp(at, low, high));
    if (notifyee_ != nullptr) notifyee_->wwntfFadePointChanged(clip_->GetFadeList());
    clip_->GetFadeList().Sort();
    RepaintAll();
    changed_ = true;
    tip = point;
  } else if (positionDrag_) {
    if (notifyee_ != nullptr) notifyee_->wwntfPositionChanged(x);
  } else if (pan_ && surfaceWidth > 0) {
    const int span = panEnd_ - panStart_;
    const int64_t pixels = std::max(1, ruler_.GetPixelScale());
    // The shift is counted from the press, so rounding does not add up over the moves. With a span
    // of 1000 and a scale of 500, 10 pixels to the left give 10,000 / 500 = 20 later. Half the
    // scale, with the movement's sign, rounds to the nearest.
    const int64_t moved = int64_t(panX_ - x) * span;
    const int64_t shift = (moved + (moved < 0 ? -pixels / 2 : pixels / 2)) / pixels;
    int64_t start = std::clamp<int64_t>(panStart_ + shift, 0, std::max(0, ruler_.GetEnd() - span));
    ruler_.SetViewRegion(int(start), int(start) + span);
    if (notifyee_ != nullptr) notifyee_->wwntfViewRegionChanged(int(start), int(start) + span);
  }
  if (tip == nullptr) tip = PointAt(IsOverFadePoint(x, y));
  ShowTip(tip, tipX, y);
  Send(kMsgMove, x, y);
}

// With the mouse captured the tip follows at once; otherwise the text and place wait for the
// timer. A null point cancels a waiting tip as well as hiding a shown one.
void QMWaveWindow::ShowTip(const LSoundClipFadePoint* point, int x, int y) {
  if (point == nullptr) {
    tipTimer_.TimerStop();
    pendingTip_.clear();
    TipHide();
    return;
  }
  pendingTip_ = FadePointTipText(*point);
  pendingX_ = x, pendingY_ = y;
  if (IsCaptured())
    TipShow(pendingTip_.c_str(), x, y, nullptr);
  else
    tipTimer_.TimerSet(kTipDelayMs, this);
}

void QMWaveWindow::tmntfTimer() {
  if (!pendingTip_.empty()) TipShow(pendingTip_.c_str(), pendingX_, pendingY_, nullptr);
}

void QMWaveWindow::EvLButtonUp(int x, int y) {
  positionDrag_ = false;
  if (grabbed_ >= 0) {
    ReleaseCapture();
    if (changed_ && notifyee_ != nullptr) notifyee_->wwntfFadePointEndChange();
  }
  if (notifyee_ != nullptr) notifyee_->wwntfPositionEndChange();
  ReleaseCapture();
  grabbed_ = -1;
  ResetTipPosition();
  TipHide();
  Send(kMsgLeftUp, x, y);
}

void QMWaveWindow::EvMButtonDown(int x, int) {
  SetCapture();
  pan_ = true;
  panX_ = x;
  // The view at the press is the base from which EvMouseMove works out each shift.
  ruler_.GetViewRegion(panStart_, panEnd_);
}

void QMWaveWindow::EvMButtonUp(int, int) {
  ReleaseCapture();
  pan_ = false;
}

void QMWaveWindow::EvRButtonDown(int x, int y) {
  if (notifyee_ != nullptr) notifyee_->wwntfShowMenu(x, y);
  Send(kMsgRightDown, x, y);
}

void QMWaveWindow::EvRButtonUp(int x, int y) { Send(kMsgRightUp, x, y); }

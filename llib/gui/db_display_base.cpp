/*
 * Draws a horizontal level meter: one coloured bar per channel, markers for recent and highest
 * peaks, a dB scale and a clip warning. SetLevel stores the levels and asks for a repaint of the
 * strip that changed. Painting then raises the peak markers and starts the timer, whose ticks hold
 * each marker for a while and let it fall. Drawing relies on a pixel table, a colour table and a
 * prepared bitmap, which PrepareForSize must have built for the current size beforehand.
 */
#include "llib/gui/db_display_base.h"

#include <algorithm>
#include <cstdio>

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_colour.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/window.h"
#include "platform/ui/view.h"

namespace {

constexpr int kTimerMs = 50;
// A marker moves once its count exceeds this, so it rests for 8 ticks, about 400 ms, and falls on
// the ninth.
constexpr int kHoldTicks = 7;

// The gradient's two halves, 8-bit start and end per channel.
struct Half {
  int start[3];
  int end[3];
};
// Ends in the colour where the upper half starts, so the gradient has no jump in the middle.
constexpr Half kLower = {{7, 103, 0}, {234, 255, 0}};
constexpr Half kUpper = {{234, 255, 0}, {240, 120, 0}};

// Expects f from 0 to 1, as a result outside 0 to 255 would wrap in the 8-bit channels. Fractions
// are cut off: halfway through kLower gives red 120 and green 179.
LGuiColor Blend(const Half& half, double f) {
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(half.start[k] + f * (half.end[k] - half.start[k]));
  return LGuiColor(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
}

const LGuiColor kClipRed = LGuiColor::FromChannels(0xFF00, 0x1400, 0x2500);
const LGuiColor kScaleGrey = LGuiColor::FromChannels(0x5000, 0x5000, 0x5000);
const LGuiColor kDisabledGrey = LGuiColor::FromChannels(0x8000, 0x8000, 0x8000);

}  // namespace

LDBDisplayBase::LDBDisplayBase() {
  dimWhenDisabled = false;  // it draws its own grey
  levels_.SetChannelCount(1);
  levels_[0] = Level(kLdBSilence);
}

// The timer is handed this object in TimerSet, so it is reset before the object goes.
LDBDisplayBase::~LDBDisplayBase() { timer_.TimerReset(); }

bool LDBDisplayBase::Init(LWindow& window, int id) {
  if (!LPaintControl::Init(window, id))
    return false;
  // The paint clears what the scale and the bar leave blank: there the window's background
  // must show, not whatever the screen held before (a control of another pane shown there).
  GetView()->SetOpaque(false);
  InitToolTipHandler(window, id);
  sizeChanged_ = true;
  return true;
}

// Clamps to the scale, then maps it linearly and cuts off the fraction. With a scale from -60 to 4
// and a width of 128, for example, 0 dB lands on 60 / 64 * 128 = 120. The top of the scale gives
// width itself, one past the last pixel, which is why the table in CalculateColours uses width - 1
// there.
int LDBDisplayBase::MapDBToPixel(const Level& level, int width) {
  int db = std::clamp(level.GetDB() - kMinimumDB, 0, kMaximumDB - kMinimumDB);
  return static_cast<int>(double(db) / double(kMaximumDB - kMinimumDB) * width);
}

int LDBDisplayBase::PixelOfDB(int db) const { return pixelOfDB_[std::clamp(db, kMinimumDB, kMaximumDB) - kMinimumDB]; }

// Pixels above 0 dB are red and the one at 0 dB is black, as a dividing line. Below it the two
// gradient halves share the space. An odd zero is harmless: for 101 half is 50, and pixel 100
// gives a fraction of exactly 1.
LGuiColor LDBDisplayBase::MapPixelToColour(int pixel, int width) const {
  int zero = MapDBToPixel(0, width);
  int half = zero / 2;
  if (pixel > zero)
    return kClipRed;
  if (pixel == zero)
    return LGuiColor(0, 0, 0);
  // On a very narrow meter half is 0, and this avoids dividing by it.
  if (half <= 0)
    return Blend(kLower, 0);
  if (pixel <= half)
    return Blend(kLower, double(pixel) / half);
  return Blend(kUpper, double(pixel - half) / half);
}

void LDBDisplayBase::CalculateColours(int width) {
  // Wider meters get denser labels: 12 dB apart up to 140 pixels, 6 up to 400 and 3 beyond.
  labelStep_ = width < 141 ? 12 : width < 401 ? 6 : 3;
  for (int db = kMinimumDB; db <= kMaximumDB; ++db)
    pixelOfDB_[db - kMinimumDB] = db == kMaximumDB ? width - 1 : MapDBToPixel(db, width);
  colourOfPixel_.resize(std::max(0, width));
  for (int i = 0; i < width; ++i) colourOfPixel_[i] = MapPixelToColour(i, width);
}

// Paints the full gradient once, so that drawing a bar is just a copy of its left part. Needs the
// colours from CalculateColours. The sizes are zeroed first, so a failure leaves an empty image
// that DrawLevelBar skips.
void LDBDisplayBase::CreateLevelBitmap(int width, int height) {
  levelImage_.Release();
  levelImageWidth_ = levelImageHeight_ = 0;
  if (width <= 0 || height <= 0 || int(colourOfPixel_.size()) < width)
    return;
  LImageBuffer buffer(LImageFormat(LPF_B8G8R8A8, width, height));
  auto* first = buffer.GetPictureRowAs<LPixelColour>(0);
  for (int i = 0; i < width; ++i) {
    const LGuiColor& c = colourOfPixel_[i];
    first[i] = LPixelColour(c.GetBlue(), c.GetGreen(), c.GetRed(), 255);
  }
  for (int y = 1; y < height; ++y) std::copy(first, first + width, buffer.GetPictureRowAs<LPixelColour>(y));
  if (levelImage_.SetFromImageBuffer(buffer, true)) {
    levelImageWidth_ = width;
    levelImageHeight_ = height;
  }
}

void LDBDisplayBase::PrepareForSize() {
  if (!sizeChanged_)
    return;
  int width = GetMeterWidth();
  CalculateColours(std::max(0, width));
  CreateLevelBitmap(width, GetMeterThickness());
  sizeChanged_ = false;
}

// Repaints only between the lowest and highest pixel of the old and new levels. If one channel
// goes from pixel 40 to 70, that is 40 to 70, widened to the right where a peak marker was drawn.
void LDBDisplayBase::SetLevel(const Levels& levels) {
  if (levels == levels_)
    return;
  int width = std::max(0, GetMeterWidth());
  int lo = std::min(MapDBToPixel(levels.GetMinDBFromChannels(), width), MapDBToPixel(levels_.GetMinDBFromChannels(), width));
  int hi = std::max(MapDBToPixel(levels.GetMaxDBFromChannels(), width), MapDBToPixel(levels_.GetMaxDBFromChannels(), width));
  int left = GetMeterLeft();
  int start = left + std::min(lo, hi);
  int end = left + std::max(lo, hi);
  for (int ch = 0; ch < kPeakChannels; ++ch) {
    // A marker may stand to the right of both levels, so the strip must reach its last drawn place
    // to erase it.
    end = std::max(end, dirtyRight_[ch]);
    dirtyRight_[ch] = left + fallingPeak_[ch];
  }
  // The warning stays on until it is cleared, so the wider repaint is needed only at the moment it
  // turns on.
  if (levels.GetMaxDBFromChannels().GetDB() > kMaximumDB && !clipWarning_) {
    end = surfaceWidth;
    clipWarning_ = true;
  }
  // Other strips when the channel count changes.
  bool layoutChanged = levels.GetChannelCount() != levels_.GetChannelCount();
  // The old levels were needed for the strip and the channel comparison, so they are replaced only
  // here.
  levels_ = levels;
  if (layoutChanged)
    Update();
  else if (width > 0)
    Update(start, GetMeterTop(), end - start + 1, GetMeterThickness());
}

void LDBDisplayBase::Clear() {
  for (int ch = 0; ch < levels_.GetChannelCount(); ++ch) levels_[ch] = Level(kLdBSilence);
  timer_.TimerStop();
  for (int ch = 0; ch < kPeakChannels; ++ch) {
    fallingPeak_[ch] = dirtyRight_[ch] = holdCount_[ch] = highestPeak_[ch] = 0;
    fallStep_[ch] = 1;
  }
  highestLevel_ = Level(kLdBSilence);
  clipWarning_ = false;
  Update();
}

void LDBDisplayBase::ClearPeakWarning() {
  clipWarning_ = false;
  Update();
}

// A click resets the warning and the highest marks but leaves the falling markers to run down on
// their own.
void LDBDisplayBase::EvLButtonDown(int x, int y) {
  (void)x, (void)y;
  clipWarning_ = false;
  highestLevel_ = Level(kLdBSilence);
  for (int& peak : highestPeak_) peak = 0;
  Update();
}

void LDBDisplayBase::tmntfTimer() {
  bool moved = false;
  bool active = false;
  for (int ch = 0; ch < kPeakChannels; ++ch) {
    if (fallingPeak_[ch] <= 0)
      continue;
    if (holdCount_[ch] > kHoldTicks) {
      // Each step is one pixel longer than the last. From pixel 10 a marker goes to 9, 7 and 4,
      // then to 0, as the next step of 4 is no longer smaller than what is left.
      if (fallStep_[ch] < fallingPeak_[ch]) {
        fallingPeak_[ch] -= fallStep_[ch];
        ++fallStep_[ch];
      } else {
        fallingPeak_[ch] = 0;
      }
      moved = true;
    } else {
      ++holdCount_[ch];
    }
    active = active || fallingPeak_[ch] > 0;
  }
  // The falling marker moves on screen even when no new level arrives.
  if (moved || !active)
    Update(GetMeterLeft(), GetMeterTop(), std::max(0, GetMeterWidth()), GetMeterThickness());
  if (active)
    timer_.TimerSet(kTimerMs, this);
  else
    timer_.TimerStop();
}

void LDBDisplayBase::DrawNumbersAndMarkings(LPaintContext& ctx) {
  ctx.SetFont(scaleFont_);
  ctx.SetTextColor(kScaleGrey);
  int top = GetMeterTop();
  int tickY = numbersBelow ? top + GetMeterThickness() : top - 2;
  for (int db = kMinimumDB + labelStep_; db <= kMaximumDB; db += labelStep_) {
    int x = GetMeterLeft() + PixelOfDB(db);
    FillRect(ctx, kScaleGrey, x, tickY, 1, 2);
    char text[16];
    std::snprintf(text, sizeof text, "%d", db);
    int w = 0, h = 0;
    _MeasureText(ctx, text, 0, w, h);
    // The topmost label is set wholly to the left of its tick, so that it does not run past the
    // end of the scale.
    int textX = db == kMaximumDB ? x - w : x - (2 * w) / 3;
    _DrawText(ctx, text, textX, GetNumbersTop(), w + 1, h, kLAlignLeft, kLAlignTop, 0, 0, true);
  }
}

void LDBDisplayBase::DrawMaxHistoryPeak(LPaintContext& ctx, int channel, int y, int height) {
  if (highestPeak_[channel] != 0)
    FillRect(ctx, kScaleGrey, GetMeterLeft() + highestPeak_[channel], y, 1, height);
}

void LDBDisplayBase::DrawRecentHistoryPeak(LPaintContext& ctx, int channel, int y, int height) {
  if (fallingPeak_[channel] == 0)
    return;
  int x = GetMeterLeft() + fallingPeak_[channel];
  FillRect(ctx, LGuiColor(255, 255, 255), x, y, 1, height);
  dirtyRight_[channel] = std::max(dirtyRight_[channel], x);
}

// Peaks are raised here, while painting, and not in SetLevel. A level that is replaced before the
// next paint therefore leaves no marker, and a disabled meter tracks none.
void LDBDisplayBase::DrawLevelBar(LPaintContext& ctx) {
  int width = GetMeterWidth();
  int thickness = GetMeterThickness();
  if (width <= 0 || thickness <= 0)
    return;
  int left = GetMeterLeft();
  int top = GetMeterTop();
  platform::ui::View* view = GetView();
  if (view != nullptr && !view->IsEnabled()) {
    FillRect(ctx, kDisabledGrey, left, top, width, thickness);
    return;
  }
  FillRect(ctx, LGuiColor(0, 0, 0), left, top, width, thickness);
  int n = levels_.GetChannelCount();
  if (n == 0)
    return;
  int gap = n < 3 ? 1 : 0;
  int available = thickness - (n - 1) * gap;
  int y = top;
  for (int ch = 0; ch < n; ++ch) {
    // Dividing by the channels still to come spreads the remainder: a thickness of 10 for three
    // channels gives 3, 3 and 4.
    int height = available / (n - ch);
    available -= height;
    int level = std::min<int>(levels_[ch].GetDB(), kMaximumDB);
    int p = PixelOfDB(std::max(level, kMinimumDB));
    bool peaks = ch < kPeakChannels;
    // An equal level counts too, so a steady signal keeps restarting the hold and its marker does
    // not fall.
    if (peaks && p >= fallingPeak_[ch] && p > 0) {
      fallStep_[ch] = 1;
      holdCount_[ch] = 0;
      fallingPeak_[ch] = p;
      if (level > highestLevel_.GetDB())
        highestLevel_ = Level(level);
      highestPeak_[ch] = std::max(highestPeak_[ch], p);
      timer_.TimerSet(kTimerMs, this);
    }
    if (p > 0 && height > 0 && !levelImage_.IsEmpty())
      levelImage_.DrawSubImage(ctx.target, left, y, p, height, 0, 0, p, std::min(height, levelImageHeight_));
    if (peaks && height > 0) {
      DrawMaxHistoryPeak(ctx, ch, y, height);
      DrawRecentHistoryPeak(ctx, ch, y, height);
    }
    y += height + gap;
  }
}

void LDBDisplayBase::DrawPeakWarning(LPaintContext& ctx) {
  int thickness = GetMeterThickness();
  if (thickness <= 0)
    return;
  platform::ui::View* view = GetView();
  LGuiColor colour = clipWarning_ ? kClipRed : LGuiColor::FromChannels(0x2C00, 0x7C00, 0x3700);
  if (view != nullptr && !view->IsEnabled())
    colour = kDisabledGrey;
  FillRect(ctx, colour, GetWarningLeft(), GetMeterTop(), kWarningWidth, thickness);
}

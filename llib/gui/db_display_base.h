// LDBDisplayBase: a level meter for one or more sound channels from -48 dB to 0 dB, drawn
// from a gradient image, with a dB scale, peak markers (a white one that holds 400 ms and
// then falls faster and faster, a grey one for the highest peak until a click), a clip
// warning box and tool tips. Levels are set on the main thread; sound threads deliver them
// through the owning window. Peak markers are kept for the first eight channels only; the
// strips of further channels show their level alone.
#pragma once

#include <vector>

#include "llib/gui/gui_font.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/timer_call_back.h"
#include "llib/gui/tool_tip_handler.h"
#include "llib/media/db_multi_channel.h"
#include "llib/media/decibel.h"

class LDBDisplayBase : public LPaintControl, public LToolTipHandler {
public:
  using Level = LdB<signed char>;
  using Levels = LDBMultiChannel<Level>;
  static constexpr int kMinimumDB = -48;
  static constexpr int kMaximumDB = 0;
  static constexpr int kPeakChannels = 8;
  static constexpr int kWarningWidth = 10;
  static constexpr const char* kClipWarning =
      "Peak limiter: The audio output level has exceeded its peak and has been clipped. Click to reset warning.";
  static constexpr const char* kLevelGood = "Peak limiter: The audio output level is good";

  LDBDisplayBase();
  ~LDBDisplayBase() override;

  bool Init(LWindow& window, int id);
  // Repaints only the span the change touches.
  void SetLevel(const Levels& levels);
  void Clear();
  void ClearPeakWarning();

  // (clamp(dB + 48, 0, 48) / 48) * width, truncated.
  static int MapDBToPixel(const Level& level, int width);
  LGuiColor MapPixelToColour(int pixel, int width) const;
  void CalculateColours(int width);
  void CreateLevelBitmap(int width, int height);
  virtual int GetMeterWidth() const = 0;

  // Every 50 ms while a peak holds or falls.
  void tmntfTimer();

  void EvLButtonDown(int x, int y) override;
  void EvSize() override { sizeChanged_ = true; }

  const Levels& GetLevels() const { return levels_; }
  bool IsClipWarning() const { return clipWarning_; }
  Level GetHighestLevel() const { return highestLevel_; }
  int GetLabelStep() const { return labelStep_; }
  int GetFallingPeak(int channel) const { return fallingPeak_[channel]; }
  int GetHighestPeak(int channel) const { return highestPeak_[channel]; }
  bool IsTimerRunning() { return timer_.IsArmed(); }

  bool showNumbers = true;
  bool numbersBelow = false;
  // The tip over the warning box while it warns; a meter of one source names it.
  const char* clipWarningText = kClipWarning;

protected:
  // The meter's place in the control.
  virtual int GetMeterLeft() const = 0;
  virtual int GetMeterTop() const = 0;
  virtual int GetMeterThickness() const = 0;
  virtual int GetWarningLeft() const = 0;
  virtual int GetNumbersTop() const = 0;

  // The pixel of a whole dB of the scale (the maximum on the last pixel).
  int PixelOfDB(int db) const;
  void DrawNumbersAndMarkings(LPaintContext& ctx);
  void DrawLevelBar(LPaintContext& ctx);
  void DrawPeakWarning(LPaintContext& ctx);
  void DrawMaxHistoryPeak(LPaintContext& ctx, int channel, int y, int height);
  void DrawRecentHistoryPeak(LPaintContext& ctx, int channel, int y, int height);
  void PrepareForSize();

  Levels levels_;
  int labelStep_ = 3;
  LGuiFont scaleFont_{12};
  int fallingPeak_[kPeakChannels] = {};
  int dirtyRight_[kPeakChannels] = {};
  int fallStep_[kPeakChannels] = {1, 1, 1, 1, 1, 1, 1, 1};
  int holdCount_[kPeakChannels] = {};
  int highestPeak_[kPeakChannels] = {};
  Level highestLevel_{kLdBSilence};
  LTimerCallBack<LDBDisplayBase> timer_;
  LGuiImage levelImage_;
  int levelImageWidth_ = 0;
  int levelImageHeight_ = 0;
  int pixelOfDB_[kMaximumDB - kMinimumDB + 1] = {};
  std::vector<LGuiColor> colourOfPixel_;
  bool sizeChanged_ = true;
  bool clipWarning_ = false;
};

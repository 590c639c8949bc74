// QMSmallWaveWindow: the narrow waveform under a preview pane's ruler for a sound clip: the
// peaks of the clip's media from its cached peak file, the clip's volume envelope, shading
// outside the ruler's visible region and the cursor. The left button picks a position,
// the middle one scrolls the ruler's region.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gui/paint_control.h"

class LVideoTimeLineControl;
class QMEngineSourceServices;
class QMProject;

class QMSmallWaveWindowNotifyee {
public:
  virtual ~QMSmallWaveWindowNotifyee() = default;
  virtual void EvSmallWaveWindowTimelinePositionChanged(int position) = 0;
  virtual void EvSmallWaveWindowTimelineViewRegionChanged(int start, int end) = 0;
};

class QMSmallWaveWindow : public LPaintControlPrePaint {
public:
  static constexpr int kColumns = 2000;

  // clipRange: only the clip's part between its in and out points (the effects pane),
  // else the whole media. The peak file is looked up in the services' cache manager.
  QMSmallWaveWindow(const LVideoTimeLineControl& ruler, QMEngineSourceServices& services, const QMProject& project,
                    bool clipRange);

  void SetNotifyee(QMSmallWaveWindowNotifyee* notifyee) { notifyee_ = notifyee; }
  // 0 clears. Without a sound or a peak file the profile stays as it was.
  void SetClip(uint32_t handle);
  uint32_t GetClip() const { return clip_; }
  // Peak heights 0 to 255 per column; all 0 until a peak file was read.
  const std::vector<unsigned char>& GetUpperProfile() const { return upper_; }
  const std::vector<unsigned char>& GetLowerProfile() const { return lower_; }

  int GetPixelFromPosition(int ms) const;
  int GetPositionFromPixel(int x) const;

  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMButtonDown(int x, int y) override;
  void EvMButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;

private:
  const LVideoTimeLineControl& ruler_;
  QMEngineSourceServices& services_;
  const QMProject& project_;
  const bool clipRange_;
  QMSmallWaveWindowNotifyee* notifyee_ = nullptr;
  uint32_t clip_ = 0;
  int clipIn_ = 0;
  int lastX_ = -1;
  bool dragging_ = false, scrolling_ = false;
  int scrollX_ = 0, scrollStart_ = 0, scrollEnd_ = 0;
  std::vector<unsigned char> upper_, lower_;
};

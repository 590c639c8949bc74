// QMWaveWindow: the waveform of a preview pane's sound clip laid out on the pane's ruler:
// the peaks of the clip's whole media (read from the sound when a pixel column holds few
// samples, from the clip's peak file when it holds many), the gain envelope with its
// points, the shading outside the in and out points and the cursor. The user drags the
// cursor, adds and drags envelope points, pans with the middle button and asks for the
// pane's fade menu with the right one; the envelope edits change the view's own copy of the
// clip and reach the project only through the notifyee.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/effects/sound_clip_fade_point.h"
#include "llib/gen/owning_list.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/timer_call_back.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"
#include "llib/media/sound_source.h"

class LVideoTimeLineControl;
class QMClip;
class QMEngineSourceServices;
class QMPlaybackSource;
class QMProject;

class QMWaveWindowNotifyee {
public:
  virtual ~QMWaveWindowNotifyee() = default;
  virtual void wwntfFadePointBeginChange() {}
  virtual void wwntfFadePointChanged(const LList<LSoundClipFadePoint>& points) { (void)points; }
  virtual void wwntfFadePointEndChange() {}
  virtual void wwntfShowMenu(int x, int y) { (void)x, (void)y; }
  virtual void wwntfPositionBeginChange() {}
  virtual void wwntfPositionChanged(int x) { (void)x; }
  virtual void wwntfPositionEndChange() {}
  virtual void wwntfViewRegionChanged(int start, int end) { (void)start, (void)end; }
};

class QMWaveWindow : public LPaintControlPrePaint, public LTipWithCheck<LTrackableToolTip> {
public:
  // Slots of the message table.
  enum Message : int { kMsgLeftDown = 0, kMsgLeftUp = 1, kMsgRightDown = 2, kMsgRightUp = 3, kMsgMove = 5,
                       kMsgPaint = 13, kMessageCount = 14 };
  static constexpr int kHitPixels = 5;
  static constexpr int kTipDelayMs = 500;

  // The peaks file is looked up in the services' cache manager.
  QMWaveWindow(const QMProject& project, QMEngineSourceServices& services, LVideoTimeLineControl& ruler);
  ~QMWaveWindow() override;

  bool Init(LWindow& window, int id);
  void SetNotifyee(QMWaveWindowNotifyee* notifyee) { notifyee_ = notifyee; }
  void SetMessage(Message slot, int id) { messages_[slot] = id; }

  // Copies of both; the raw sound reopened from the copy.
  void SetClipAndSource(const QMClip* clip, const QMPlaybackSource* source);
  // The sound the pane plays: the playback source's, with the clip's effects.
  LSoundSource OpenSoundSource() const;
  // The whole media's sound without its effects; an error source without a clip.
  LSoundSource OpenRawSoundSource() const;
  const QMClip* GetClip() const { return clip_.get(); }

  void SetInOutShading(bool on, int in, int out) {
    shading_ = on, in_ = in, out_ = out;
  }
  // Whether the shading is on, and its in and out positions.
  bool GetInOutShading(int& in, int& out) const {
    in = in_, out = out_;
    return shading_;
  }
  void UpdateTimelineCursor(bool playing);

  // The index of the point under (x, y), or -1.
  int IsOverFadePoint(int x, int y) const;
  // The fade point under (x, y) and its place on the ruler; false when none.
  bool FadePointAt(int x, int y, int64_t& time) const;
  // The clip's fade points, null without a clip; valid while the clip stays.
  LList<LSoundClipFadePoint>* GetFadeList() const;
  bool IsOverFadeLine(int x, int y) const;
  // Level value / 127; the list stays in position order. The new point's index.
  int AddFadePoint(int type, int64_t position, int value);
  int GetGrabbedPoint() const { return grabbed_; }
  // The tip of the point: position and its share of the ruler, then the gain.
  std::string FadePointTipText(const LSoundClipFadePoint& point) const;
  const std::string& GetPendingTip() const { return pendingTip_; }

  // One byte per column of each array: the highest sample and the depth of the lowest,
  // 255 at full scale. Zeroed arrays for no columns or an empty range.
  static void GenerateWaveProfile(const LSoundSource& source, unsigned char* positive, unsigned char* negative,
                                  int columns, int64_t start, int64_t end);
  // The columns the view draws for its region, in drawing order (mirrored for a reversed
  // clip); empty when the view cannot draw peaks.
  void GetPeakColumns(std::vector<unsigned char>& positive, std::vector<unsigned char>& negative);

  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMButtonDown(int x, int y) override;
  void EvMButtonUp(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void tmntfTimer();

protected:
  // Repaint requests, seams for tests.
  virtual void RepaintAll() { Update(); }
  virtual void RepaintColumn(int x) { Update(x, 0, 1, surfaceHeight); }
  virtual bool IsViewEnabled() const { return !IsRealWindowOrControlDisabled(); }
  virtual void ScrollContent(int dx) { Scroll(dx, 0, 1, 0, surfaceWidth - 2, surfaceHeight); }

private:
  bool Reversed() const;
  int MaxDuration() const;
  // A fade point's place on the ruler, mirrored for a reversed clip.
  int64_t RulerPositionOf(const LSoundClipFadePoint& point) const;
  int PointY(double level) const;
  int Pixel(int64_t position) const;
  bool CanEdit() const;
  LSoundClipFadePoint* PointAt(int index) const;
  std::string PeakFilePath() const;
  void Send(Message slot, intptr_t a, intptr_t b);
  void ShowTip(const LSoundClipFadePoint* point, int x, int y);

  const QMProject& project_;
  QMEngineSourceServices& services_;
  LVideoTimeLineControl& ruler_;
  QMWaveWindowNotifyee* notifyee_ = nullptr;
  std::unique_ptr<QMClip> clip_;
  std::unique_ptr<QMPlaybackSource> source_;
  LSoundSource raw_;
  int messages_[kMessageCount];
  bool shading_ = false;
  int in_ = 0, out_ = 0;
  int grabbed_ = -1;
  bool changed_ = false;
  bool positionDrag_ = false;
  bool pan_ = false;
  int panX_ = 0, panStart_ = 0, panEnd_ = 0;
  int lastCursorPixel_ = -1;
  int lastViewStart_ = 0, lastViewEnd_ = 0;
  int lastScroll_ = 0;
  std::string pendingTip_;
  int pendingX_ = 0, pendingY_ = 0;
  LTimerCallBack<QMWaveWindow> tipTimer_;
  std::vector<unsigned char> up_, down_;
};

// QMThumbsControl: the strip of thumbnails under a preview pane's ruler: the clip's whole
// media as a row of small frames laid out on the pane's ruler, the parts outside the clip's
// in and out points from the whole media, shading outside the pane's in and out, and the
// cursor. Painting only reads the windows' thumbnail cache; what is missing is handed to
// the request receiver and shows on a later repaint. The left button moves the cursor, the
// middle one pans the ruler.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/effects/clip_state.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/paint_control.h"
#include "ui/thumb_frame_requests.h"

class LVideoTimeLineControl;
class QMClip;
class QMGUICacheManager;
class QMProject;

class QMThumbsControlNotifyee {
public:
  virtual ~QMThumbsControlNotifyee() = default;
  virtual void EvThumbsControlTimelinePositionChanged(int x) = 0;
  virtual void EvThumbsControlTimelineViewRegionChanged(int start, int end) = 0;
  virtual void EvThumbsControlMouseDown() = 0;
  virtual void EvThumbsControlMouseUp() = 0;
};

class QMThumbsControl : public LPaintControlPrePaint {
public:
  static constexpr int kFirstStep = 100;

  // withoutCheckerboard: the sequence and subtitles panes, whose frames have no
  // transparency to show. Without a cache nothing but the ground, shading and cursor is
  // drawn; without a receiver missing frames are not asked for.
  QMThumbsControl(const LVideoTimeLineControl& ruler, const QMProject& project, QMGUICacheManager* cache,
                  QMThumbFrameRequests* requests, bool withoutCheckerboard);
  ~QMThumbsControl() override;

  void SetNotifyee(QMThumbsControlNotifyee* notifyee) { notifyee_ = notifyee; }
  void SetRequests(QMThumbFrameRequests* requests) { requests_ = requests; }
  // 0: none. A clip the project does not have shows nothing.
  void SetClip(uint32_t handle);
  uint32_t GetClip() const { return clip_; }
  // Subtracted from every position before it is placed on the ruler.
  void SetOffset(int ms) { offset_ = ms; }
  void SetShading(int in, int out) { shadeIn_ = in, shadeOut_ = out; }

  // The keys the frames are cached under: the whole media, and the clip's own range.
  const QMClipState& GetWholeMediaState() const { return wholeState_; }
  const QMClipState& GetClipState() const { return clipState_; }
  // The time between two thumbnails for a strip of the height: at least one thumbnail
  // and 10 pixels of the ruler apart.
  static int GetStep(int viewStart, int viewEnd, int rulerWidth, int height);

  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void EvMButtonDown(int x, int y) override;
  void EvMButtonUp(int x, int y) override;

  // The image with cutLeft columns left out on the left and cutRight on the right, its
  // first remaining column at x; the width drawn (0 when nothing remains).
  int DrawImage(LPaintContext& ctx, const LImageBuffer& image, int x, int y, int cutLeft, int cutRight);

private:
  const LVideoTimeLineControl& ruler_;
  const QMProject& project_;
  QMGUICacheManager* cache_;
  QMThumbFrameRequests* requests_;
  const bool withoutCheckerboard_;
  QMThumbsControlNotifyee* notifyee_ = nullptr;
  uint32_t clip_ = 0;
  // The clip over its whole media without effects; requests for the media outside the
  // clip's range are made of it, and share it while the engine renders.
  std::shared_ptr<const QMClip> copy_;
  QMClipState wholeState_, clipState_;
  int offset_ = 0;
  int shadeIn_ = 0, shadeOut_ = 0;
  bool drag_ = false;
  int lastX_ = -1;
  bool pan_ = false;
  int panX_ = 0, panStart_ = 0, panEnd_ = 0;
  LImageBuffer work_, cut_;
};

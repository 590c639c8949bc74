#include "ui/simple_video_preview.h"

#include "llib/gui/gui_color.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/preview_format.h"
#include "ui/video_render_sink_paint_control.h"

QMSimpleVideoPreview::~QMSimpleVideoPreview() {
  if (engineLive_) engine_.Destroy();
}

void QMSimpleVideoPreview::InitDialog() {
  AddPaintControl(kPicture, 0, 0, 10, 10);
  sink_ = LVideoSink(new QMVideoRenderSinkPaintControl(*this, kPicture, LVideoDisplaySinkCallbackInterWins(),
                                                        LGuiColor::GetSysControlBackgroundColor()));
  engine_.Init(sink_, false, false);
  engine_.SetNotify(*this);
  engineLive_ = true;
  AddPaintControl(kRuler, 0, 0, 10, kRulerHeight);
  ruler_.Init(*this, kRuler);
  ruler_.SetNotify(this, 0);
}

void QMSimpleVideoPreview::DestroyDialog() {
  if (engineLive_) {
    engine_.InvalidateNotify();
    engine_.Destroy();
    engineLive_ = false;
  }
  ruler_.SetNotify(nullptr, 0);
  sink_.Close();
}

void QMSimpleVideoPreview::LayoutControls(int, int, int width, int height) {
  const int picture = height > kRulerHeight ? height - kRulerHeight : 0;
  MoveControlPixels(kPicture, 0, 0, width, picture);
  MoveControlPixels(kRuler, 0, picture, width, height - picture);
}

void QMSimpleVideoPreview::SetSource(const QMPlaybackSource& source, int position) {
  // The ruler keeps its cursor within the length it knows; the new one comes with the open.
  pending_ = position;
  ruler_.SetPositionNoNotify(position, true);
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_B8G8R8A8);
  engine_.SetSource(source, format, 0);
}

// Without waiting for the engine: a page that is left must not stall on it.
void QMSimpleVideoPreview::CloseSource() { engine_.CloseSource(); }

void QMSimpleVideoPreview::tlnPositionChanged(unsigned int) { engine_.Seek(ruler_.GetPosition()); }

void QMSimpleVideoPreview::qmntfVideoSourceOpened(int length) {
  ruler_.SetEnd(length);
  ruler_.SetViewRegion(0, length);
  if (pending_ >= 0) ruler_.SetPositionNoNotify(pending_, true);
  pending_ = -1;
  // What the ruler allows of the position asked for is what is shown.
  engine_.Seek(ruler_.GetPosition());
}

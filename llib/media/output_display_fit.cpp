#include "llib/media/output_display_fit.h"

#include "llib/media/change_aspect.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_resize_canvas.h"
#include "llib/media/video_scale_bi.h"

LVideoSource LFitToOutputDisplayFrame(const LVideoSource& source, LOutputDisplayFit fit,
                                      const LOutputDisplayFrame& frame) {
  const int width = frame.displayWidth, height = frame.displayHeight;
  LVideoSource fitted = source;
  if (fit == kLOutputFitBars)
    fitted = LQMLetterBox::OpenSource(source, width, height, false);
  else if (fit == kLOutputFitCrop)
    fitted = LQMResizeCanvas::OpenSource(source, width, height);
  // Fitted, its pixels are the shown frame's square ones: an aspect the source carried
  // would have the writer fit it once more.
  if (fit != kLOutputFitAsIs) fitted = LChangeAspectSource::OpenSource(fitted, LAspectRatio());
  if (frame.width == width && frame.height == height) return fitted;
  return LChangeAspectSource::OpenSource(LQMScaleBi::OpenSource(fitted, frame.width, frame.height, false),
                                         frame.aspect);
}

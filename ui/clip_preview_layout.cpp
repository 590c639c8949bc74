/*
 * Computes the places by arithmetic on the input alone, moving y up from the bottom edge as each
 * child takes its height, so the order of the steps is the stacking order. What is left above y
 * goes to the waveform or the pictures.
 */
#include "ui/clip_preview_layout.h"

namespace {

constexpr int kPanelHeight = 64, kRulerHeight = 24, kStripHeight = 56, kBarHeight = 8;
// At or below this top of the ruler there is no room for a strip.
constexpr int kStripMinTop = 174;

QMClipPreviewPlace At(bool shown, int x, int y, int w, int h) { return {shown, LRectangle(x, y, x + w, y + h)}; }

}  // namespace

QMClipPreviewLayout QMLayoutClipPreview(const QMClipPreviewLayoutInput& in) {
  QMClipPreviewLayout out;
  const int w = in.width, h = in.height;
  const bool sequence = in.kind == 2;
  out.panel = At(true, 0, h - kPanelHeight, w, kPanelHeight);
  int y = h - kPanelHeight;
  if (sequence) {
    out.ruler = At(false, 0, h - kPanelHeight, w, kRulerHeight);
  } else {
    y = h - kPanelHeight - kRulerHeight;
    out.ruler = At(true, 0, y, w, kRulerHeight);
  }
  // A pane of kind 1 that is 262 high has y at 174 and gets no strip; at 263 it does.
  if (y > kStripMinTop) {
    if (in.sound) {
      out.smallWave = At(true, 0, y - kStripHeight, w, kStripHeight);
      y -= kStripHeight;
      out.strip = At(false, 0, y, w, kStripHeight);
    } else {
      if (!sequence) y -= kStripHeight;
      out.strip = At(!sequence, 0, y, w, kStripHeight);
    }
  }
  if (!sequence) y -= kBarHeight;
  out.viewRegionBar = At(!sequence, 0, y, w, kBarHeight);
  if (in.sound) {
    out.wave = At(true, 0, 0, w, y);
  } else if (in.prevNext && !in.playing) {
    int pw = static_cast<int>(w * 0.5);
    int x = w / 2 - pw / 2;
    // The next picture takes the rounding: width 801 gives x 200, pw 400 and 201 for it.
    out.main = At(true, x, 0, pw, y);
    out.previous = At(true, 0, 0, x, y);
    out.next = At(true, x + pw, 0, w - x - pw, y);
  } else {
    out.main = At(true, 0, 0, w, y);
  }
  return out;
}

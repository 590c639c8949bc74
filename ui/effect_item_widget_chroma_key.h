// QMEffectItemWidgetChromaKey: the green screen's preview over the effects dialog's picture:
// the clip's frame as it enters the effect, scaled to the picture, keyed with the effect's
// current colour and tolerances and drawn on a checkerboard, so that what turns transparent
// shows. A press or drag on it picks the key colour under the pointer (a point outside the
// picture takes the nearest edge pixel). During playback, or before a frame has come, it
// draws nothing and leaves the mouse alone.
#pragma once

#include <cstdint>

#include "llib/graphics/image_buffer.h"
#include "llib/gen/rectangle.h"
#include "ui/effect_widget_base.h"

class LEffectChromaKey;
class QMEffectItemWindowBase;

class QMEffectItemWidgetChromaKey : public QMEffectWidgetBase {
public:
  static constexpr int kPickCursor = 617;

  // panel: the notifyee, and whose playback state the widget follows.
  QMEffectItemWidgetChromaKey(QMEffectItemWindowBase& panel, LEffectChromaKey& effect);

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  // The frame to key; an empty one hides the preview. Whoever writes it calls
  // SourceImageChanged, so that the next paint scales it anew.
  LImageBuffer& GetSourceImage() { return source_; }
  void SourceImageChanged() { scaledValid_ = false; }
  const LImageBuffer& GetScaledImage() const { return scaled_; }
  const LImageBuffer& GetKeyedImage() const { return keyed_; }
  // 16-bit channels, the 8-bit value in the high byte.
  uint16_t GetPickedRed() const { return red_; }
  uint16_t GetPickedGreen() const { return green_; }
  uint16_t GetPickedBlue() const { return blue_; }
  bool IsPicking() const { return picking_; }

  // The scaled image for the picture's size (kept while the frame and the size stay) and
  // the keyed image of it, as a paint makes them.
  void PrepareImages(int width, int height);

private:
  bool IsPlayback() const;

  QMEffectItemWindowBase& panel_;
  LEffectChromaKey& effect_;
  LRectangle picture_;
  uint16_t red_ = 0, green_ = 0, blue_ = 0;
  LImageBuffer source_;
  LImageBuffer scaled_;
  // Picks and tolerance drags repaint often: only a new frame or size scales again.
  bool scaledValid_ = false;
  LImageBuffer keyed_;
  bool picking_ = false;
};

// LTextOverlaySource: one line or block of plain text drawn over the frames of another
// source (subtitles, captions): a font with an optional outline, a box behind the text or
// a background over the whole frame, placed by alignment and margins or scrolled through
// the frame over the source's length. In still mode it delivers one frame at 0 per seek.
// Frames in other pixel formats than BGRA are drawn on through a BGRA copy.
#pragma once

#include <memory>

#include "engine/caption_effect_setting_panel2_notify.h"
#include "llib/gen/gui_color.h"
#include "llib/gen/point.h"
#include "llib/gen/string_long.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_font.h"
#include "llib/media/video_source.h"

class LTextOverlaySource : public LVideoProcessSourceBase {
public:
  enum VerticalAlign { kTop = 0, kMiddle = 1, kBottom = 2 };
  enum HorizontalAlign { kLeft = 0, kCentre = 1, kRight = 2 };
  enum ScrollingDirection { kNoScrolling = 0, kDownwards = 1, kUpwards = 2, kLeftToRight = 3, kRightToLeft = 4 };
  // Render mode bits.
  static constexpr unsigned char kOutline = 1, kTextBackground = 2, kFullBackground = 4;

  explicit LTextOverlaySource(const LVideoSource& source);

  // The margin point is in percent (x horizontal, y vertical). Fails with the source.
  static LVideoSource OpenSource(const LVideoSource& source, const char* text, int verticalAlign,
                                 int horizontalAlign, int fontSize, const LGuiColorRef& textColour,
                                 const LGuiColorRef& backgroundColour, const LGuiColorRef& borderColour,
                                 unsigned char renderMode, const LPointTemplate<int>& margin,
                                 LCaptionEffectSettingPanel2Notify* filter, bool useOpacity, bool still,
                                 int scrolling, float speed1, float speed2);

  // Bold above weight 599; the third value is not used. A face that is not installed
  // draws in the system font.
  void SetFont(int size, int weight, int family, bool underline, bool italic, const char* face, bool strikeOut);
  void SetFont(int size, int weight, int family) { SetFont(size, weight, family, false, false, "Arial", false); }
  void SetText(const char* text) { text_ = text ? text : ""; }
  void SetColorText(const LGuiColorRef& colour);
  void SetColorBackground(const LGuiColorRef& colour);
  void SetColorBorder(const LGuiColorRef& colour);
  void SetRenderMode(unsigned char mode);
  void SetMargin(int horizontal, int vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
  }
  void SetOpacity(float opacity) { opacity_ = opacity; }
  float GetOpacity() const { return opacity_; }

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override;

  // The text over a BGRA image (straight alpha) at position p of a source of length L.
  void ProcessBGRAImage(LImageBuffer& image, int p, int L);
  // Where the top left of a text box tw + 3 wide and th high goes on a W x H frame at
  // position p of L.
  LPointTemplate<int> PlaceText(int W, int H, int tw, int th, int p, int L) const;
  void SetAlignment(int vertical, int horizontal) {
    alignV_ = vertical;
    alignH_ = horizontal;
  }
  void SetScrolling(int direction) { scrolling_ = direction; }

private:
  void ApplyColours();

  std::unique_ptr<LGuiFont> font_;
  LGuiColorRef textColour_, backgroundColour_, borderColour_;
  unsigned char renderMode_ = 0;
  int alignV_ = kMiddle;
  int alignH_ = kCentre;
  int scrolling_ = kNoScrolling;
  float speeds_[2] = {0, 0};
  LStringLongTemplate<char> text_;
  int marginH_ = 0;
  int marginV_ = 10;
  int fontSize_ = 0;
  int weight_ = 400;
  bool useOpacity_ = true;
  float opacity_ = 1.0f;
  LCaptionEffectSettingPanel2Notify* filter_ = nullptr;
  bool still_ = false;
  bool delivered_ = false;
  bool ended_ = false;
};

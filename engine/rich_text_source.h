// QMRichTextSource: a title: the formatted text of a text clip drawn over the frames of
// an underlying source (a transparent one of the clip's length). The text is laid out
// once, on the first frame, into blocks sized by the frame height; each frame places them
// by the offsets, margins and alignments, or scrolls them through the frame, with an
// optional outline, box behind the text or full-frame background. A still title delivers
// one frame at 0 per seek; a scrolling one every frame of the underlying source.
#pragma once

#include "engine/rich_text_block.h"
#include "engine/text_measurer.h"
#include "llib/effects/rich_text_source_settings.h"
#include "llib/gen/bounding_box.h"
#include "llib/gen/formatted_text.h"
#include "llib/gen/point.h"
#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_font.h"
#include "llib/media/video_source.h"

class QMRichTextSource : public LVideoSourceBase {
public:
  // Copies the text and the settings; fails with the underlying source.
  static LVideoSource OpenSource(const LVideoSource& input, const LFormattedText& text,
                                 const QMRichTextSourceSettings& settings);
  QMRichTextSource(const LVideoSource& input, const LFormattedText& text,
                   const QMRichTextSourceSettings& settings);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override;
  bool StartCapture(const LSyncClockBase& clock) override { return input_.StartCapture(clock); }
  bool StopCapture() override { return input_.StopCapture(); }
  bool ControlMessage(int id, void* data) override { return input_.ControlMessage(id, data); }
  bool Error() const override { return errorCode != 0 || input_.Error(); }
  unsigned char GetErrorCode() const override {
    return errorCode != 0 ? errorCode : input_.GetErrorCode();
  }

  // The layout of a frame height: appends the blocks, each line shifted for the
  // horizontal alignment, and returns the text box (their union, from 0 down to at least
  // the text's height).
  static LBoundingBox2T<float> RenderBlocks(const LFormattedText& text, int alignH,
                                            float frameHeight, QMTextMeasurer& measurer,
                                            QMRichTextBlocks& blocks);
  // Where the text box's origin goes on a W x H frame at the position.
  static LPointTemplate<float> GetTextOrigin(const QMRichTextSourceSettings& settings,
                                             const LBoundingBox2T<float>& box, int width,
                                             int height, int position, int length,
                                             double frameRate);
  // How far a scroll has gone at the position: 0 at the start, 1 at the last frame; 0
  // when the length holds no more than one frame or the frame rate is no number above 0.
  static float GetScrollPosition(int position, int length, double frameRate);

private:
  void RenderFrame(LVideoFrame& frame);
  void Draw(LImageBuffer& image, float x, float y);
  // The title at (x, y) on a W x H frame into layer_, premultiplied.
  void DrawLayer(int width, int height, float x, float y);

  LVideoSource input_;
  LFormattedText text_;
  QMRichTextSourceSettings settings_;
  QMRichTextBlocks blocks_;
  // The blocks' fonts, resolved once.
  std::vector<LGuiFont> fonts_;
  LBoundingBox2T<float> box_;
  // The drawn title, kept while it stays in place: a still title draws its text once.
  LImageBuffer layer_;
  int layerX_ = 0;
  int layerY_ = 0;
  float drawnX_ = 0;
  float drawnY_ = 0;
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
  bool drawn_ = false;
  bool laidOut_ = false;
  bool ended_ = false;
  bool delivered_ = false;
};

// QMFormattedTextRenderer: the line breaker of a title: walks the formatted text once,
// applies its commands, breaks lines at LF or CR (CR LF and LF CR count as one break),
// keeps each line's height and ascent from its fonts, and hands each line with text to a
// line renderer. Sizes are scaled by the frame height (20 points are 24 pixels on 480
// lines).
#pragma once

#include "engine/formatted_line_renderer.h"

class QMFormattedTextRenderer {
public:
  QMFormattedTextRenderer(const LFormattedText& text, QMRichTextBlocks& blocks,
                          QMTextMeasurer& measurer, float frameHeight);

  // Appends the blocks; returns the text's height.
  float RenderText();

private:
  void HandleCharacter(const LFormattedTextCharIterator& c, const LFormattedTextCharIterator& start);
  void UpdateMetrics();
  void RenderLine();

  const LFormattedText& text_;
  QMRichTextBlocks& blocks_;
  QMTextMeasurer& measurer_;
  float scale_;
  float largestAllowed_;
  unsigned lineIndex_ = 0;
  uint32_t lineLength_ = 0;
  float lineHeight_ = 0;
  float lineAscent_ = 0;
  float lineTop_ = 0;
  float largestSize_ = 0;
  QMRichTextFormat lineFormat_;
  QMRichTextFormat format_;
  // Where the current line starts, with the commands it has still to apply.
  LFormattedTextCharIterator lineStart_;
  char pendingBreak_ = 0;
  bool breakPending_ = true;
  bool updateMetrics_ = false;
};

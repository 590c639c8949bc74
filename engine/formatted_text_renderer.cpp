/*
 * Breaks the text in one pass while gathering the greatest height and ascent of each line, and
 * draws a line once its end is known. The wait is needed because a larger font late in the line
 * lowers the baseline of the runs before it. QMFormattedLineRenderer therefore walks the same
 * characters again, from lineStart_.
 */
#include "engine/formatted_text_renderer.h"

#include <algorithm>

// At 480 lines the scale is 1.2, so 20 points become 24 pixels, and sizes are held to 960.
QMFormattedTextRenderer::QMFormattedTextRenderer(const LFormattedText& text,
                                                 QMRichTextBlocks& blocks,
                                                 QMTextMeasurer& measurer, float frameHeight)
    : text_(text),
      blocks_(blocks),
      measurer_(measurer),
      scale_(frameHeight * 0.01f * 0.5f * 0.5f),
      largestAllowed_(2 * frameHeight),
      lineStart_(text) {}

float QMFormattedTextRenderer::RenderText() {
  LFormattedTextCharIterator c(text_);
  for (; !c.IsEnd() && c.length > 0; c.position += c.length, c.Update()) {
    // The line that starts here starts with the commands of this character unapplied.
    const LFormattedTextCharIterator start = c;
    while (const LTextFormatCommand* command = c.FetchNextFormat()) {
      if (format_.Apply(*command)) updateMetrics_ = true;
    }
    HandleCharacter(c, start);
  }
  // lineTop_ does not yet include the last line, so its height is added here.
  const float height = lineTop_ + lineHeight_ + 0.2f * largestSize_;
  if (lineLength_ > 0) RenderLine();
  return height;
}

void QMFormattedTextRenderer::HandleCharacter(const LFormattedTextCharIterator& c,
                                              const LFormattedTextCharIterator& start) {
  const bool isBreak = QMIsLineBreak(c);
  const char character = isBreak ? c.character[0] : 'x';
  // At the start a break is pending without a character, so the first character opens the first
  // line through the code below.
  if (breakPending_ && pendingBreak_ == 0) pendingBreak_ = character;
  if ((!isBreak && breakPending_) || (isBreak && character == pendingBreak_)) {
    // A line of zero length takes no index, yet its height still moves lineTop_.
    if (lineLength_ > 0) {
      RenderLine();
      ++lineIndex_;
    }
    lineTop_ += lineHeight_;
    lineHeight_ = 0;
    lineAscent_ = 0;
    breakPending_ = false;
    pendingBreak_ = 0;
    lineStart_ = start;
    lineLength_ = 0;
    updateMetrics_ = true;
    lineFormat_ = format_;
  }
  // Measured after the line switch, so that a size set on a line's first character counts for that
  // line.
  if (updateMetrics_) {
    UpdateMetrics();
    updateMetrics_ = false;
  }
  if (!isBreak || breakPending_) {
    // After "A\r\n" the length is 2 and spans "A\r"; the line renderer skips the break character
    // inside.
    lineLength_ += c.length;
  } else {
    breakPending_ = true;
    pendingBreak_ = character;
  }
}

void QMFormattedTextRenderer::UpdateMetrics() {
  const LFontAttributes font = format_.GetFontAttributes(text_, scale_, largestAllowed_);
  measurer_.SetFont(font);
  float w = 0, h = 0;
  measurer_.Measure("j", 1, w, h);
  lineHeight_ = std::max(lineHeight_, h);
  lineAscent_ = std::max(lineAscent_, measurer_.GetAscent());
  largestSize_ = std::max(largestSize_, font.size);
}

void QMFormattedTextRenderer::RenderLine() {
  QMRichTextLine line;
  line.index = lineIndex_;
  line.height = lineHeight_;
  line.ascent = lineAscent_;
  line.top = lineTop_;
  line.scale = scale_;
  line.largestSize = largestAllowed_;
  line.format = lineFormat_;
  LFormattedTextCharIterator characters = lineStart_;
  characters.end = lineStart_.position + lineLength_;
  QMFormattedLineRenderer(text_, blocks_, measurer_, line).RenderLine(characters);
}

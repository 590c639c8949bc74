/*
 * Turns plain-text and SSA subtitle streams into bitmap streams holding the DVD's colour indices,
 * and copies streams of other formats clip by clip. For a text clip, PlainText strips the markup,
 * Draw lays out and renders the words and reduces the pixels to indices, and LDVDSubpictureStreams
 * places the picture above the bottom margin. The results go into a new container, so the input is
 * left as it was.
 */
#include "llib/disc/dvd_text_subpictures.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "llib/gen/utf16_text.h"
#include "platform/paint/context.h"
#include "platform/paint/text_layout.h"

namespace {

namespace paint = platform::paint;

constexpr double kTextSize = 26;
constexpr double kOutline = 3;
constexpr int kSideMargin = 40;
constexpr int kBottomMargin = 36;
constexpr int kPadding = 4;
// Draw writes one of these three for a pixel; index 2 does not occur.
constexpr uint8_t kClear = 0, kOutlineIndex = 1, kTextIndex = 3;

// SSA override blocks ({\i1} and the like) are not drawn.
std::u16string PlainText(const char* text) {
  std::string plain;
  bool inBlock = false;
  // A null text counts as empty. The closing brace is tested after the copy, so it goes with its
  // block: "{\i1}Hi" becomes "Hi".
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '{') inBlock = true;
    if (!inBlock && *p != '\r') plain += *p;
    if (*p == '}') inBlock = false;
  }
  // A line break is spelled as a backslash and an N here. The newline put in cannot form a new
  // match, so the loop ends.
  for (size_t at; (at = plain.find("\\N")) != std::string::npos;) plain.replace(at, 2, "\n");
  return LUTF16FromUTF8(plain.c_str(), plain.size());
}

// The clip's text drawn into a bitmap as wide as the frame; null for an empty text.
LImageBuffer* Draw(const std::u16string& text, int width, int& height) {
  // A text of nothing but override blocks is blank by now and gets no picture either.
  if (text.find_first_not_of(u" \t\n") == std::u16string::npos) return nullptr;
  paint::FontStyle style;
  style.size = kTextSize;
  style.bold = true;
  style.colour = {1, 1, 1, 1};
  paint::TextLayout layout(text, style);
  const double lineWidth = width - 2 * kSideMargin;
  layout.SetLineWidth(lineWidth);
  layout.SetFlush(0.5);
  std::vector<uint32_t> starts = {0};
  for (uint32_t at : layout.BreakLines(lineWidth)) starts.push_back(at);
  const double lineHeight = layout.GetAscent() + layout.GetDescent() + 2;
  // Two lines of height 32.5 give 65 + 8 = 73 rows.
  height = int(lineHeight * double(starts.size())) + 2 * kPadding;
  if (height <= 2 * kPadding) return nullptr;
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
  std::unique_ptr<paint::Context> context = paint::Context::CreateOverPixels(
      pixels.data(), width, height, width * 4, paint::PixelLayout::kBGRAPremultiplied);
  if (!context) return nullptr;
  context->SetTextDrawingMode(paint::TextDrawingMode::kFillStroke);
  context->SetStrokeColor({0, 0, 0, 1});
  context->SetLineWidth(kOutline);
  context->SetFillColor({1, 1, 1, 1});
  for (size_t i = 0; i < starts.size(); ++i) {
    const uint32_t end = i + 1 < starts.size() ? starts[i + 1] : uint32_t(text.size());
    // y points up: the first line at the top.
    const double baseline = height - kPadding - layout.GetAscent() - lineHeight * double(i);
    layout.DrawLine(*context, starts[i], end, kSideMargin, baseline);
  }
  // The drawing must have reached pixels before the loop below reads them.
  context->Flush();
  context.reset();
  auto* image = new LImageBuffer();
  image->AllocateNewBuffer(LImageFormat(LPF_I8, width, height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image->GetPictureRow(y);
    const uint8_t* from = pixels.data() + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = from + 4 * x;
      // Byte 3 is alpha and byte 1 green. White text and black outline differ enough in green
      // alone: alpha 200 with green 180 is text, alpha 200 with green 40 is outline, alpha 100 is
      // clear.
      row[x] = p[3] < 128 ? kClear : p[1] >= 128 ? kTextIndex : kOutlineIndex;
    }
  }
  return image;
}

}  // namespace

LCountedPtr<LSubtitleContainer> LDVDSubpictureStreams(const LSubtitleContainer& in, int width,
                                                      int height) {
  LCountedPtr<LSubtitleContainer> out(new LSubtitleContainer());
  for (int i = 0; i < in.GetStreamCount(); ++i) {
    const LSubtitleStream& stream = *in.GetStream(i);
    if (stream.GetFormat() != kLSubtitlePlainText && stream.GetFormat() != kLSubtitleSSA) {
      LSubtitleStream* copy = out->AddStream(stream.GetFormat(), stream.GetLanguage());
      for (const LSubtitleClip& clip : stream.GetClips()) {
        LSubtitleClip* c = copy->AddSubtitle(
            clip.start, clip.duration, clip.marginLeft, clip.marginRight, clip.marginBottom,
            clip.marginTop, clip.producerValue1, clip.producerValue2, clip.producerValue3);
        c->text = clip.text;
        c->hasBitmap = clip.hasBitmap;
        c->SetBitmap(clip.bitmap, false);
      }
      continue;
    }
    // Added even if its clips all turn out blank, so the output keeps the input's stream count and
    // order.
    LSubtitleStream* pictures = out->AddStream(kLSubtitleBitmap, stream.GetLanguage());
    for (const LSubtitleClip& clip : stream.GetClips()) {
      const std::u16string text = PlainText(clip.text.GetString());
      // Asked before Draw, whose null means a clip to skip, not a missing text engine.
      if (!paint::TextLayout(u"", paint::FontStyle()).IsValid())
        return LCountedPtr<LSubtitleContainer>();
      int drawnHeight = 0;
      LImageBuffer* image = Draw(text, width, drawnHeight);
      if (!image) continue;
      // In a 576-line frame a picture 73 rows high starts at 576 - 36 - 73 = 467; one too tall
      // starts at 0.
      const int top = std::max(0, height - kBottomMargin - drawnHeight);
      LSubtitleClip* c = pictures->AddSubtitle(clip.start, clip.duration, 0, 0, 0, top, 0, 0, 0);
      c->SetBitmap(image, true);
      c->hasBitmap = true;
    }
  }
  return out;
}

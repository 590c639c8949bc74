#include "llib/disc/bd_interactive_graphics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kPaletteSegment = 0x14;
constexpr uint8_t kObjectSegment = 0x15;
constexpr uint8_t kCompositionSegment = 0x18;
constexpr uint8_t kEndSegment = 0x80;
// A segment and its PES header stay under the PES length field's limit.
constexpr size_t kLargestObjectFragment = 65000;
constexpr uint16_t kNoObject = 0xFFFF;
constexpr int kMargin = 8;     // the highlight reaches this far past the button
constexpr int kFrameWidth = kMargin;  // the frame fills that margin; a wash covers the button

// Palette entries: 0 clear; per state a frame colour and a wash.
enum : uint8_t { kClear = 0, kSelectedFrame, kSelectedWash, kActivatedFrame, kActivatedWash };

struct Bytes {
  std::vector<uint8_t> b;
  void U8(uint32_t v) { b.push_back(uint8_t(v)); }
  void BE16(uint32_t v) { U8(v >> 8), U8(v); }
  void BE24(uint32_t v) { U8(v >> 16), BE16(v); }
  void BE32(uint32_t v) { BE16(v >> 16), BE16(v); }
  void Append(const uint8_t* p, size_t n) { b.insert(b.end(), p, p + n); }
};

std::vector<uint8_t> Segment(uint8_t type, const std::vector<uint8_t>& data) {
  Bytes s;
  s.U8(type);
  s.BE16(uint32_t(data.size()));
  s.Append(data.data(), data.size());
  return s.b;
}

// BT.709 at video levels, as the player's graphics plane expects; T is the opacity.
void PaletteEntry(Bytes& w, uint8_t id, uint32_t argb, double opacity) {
  const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  const auto level = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
  w.U8(id);
  w.U8(level(16 + 219 * (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255));
  w.U8(level(128 + 224 * (0.5 * r - 0.4542 * g - 0.0458 * b) / 255));
  w.U8(level(128 + 224 * (-0.1146 * r - 0.3854 * g + 0.5 * b) / 255));
  w.U8(level(double(argb >> 24) * opacity));
}

struct Area {
  int x, y, width, height;
};

// Where the picture lands in the frame: scaled to fit whole and centred, as the disc's
// writer letterboxes it.
struct Fit {
  double scale, x, y;
};

// The highlight's reach around a button, inside the frame.
Area HighlightArea(const LDiscMenuButton& button, const LBDGraphicsFrame& frame, const Fit& f) {
  const auto at = [&](double v, double offset) { return int(std::lround(v * f.scale + offset)); };
  const int left = std::max(0, at(button.x, f.x) - kMargin);
  const int top = std::max(0, at(button.y, f.y) - kMargin);
  const int right = std::min(frame.width, at(button.x + button.width, f.x) + kMargin);
  const int bottom = std::min(frame.height, at(button.y + button.height, f.y) + kMargin);
  return {left, top, right - left, bottom - top};
}

std::vector<uint8_t> HighlightIndices(const Area& a, uint8_t frameColour, uint8_t wash) {
  std::vector<uint8_t> indices(size_t(a.width) * size_t(a.height), wash);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (x < kFrameWidth || y < kFrameWidth || x >= a.width - kFrameWidth ||
          y >= a.height - kFrameWidth)
        indices[size_t(y) * size_t(a.width) + size_t(x)] = frameColour;
  return indices;
}

void ObjectSegments(std::vector<std::vector<uint8_t>>& out, uint16_t id, const Area& a,
                    const std::vector<uint8_t>& indices) {
  const std::vector<uint8_t> coded = LBDRunLengthCode(indices.data(), a.width, a.height);
  size_t at = 0;
  do {
    const bool first = at == 0;
    const size_t take = std::min(coded.size() - at, kLargestObjectFragment);
    const bool last = at + take == coded.size();
    Bytes s;
    s.BE16(id);
    s.U8(0);  // version
    s.U8((first ? 0x80u : 0u) | (last ? 0x40u : 0u));
    if (first) {
      s.BE24(uint32_t(coded.size() + 4));
      s.BE16(uint32_t(a.width));
      s.BE16(uint32_t(a.height));
    }
    s.Append(coded.data() + at, take);
    out.push_back(Segment(kObjectSegment, s.b));
    at += take;
  } while (at < coded.size());
}

}  // namespace

std::vector<uint8_t> LBDRunLengthCode(const uint8_t* indices, int width, int height) {
  std::vector<uint8_t> out;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = indices + size_t(y) * size_t(width);
    for (int x = 0; x < width;) {
      const uint8_t colour = row[x];
      int run = 1;
      while (x + run < width && row[x + run] == colour && run < 16383) ++run;
      if (colour != 0 && run < 3) {
        // Single pixels of a colour other than 0 are their own code.
        for (int i = 0; i < run; ++i) out.push_back(colour);
      } else {
        out.push_back(0);
        const uint8_t longRun = run >= 64 ? 0x40 : 0;
        const uint8_t coloured = colour != 0 ? 0x80 : 0;
        if (longRun) {
          out.push_back(uint8_t(coloured | longRun | (run >> 8)));
          out.push_back(uint8_t(run));
        } else {
          out.push_back(uint8_t(coloured | run));
        }
        if (coloured) out.push_back(colour);
      }
      x += run;
    }
    out.push_back(0);
    out.push_back(0);
  }
  return out;
}

std::vector<std::vector<uint8_t>> LBDInteractiveGraphicsSegments(
    const LDiscMenuPage& page, const LDiscMenuHighlight& highlight, const LBDGraphicsFrame& frame,
    const std::vector<std::vector<LBDCommand>>& commands) {
  const size_t count = page.buttons.size();
  if (count == 0 || count > 255 || commands.size() != count || frame.width <= 0 || frame.height <= 0)
    return {};
  // Buttons are placed in the picture's pixels; the frame may be of another size.
  const int pictureWidth = page.picture.IsValid() ? page.picture.GetWidth() : frame.width;
  const int pictureHeight = page.picture.IsValid() ? page.picture.GetHeight() : frame.height;
  const double scale =
      std::min(double(frame.width) / pictureWidth, double(frame.height) / pictureHeight);
  const Fit fit{scale, (frame.width - pictureWidth * scale) / 2, (frame.height - pictureHeight * scale) / 2};
  std::vector<Area> areas;
  for (const LDiscMenuButton& b : page.buttons) {
    if (b.width <= 0 || b.height <= 0 || b.x < 0 || b.y < 0 || b.x + b.width > pictureWidth ||
        b.y + b.height > pictureHeight)
      return {};
    areas.push_back(HighlightArea(b, frame, fit));
  }
  const uint32_t first = frame.firstButton;
  if (first + count > 0x1FDF) return {};
  const auto neighbour = [&](int to, size_t self) {
    return first + uint32_t(to >= 0 && size_t(to) < count ? to : int(self));
  };

  Bytes ic;  // the interactive composition
  ic.U8(0x00);  // multiplexed with the video, always on (not a pop-up)
  ic.Append(std::vector<uint8_t>(10, 0).data(), 10);  // no composition or selection time-out
  ic.BE24(0);  // no user time-out
  ic.U8(1);    // pages
  ic.U8(0);    // page id
  ic.U8(0);    // version
  ic.BE32(0), ic.BE32(0);  // no user operation masked
  ic.BE16(0);              // in effects: no window, no effect
  ic.BE16(0);              // out effects
  ic.U8(0);                // animation rate
  ic.BE16(frame.keepSelection ? 0xFFFF : first);  // the button selected at first
  ic.BE16(0xFFFF);         // none activated by itself
  ic.U8(0);                // palette
  ic.U8(uint32_t(count));  // one overlap group per button
  for (size_t i = 0; i < count; ++i) {
    const LDiscMenuButton& b = page.buttons[i];
    ic.BE16(first + uint32_t(i));  // the group's button shown by default
    ic.U8(1);
    ic.BE16(first + uint32_t(i));  // button id
    ic.BE16(uint32_t(i + 1));  // its number on the remote's keys
    ic.U8(0);                  // no auto action
    ic.BE16(uint32_t(areas[i].x));
    ic.BE16(uint32_t(areas[i].y));
    ic.BE16(neighbour(b.up, i));
    ic.BE16(neighbour(b.down, i));
    ic.BE16(neighbour(b.left, i));
    ic.BE16(neighbour(b.right, i));
    // Normal: nothing over the picture; selected and activated: the highlight.
    ic.BE16(kNoObject), ic.BE16(kNoObject), ic.U8(0);
    ic.U8(0xFF), ic.BE16(uint32_t(2 * i)), ic.BE16(uint32_t(2 * i)), ic.U8(0);
    ic.U8(0xFF), ic.BE16(uint32_t(2 * i + 1)), ic.BE16(uint32_t(2 * i + 1));
    ic.BE16(uint32_t(commands[i].size()));
    for (const LBDCommand& c : commands[i]) ic.BE32(c.op), ic.BE32(c.dst), ic.BE32(c.src);
  }

  Bytes ics;
  ics.BE16(uint32_t(frame.width));
  ics.BE16(uint32_t(frame.height));
  ics.U8(uint32_t(frame.rateCode & 0x0F) << 4);
  ics.BE16(0);   // composition number
  ics.U8(0x80);  // epoch start
  ics.U8(0xC0);  // first and last of its sequence
  ics.BE24(uint32_t(ic.b.size()));
  ics.Append(ic.b.data(), ic.b.size());
  if (ics.b.size() > 0xFFFF) return {};

  std::vector<std::vector<uint8_t>> segments;
  segments.push_back(Segment(kCompositionSegment, ics.b));
  Bytes pds;
  pds.U8(0), pds.U8(0);  // palette id and version
  PaletteEntry(pds, kClear, 0, 0);
  PaletteEntry(pds, kSelectedFrame, highlight.selected, 1.0);
  PaletteEntry(pds, kSelectedWash, highlight.selected, 0.3);
  PaletteEntry(pds, kActivatedFrame, highlight.activated, 1.0);
  PaletteEntry(pds, kActivatedWash, highlight.activated, 0.4);
  segments.push_back(Segment(kPaletteSegment, pds.b));
  for (size_t i = 0; i < count; ++i) {
    ObjectSegments(segments, uint16_t(2 * i), areas[i],
                   HighlightIndices(areas[i], kSelectedFrame, kSelectedWash));
    ObjectSegments(segments, uint16_t(2 * i + 1), areas[i],
                   HighlightIndices(areas[i], kActivatedFrame, kActivatedWash));
  }
  segments.push_back(Segment(kEndSegment, {}));
  return segments;
}

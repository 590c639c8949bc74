#include "llib/effects/geometry_effect_sources.h"

#include <cmath>
#include <cstring>
#include <utility>

LPositionSource::LPositionSource(const LVideoSource& input, const LEffectPosition& record, const LVideoFormat& output)
    : LEffectVideoProcessSourceBase(input), record_(record) {
  if (output.IsValid()) format = LVideoFormat(output.imageFormat, input.GetFormat().frameRate);
}

bool LPositionSource::Seek(int target) {
  end_ = false;
  return input.Seek(target);
}

bool LPositionSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) {
    end_ = input.IsEnd();
    return false;
  }
  position = frame.position;
  const double r = GetPositionPercents(frame.position);
  const LImageBuffer& image = frame.image;
  const int dx = int(std::trunc(image.GetWidth() * LEffectParameterAt(record_.x, r) / 100));
  const int dy = int(std::trunc(image.GetHeight() * LEffectParameterAt(record_.y, r) / 100));
  frame.MakeWritable();
  return LShiftPicture(frame.image, dx, dy);
}

bool LShiftPicture(LImageBuffer& image, int dx, int dy) {
  LImageBuffer shifted(image.GetFormat());
  if (!shifted.IsValid()) return false;
  const int width = image.GetWidth(), height = image.GetHeight();
  for (int y = 0; y < height; ++y) std::memset(shifted.GetPictureRow(y), 0, size_t(width) * 4);
  if (std::abs(dx) < width) {
    const size_t bytes = size_t(width - std::abs(dx)) * 4;
    for (int y = 0; y < height; ++y) {
      const int to = y + dy;
      if (to < 0 || to >= height) continue;
      const uint8_t* from = image.GetPictureRow(y);
      uint8_t* row = shifted.GetPictureRow(to);
      if (dx >= 0)
        std::memcpy(row + size_t(dx) * 4, from, bytes);
      else
        std::memcpy(row, from + size_t(-dx) * 4, bytes);
    }
  }
  image.Assign(shifted);
  return true;
}

LMirrorSource::LMirrorSource(const LVideoSource& input, const LEffectMirror& record)
    : LEffectVideoProcessSourceBase(input), record_(record) {
  if (!errorCode && !format.IsValid()) SetError(2);
}

bool LMirrorSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (process.IsToStop()) return false;
  if (!input.ReadFrame(process, frame, timeout)) return false;
  position = frame.position;
  if (!record_.enabled.GetValue(GetPositionPercents(frame.position))) return true;
  frame.MakeWritable();
  return LMirrorPicture(frame.image, record_.direction);
}

bool LMirrorPicture(LImageBuffer& image, int direction) {
  const int width = image.GetWidth(), height = image.GetHeight();
  const int half = int(width * 0.5 + 0.5);
  switch (direction) {
    case LEffectMirror::kLeftToRight:
    case LEffectMirror::kRightToLeft: {
      const bool left = direction == LEffectMirror::kLeftToRight;
      for (int y = 0; y < height; ++y) {
        uint32_t* row = image.GetPictureRowAs<uint32_t>(y);
        // At an odd width no column faces column 0, which then keeps its own pixel.
        for (int x = left ? half : 0; x < (left ? width : half); ++x) {
          const int from = 2 * half - 1 - x;
          if (from >= 0 && from < width) row[x] = row[from];
        }
      }
      return true;
    }
    case LEffectMirror::kTopToBottom:
    case LEffectMirror::kBottomToTop:
      for (int j = 0; j < height / 2; ++j) {
        const int kept = direction == LEffectMirror::kTopToBottom ? j : height - 1 - j;
        std::memcpy(image.GetPictureRow(height - 1 - kept), image.GetPictureRow(kept), size_t(width) * 4);
      }
      return true;
    default:
      return false;
  }
}

/*
 * Draws an opaque checkerboard once and serves it as a video of a single frame that spans the
 * whole length. OpenSource builds such a board in the other source's format and length and puts
 * both in a combined source, the board added first so that it lies underneath.
 */
#include "engine/checkerboard_source.h"

#include <algorithm>

#include "engine/combined_video_source.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/gui/image_buffer_painter.h"
#include "llib/gui/paint_surface.h"

// For 1920 x 1080 this is max(36, 64) = 64 pixels; the floor of 2 serves tiny pictures.
int QMCheckerboardSourceBase::CellSize(int width, int height) { return std::max(2, std::max(height / 30, width / 30)); }

QMCheckerboardSourceBase::QMCheckerboardSourceBase(const LVideoFormat& videoFormat, int sourceLength) {
  const int width = videoFormat.imageFormat.width, height = videoFormat.imageFormat.height;
  board_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width, height));
  if (!board_.IsValid()) {
    SetError(2);
    return;
  }
  {
    LImageBufferPainter painter(board_);
    LPaintSurface::FillBlack(painter.GetContext());
    LPaintSurface::FillRectCheckerPattern(painter.GetContext(), 0, 0, width, height, CellSize(width, height),
                                          LGuiColorRef(220, 220, 220), LGuiColorRef(175, 175, 175), 0, 0);
  }
  // Makes each pixel opaque, whatever alpha the drawing left behind.
  for (int y = 0; y < height; ++y) {
    LPFB8G8R8A8* row = board_.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < width; ++x) row[x].a = 255;
  }
  format = videoFormat;
  length = sourceLength;
}

bool QMCheckerboardSourceBase::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  // The first read delivers the board; the next one reports the end, until a Seek starts it over.
  if (delivered_) end_ = true;
  if (end_) return false;
  frame.SetFrame(board_.GetFormat(), 0);
  if (!frame.IsValid()) return false;
  LImageBufferCopy(frame.image, board_);
  delivered_ = true;
  position = length;
  return true;
}

bool QMCheckerboardSourceBase::Seek(int target) {
  delivered_ = end_ = false;
  // The position snaps to the nearer end: with length 1000, target 499 gives 0 and 500 gives 1000.
  position = target < length / 2 ? 0 : length;
  return true;
}

LVideoSource QMCheckerboardSource::OpenSource(const LVideoSource& source) {
  if (source.Error()) return LVideoSource();
  LVideoSource board(new QMCheckerboardSourceBase(source.GetFormat(), source.GetLength()));
  if (board.Error()) return LVideoSource();
  auto* combined = new QMCombinedVideoSourceBase(source.GetFormat());
  combined->AddSource(board);
  combined->AddSource(source);
  return LVideoSource(combined);
}

// Turning an image clockwise by a multiple of 90 degrees and cutting a
// rectangle out of the turned image in the same pass. The rectangle, in the
// turned image's coordinates, may reach beyond it: the output has exactly its
// size and the part outside the turned image is filled (zero bytes for
// packed formats, video black for planar YUV). With angle 0 this crops or
// places an image on a larger canvas.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gen/rectangle.h"
#include "llib/graphics/image_buffer.h"

class LImgProRotoClip {
public:
  LImgProRotoClip() = default;
  LImgProRotoClip(int angle, const LRectangle& rect);

  // Into 0 to 359: -90 gives 270, 450 gives 90.
  static int NormalizeAngle(int angle);
  // Puts the corners in order (left <= right, top <= bottom).
  static void NormalizeRect(LRectangle& rect);
  void SetAngle(int angle) { angle_ = NormalizeAngle(angle); }
  void SetRect(const LRectangle& rect);
  int GetAngle() const { return angle_; }
  const LRectangle& GetRect() const { return rect_; }
  // The size to allocate the destination with.
  void GetOutputDimensions(int& width, int& height) const;

  // Packed formats 0 to 4 (else 2); the destination has the source's format
  // and the output's size.
  LProcessResult ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const;

private:
  int angle_ = 0;
  LRectangle rect_;
};

// 0 done (a rectangle wholly outside the turned image gives opaque black;
// a destination without pixels is left alone); 2 for a destination of
// another format or size.
LProcessResult RotateClipBuffer(LImageBuffer& destination, const LImageBuffer& source, int angle, int bytesPerPixel,
                                const LRectangle& rect);
LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProRotoClip& roto,
                                  LProcessInterface& process);
// Does nothing unless both images are valid and the source is packed RGB 0 to 4.
void LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProRotoClip& roto);

class LImgProRotoClipYUV420P {
public:
  LImgProRotoClipYUV420P(int angle, const LRectangle& rect);
  void InitBlankColor();
  // Planes from their first row downwards; chroma with the rectangle halved.
  void ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const;
  static void ProcessPlane(uint8_t* destination, int width, uint32_t stride, int height, const uint8_t* source,
                           int sourceWidth, uint32_t sourceStride, int sourceHeight, int angle, const LRectangle& rect,
                           int fill);

  LImgProRotoClip roto;
  int fillY = 16, fillU = 128, fillV = 128;
};

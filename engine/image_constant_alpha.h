// Whether a BGRA picture has one alpha value throughout: the compositor shows an opaque
// top layer as it is instead of blending it, and the preview cache stores one alpha byte
// instead of an alpha picture. Every pixel counts, the last one too.
#pragma once

#include "llib/graphics/image_buffer.h"

// False unless the image is B8G8R8A8 and every pixel's alpha equals value.
bool QMIsImageConstantAlphaValue(const LImageBuffer& image, unsigned char value);
// The source's pixels into the destination, a row at a time, while every alpha equals
// value: each row is read from memory once for both. False, with the destination partly
// written, when the source is not such an image or the two differ in format or size.
bool QMCopyIfConstantAlphaValue(LImageBuffer& destination, const LImageBuffer& source, unsigned char value);
// The alpha of the first pixel when the alpha bytes at 3, 7, 11... of the length bytes
// all equal it; -1 otherwise and for null data.
int QMGetImageConstantAlphaValue(const unsigned char* data, unsigned int length);

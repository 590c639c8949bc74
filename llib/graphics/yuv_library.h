// The system's calls into libyuv: conversion between B8G8R8A8 (libyuv's
// "ARGB") and planar YUV 4:2:0, and bilinear scaling of both. Each wrapper
// passes its arguments unchanged and answers true when the library returned 0.
// A negative stride walks rows upwards, which is how bottom-up images go in.
#pragma once

#include <cstdint>

bool LScaleYUV420P(const uint8_t* srcY, int srcStrideY, const uint8_t* srcU, int srcStrideU, const uint8_t* srcV,
                   int srcStrideV, int srcWidth, int srcHeight, uint8_t* dstY, int dstStrideY, uint8_t* dstU,
                   int dstStrideU, uint8_t* dstV, int dstStrideV, int dstWidth, int dstHeight);
// Video range.
bool LConvertARGBToYUV420P(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU, int strideU,
                           uint8_t* dstV, int strideV, int width, int height);
// Video range, with full-resolution (4:4:4) chroma.
bool LConvertARGBToYUV444P(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU, int strideU,
                           uint8_t* dstV, int strideV, int width, int height);
// Full range.
bool LConvertARGBToYUVJ420P(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU, int strideU,
                            uint8_t* dstV, int strideV, int width, int height);
bool LConvertYUV420PToARGB(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU, const uint8_t* srcV,
                           int strideV, uint8_t* dst, int dstStride, int width, int height);
// Video range, from full-resolution (4:4:4) and half-width (4:2:2) chroma planes.
bool LConvertYUV444PToARGB(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU, const uint8_t* srcV,
                           int strideV, uint8_t* dst, int dstStride, int width, int height);
bool LConvertYUV422PToARGB(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU, const uint8_t* srcV,
                           int strideV, uint8_t* dst, int dstStride, int width, int height);
// filter: bilinear, else nearest.
bool LARGBScale(const uint8_t* src, int srcStride, int srcWidth, int srcHeight, uint8_t* dst, int dstStride,
                int dstWidth, int dstHeight, bool filter);

// The index file of a preview-cache entry (.video.INDEX.cache) and the write contexts.
// The index is a 44-byte main header, one 20-byte record per frame and, once finished, a
// second copy of the header; all integers little-endian. While a file is being written
// in this process its context carries the header as far as the writer has got, so that
// readers follow a growing file; afterwards the header at offset 0 holds the final count.
#pragma once

#include <cstdint>

constexpr unsigned kQMCacheVideoMainHeaderSize = 44;
constexpr unsigned kQMCacheVideoFrameHeaderSize = 20;

struct QMCacheVideoMainHeader {
  int32_t signature[4] = {0, 0, 0, 0};
  int32_t frameCount = 0;
  int32_t startPosition = 0;
  int32_t lastPosition = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t horizontalBorder = 0;
  int32_t verticalBorder = 0;

  // Signature 5, 8, 12 and 8 (5 is also the file version of the preview cache type).
  void SetSignature();
  bool IsValid() const;
  void Write(unsigned char (&bytes)[kQMCacheVideoMainHeaderSize]) const;
  void Read(const unsigned char (&bytes)[kQMCacheVideoMainHeaderSize]);
};

struct QMCacheVideoFrameHeader {
  uint64_t offset = 0;  // of the frame's data in the data file
  int32_t position = 0;  // ms, relative to the entry's start
  uint32_t colourLength = 0;
  uint32_t alphaLength = 0;

  void Write(unsigned char (&bytes)[kQMCacheVideoFrameHeaderSize]) const;
  void Read(const unsigned char (&bytes)[kQMCacheVideoFrameHeaderSize]);
};

// Paths compare exactly: the cache's unique names differ in letter case alone.
void QMCacheVideoContextAdd(const char* indexPath, const QMCacheVideoMainHeader& header);
void QMCacheVideoContextUpdate(const char* indexPath, const QMCacheVideoMainHeader& header);
void QMCacheVideoContextDelete(const char* indexPath);
bool QMCacheVideoContextFind(const char* indexPath);
// The header of a file being written; true when there is one and it is valid.
bool QMCacheVideoContextGetInProgress(const char* indexPath, QMCacheVideoMainHeader& header);
// That header, or else the one at offset 0 of the file; true when it is valid.
bool QMCacheVideoContextGet(const char* indexPath, QMCacheVideoMainHeader& header);

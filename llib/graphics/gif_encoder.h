// GIF89a files: a still picture for the image save and the frames of an animated GIF.
// Every frame gets its own palette (median cut), Floyd–Steinberg dithering against it,
// a local colour table and LZW-coded pixels. Numbers in the file are little-endian.
// Reading GIF files is the platform image codec's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/output_stream.h"
#include "llib/gen/process_interface.h"
#include "llib/graphics/colour_quantise.h"
#include "llib/graphics/image_buffer.h"

enum LGIFDisposalMethod { kGIFDisposalNone = 0, kGIFDisposalKeep = 1, kGIFDisposalBackground = 2, kGIFDisposalPrevious = 3 };

// The blocks are gathered in memory and go to the stream in one write: a file stream's
// every write is a system call. The buffer holds the most ever gathered at once (a header,
// a screen descriptor, a full colour table and the looping block); more is refused and
// remembered, so that a block is never written short.
class LGIFBlockBufferBase {
public:
  static constexpr size_t kCapacity = 1024;
  size_t WriteBase(const void* bytes, size_t count);
  size_t Write(const void* bytes, size_t count) { return WriteBase(bytes, count); }
  const unsigned char* GetData() const { return data; }
  size_t GetSize() const { return used; }
  bool HasOverflowed() const { return overflowed; }

private:
  unsigned char data[kCapacity];
  size_t used = 0;
  bool overflowed = false;
};
using LGIFBlockBuffer = LOutputStream<LGIFBlockBufferBase>;

class LGIFHeader {
public:
  explicit LGIFHeader(int v = 2) : version(v) {}
  void Put(LGIFBlockBuffer& out) const;
  int version;  // 1 "87a", any other "89a"
};

class LGIFLogicalScreenDescriptor {
public:
  LGIFLogicalScreenDescriptor(uint16_t w, uint16_t h, unsigned long colours, uint8_t background);
  void Put(LGIFBlockBuffer& out) const;
  uint16_t width, height;
  uint8_t packed;
  uint8_t backgroundIndex;
  uint8_t aspectRatio = 0;
};

class LGIFImageDescriptor {
public:
  LGIFImageDescriptor(uint16_t l, uint16_t t, uint16_t w, uint16_t h, unsigned long localColours);
  void Put(LGIFBlockBuffer& out) const;
  uint16_t left, top, width, height;
  uint8_t packed;
};

struct LGIFRGBColor {
  uint8_t red = 0, green = 0, blue = 0;
};

class LGIFColorTable {
public:
  // 0 for none, else the smallest b >= 1 with 2^b >= count.
  static int GetBits(unsigned long count);
  // The colours, then black up to 2^GetBits entries.
  void Put(LGIFBlockBuffer& out) const;
  LSizedArray<LGIFRGBColor> colours;
};

class LGIFExtension {
public:
  explicit LGIFExtension(uint8_t l) : label(l) {}
  virtual ~LGIFExtension() = default;
  uint8_t introducer = 0x21;
  uint8_t label;
};

// Up to 255 bytes behind their length; an empty one ends a list of sub-blocks.
class LGIFDataSubblock : public LListable {
public:
  LGIFDataSubblock() = default;
  LGIFDataSubblock(const void* bytes, size_t count);
  void Put(LGIFBlockBuffer& out) const;
  uint8_t size = 0;
  uint8_t data[255] = {};
};

class LGIFExtensionGraphicControl : public LGIFExtension, public LListable {
public:
  LGIFExtensionGraphicControl(unsigned delayMs, int transparentIndex, LGIFDisposalMethod disposal);
  void Put(LGIFBlockBuffer& out) const;
  uint8_t blockSize = 4;
  uint8_t packed;
  uint16_t delay;  // hundredths of a second
  uint8_t transparentIndex;
  LGIFDataSubblock terminator;
};

class LGIFExtensionApplication : public LGIFExtension {
public:
  LGIFExtensionApplication(const char identifier[8], const char authentication[3]);
  void Put(LGIFBlockBuffer& out) const;
  uint8_t blockSize = 11;
  char identifier[8];
  char authenticationCode[3];
  LList<LGIFDataSubblock> subblocks;
};

// How often the animation repeats; 0 for ever.
class LGIFExtensionApplicationNetscape : public LGIFExtensionApplication {
public:
  explicit LGIFExtensionApplicationNetscape(uint16_t loopCount);
};

// One frame: the LZW coding is done first, entirely in memory, so that a frame that cannot
// be coded writes nothing at all.
class LGIFImageFrame {
public:
  // table: the local colour table, taken over; null for none.
  LGIFImageFrame(uint16_t left, uint16_t top, uint16_t width, uint16_t height, unsigned long paletteSize,
                 LGIFColorTable* table);

  // 0, 1 stopped, 2 empty pixels or memory short.
  LProcessResult Encode(LProcessInterface& process, const unsigned char* pixels, size_t count);
  // The descriptor, the table, the code size and the coded bytes in sub-blocks of 255: 0;
  // 1 stopped between sub-blocks; 2 a write came up short or nothing was coded.
  template <class S>
  LProcessResult Write(LProcessInterface& process, S& stream);
  size_t GetCodedSize() const { return coded.GetSize(); }

  LGIFImageDescriptor descriptor;
  LPtr<LGIFColorTable> localColorTable;
  uint8_t minimumCodeSize;
  int64_t dataPosition = 0;
  unsigned long bytesWritten = 0;

private:
  LSizedArray<unsigned char> coded;
};

template <class S>
class LGIFEncoder {
public:
  // loopCount 0 or more writes the looping block with that count (0 for ever); below 0
  // none. A canvas of width or height 0 takes the frames' largest extent at Finalise.
  LGIFEncoder(S& stream, uint16_t width, uint16_t height, int loopCount);
  ~LGIFEncoder();
  LGIFEncoder(const LGIFEncoder&) = delete;
  LGIFEncoder& operator=(const LGIFEncoder&) = delete;

  // False, leaving the encoder closed, when it is already open on an open file.
  bool OpenStream(const char* path);
  // 0; 1 stopped; 2 for a closed encoder, a rejected encoder palette (fewer than 2 or
  // more than 256 entries), a frame reaching beyond 65535, or a failed step or write.
  LProcessResult AddFrame(LProcessInterface& process, const LImageBuffer& image, uint16_t left, uint16_t top,
                          unsigned delayMs, bool useEncoderPalette, unsigned long colours);
  // Writes the trailer and the final canvas size; false when a write failed. Nothing to
  // do, and true, when the encoder is closed.
  bool Finalise();
  // Closes without ending the file.
  void CloseStream();

  unsigned long GetFrameCount() const { return frameCount; }
  bool IsOpen() const { return open && stream.IsOpen(); }

  LPalette<LPFB8G8R8> encoderPalette;
  int dithering = 1;
  int quantisation = kQuantizeMedianCut;
  LGIFDisposalMethod disposal = kGIFDisposalNone;

private:
  bool WriteAll(const LGIFBlockBuffer& gathered);
  bool WriteStart();

  S& stream;
  unsigned long frameCount = 0;
  LGIFHeader header;
  LGIFLogicalScreenDescriptor screen;
  uint16_t canvasWidth, canvasHeight;
  int loop;
  bool open;
};

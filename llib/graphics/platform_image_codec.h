// The still-image codecs that the platform image library decodes and encodes: TIFF, PNG,
// JPEG, JPEG 2000, GIF when read, and camera raw files, whose type hint comes from the
// codec id. Decoded images arrive as straight-alpha BGRA buffers turned upright by their
// orientation tag; BGRA, BGR and B5G5R5X1 buffers can be encoded.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_encode_settings.h"

struct LCGImageTypeHint {
  const char* identifier;
  int32_t codec;
};
// The 28 rows from which a codec id becomes a type hint; the first match wins.
extern const LCGImageTypeHint arCGImageTypeHints[28];
constexpr const char* kLCGImageTypePICT = "com.apple.pict";
// The hint of a codec id; kLCGImageTypePICT for -1 and ids no row holds.
const char* LCGImageTypeHintForCodec(int32_t codec);

// Turns a decoded buffer upright by an EXIF orientation (1 to 8; others leave it): a
// mirror left to right first where the tag says so, then a clockwise turn.
LProcessResult LCGImageOrientationTransform(LProcessInterface& process, int orientation, LImageBuffer& buffer);

// Decodes the first image of the stream (from its absolute position 0) into the buffer.
template <class S>
struct LProcessCGImageLoad {
  LProcessCGImageLoad(S& s, int32_t hintCodec, LImageBuffer& target) : stream(s), typeHint(hintCodec), image(target) {}
  S& stream;
  int32_t typeHint;  // a codec id, -1 for none
  LImageBuffer& image;
  int32_t bitsPerPixel = 0;  // of the decoded image
};

// The codec jobs of the registry: each shows "Decoding %s image" with its name.
template <class S>
struct LProcessCGImageFormatLoad {
  LProcessCGImageFormatLoad(S& s, LImageBuffer& target, const char* statusName, int32_t hintCodec)
      : stream(s), image(target), name(statusName), typeHint(hintCodec) {}
  S& stream;
  LImageBuffer& image;
  const char* name;
  int32_t typeHint;
  int32_t bitsPerPixel = 0;
};
template <class S>
struct LProcessTIFFLoad : LProcessCGImageFormatLoad<S> {
  LProcessTIFFLoad(S& s, LImageBuffer& target) : LProcessCGImageFormatLoad<S>(s, target, "TIFF", -1) {}
};
template <class S>
struct LProcessJPEGLoad : LProcessCGImageFormatLoad<S> {
  LProcessJPEGLoad(S& s, LImageBuffer& target) : LProcessCGImageFormatLoad<S>(s, target, "JPEG", -1) {}
};
template <class S>
struct LProcessPNGLoad : LProcessCGImageFormatLoad<S> {
  LProcessPNGLoad(S& s, LImageBuffer& target) : LProcessCGImageFormatLoad<S>(s, target, "PNG", -1) {}
};
template <class S>
struct LProcessJPEG2000Load : LProcessCGImageFormatLoad<S> {
  LProcessJPEG2000Load(S& s, LImageBuffer& target) : LProcessCGImageFormatLoad<S>(s, target, "JPEG 2000", -1) {}
};
template <class S>
struct LProcessGIFLoad : LProcessCGImageFormatLoad<S> {
  LProcessGIFLoad(S& s, LImageBuffer& target) : LProcessCGImageFormatLoad<S>(s, target, "GIF", 2) {}
};
template <class S>
struct LProcessCamRAWLoad : LProcessCGImageFormatLoad<S> {
  LProcessCamRAWLoad(S& s, LImageBuffer& target, int32_t codec) : LProcessCGImageFormatLoad<S>(s, target, "RAW", codec) {}
};

// Image types of an encode.
enum : int32_t { kLCGImageJPEG = 1, kLCGImageJPEG2000 = 2, kLCGImagePNG = 3, kLCGImageTIFF = 4 };

template <class S>
struct LProcessCGImageSave {
  LProcessCGImageSave(const LImageBuffer& source, S& out, int32_t type, int32_t q)
      : image(source), stream(out), imageType(type), quality(q) {}
  const LImageBuffer& image;
  S& stream;
  int32_t imageType;
  int32_t quality;  // -1: the encoder's default
};

// The codec jobs: each shows "Encoding %s image" with its name.
template <class S>
struct LProcessCGImageFormatSave {
  LProcessCGImageFormatSave(const LImageBuffer& source, S& out, const char* statusName, int32_t type, int32_t q)
      : image(source), stream(out), name(statusName), imageType(type), quality(q) {}
  const LImageBuffer& image;
  S& stream;
  const char* name;
  int32_t imageType;
  int32_t quality;
};
template <class S>
struct LProcessTIFFSave : LProcessCGImageFormatSave<S> {
  LProcessTIFFSave(const LImageBuffer& source, S& out) : LProcessCGImageFormatSave<S>(source, out, "TIFF", 4, -1) {}
};
template <class S>
struct LProcessPNGSave : LProcessCGImageFormatSave<S> {
  LProcessPNGSave(const LImageBuffer& source, S& out) : LProcessCGImageFormatSave<S>(source, out, "PNG", 3, -1) {}
};
template <class S>
struct LProcessJPEGSave : LProcessCGImageFormatSave<S> {
  LProcessJPEGSave(const LImageBuffer& source, int32_t quality, S& out)
      : LProcessCGImageFormatSave<S>(source, out, "JPEG", 1, quality) {}
};
template <class S>
struct LProcessJPEG2000Save : LProcessCGImageFormatSave<S> {
  // Mode 0 is lossless.
  LProcessJPEG2000Save(const LImageBuffer& source, const LCODEC_JPEG2000_EncodeSettings& settings, S& out)
      : LProcessCGImageFormatSave<S>(source, out, "JPEG 2000", 2, settings.GetMode() == 0 ? 100 : settings.GetQuality()) {}
};

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessCGImageLoad<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessCGImageFormatLoad<S>& job);
// 0 written, 2 otherwise; no progress and no stop.
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessCGImageSave<S>& job);
template <class S>
LProcessResult Process(LProcessInterface& process, LProcessCGImageFormatSave<S>& job);

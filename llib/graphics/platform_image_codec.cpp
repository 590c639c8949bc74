/*
 * Runs image load and save jobs through the platform image library, with small adapters between
 * the library's byte source, byte sink and decode target interfaces and the program's own streams
 * and buffers. A load turns its codec id into an identifier string and that string into a file
 * type, decodes straight into the job's buffer and then turns the picture upright. A save checks
 * the pixel layout, picks the file type and encodes straight to the stream. The Format jobs set a
 * status text and hand over to the plain jobs.
 */
#include "llib/graphics/platform_image_codec.h"

#include <cstring>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_flip.h"
#include "llib/graphics/picture_conversion.h"
#include "llib/graphics/stream_bytes_at_offset.h"
#include "llib/unix/file_stream.h"
#include "platform/paint/image_file.h"

using platform::paint::ImageFileType;

namespace {

constexpr const char* kTypeBMP = "com.microsoft.bmp";
constexpr const char* kTypeGIF = "com.compuserve.gif";
constexpr const char* kTypeJPEG = "public.jpeg";
constexpr const char* kTypeJPEG2000 = "public.jpeg-2000";
constexpr const char* kTypePNG = "public.png";
constexpr const char* kTypeTIFF = "public.tiff";
// What every camera raw identifier ends in.
constexpr const char* kRawSuffix = "raw-image";

// Exact names are tried first, then the raw suffix, which needs at least one character before it.
// What matches neither, such as the PICT string that codec id -1 yields, becomes kAny, so such a
// load names no particular type to the decoder.
ImageFileType PlatformTypeOfHint(const char* identifier) {
  if (strcmp(identifier, kTypeBMP) == 0) return ImageFileType::kBMP;
  if (strcmp(identifier, kTypeGIF) == 0) return ImageFileType::kGIF;
  if (strcmp(identifier, kTypeJPEG) == 0) return ImageFileType::kJPEG;
  if (strcmp(identifier, kTypeJPEG2000) == 0) return ImageFileType::kJPEG2000;
  if (strcmp(identifier, kTypePNG) == 0) return ImageFileType::kPNG;
  if (strcmp(identifier, kTypeTIFF) == 0) return ImageFileType::kTIFF;
  const size_t length = strlen(identifier), suffix = strlen(kRawSuffix);
  if (length > suffix && strcmp(identifier + length - suffix, kRawSuffix) == 0) return ImageFileType::kCameraRaw;
  return ImageFileType::kAny;
}

template <class S>
class StreamByteSource : public platform::paint::ImageByteSource {
public:
  // The size is asked for once, here, so GetSize keeps giving this value even if the stream grows
  // later. The stream is held by reference and must outlive the source.
  explicit StreamByteSource(S& stream) : stream_(stream), size_(stream.GetSize64()) {}
  uint64_t GetSize() override { return size_; }
  size_t GetBytesAt(uint64_t position, void* destination, size_t count) override {
    return GetBytesAtOffsetCallback(stream_, destination, position, count);
  }

private:
  S& stream_;
  uint64_t size_;
};

template <class S>
class StreamByteSink : public platform::paint::ImageByteSink {
public:
  explicit StreamByteSink(S& stream) : stream_(stream) {}
  // A short write counts as a failure, since the sink can only answer yes or no.
  bool PutBytes(const void* bytes, size_t count) override { return stream_.WriteBase(bytes, count) == count; }

private:
  S& stream_;
};

// A BGRA buffer of the decoded size, the present one kept when it already is. A decode
// that fails after asking for it leaves no half-decoded picture (nor its memory) behind.
class BufferTarget : public platform::paint::ImageDecodeTarget {
public:
  explicit BufferTarget(LImageBuffer& image) : image_(image) {}
  uint8_t* PrepareBGRA(int width, int height, size_t& stride) override {
    // Set before the allocation, so that Failed also clears the image when the allocation itself
    // goes wrong.
    prepared_ = true;
    LImageFormat format(LPF_B8G8R8A8, width, height);
    // With an equal format the decoder writes over the caller's old pixels in place, which is why
    // Failed has to drop the image even when nothing was allocated.
    if (!(image_.IsValid() && image_.GetFormat() == format)) image_.AllocateNewBuffer(format);
    if (!image_.IsValid()) return nullptr;
    stride = image_.GetRowStride();
    return image_.GetData();
  }
  // A decode that fails before it asks for a buffer leaves the caller's image as it was.
  void Failed() {
    if (prepared_) image_.Destroy();
  }

private:
  LImageBuffer& image_;
  bool prepared_ = false;
};

}  // namespace

// Row order matters where a codec id has several rows: id 11 gives the cr2 identifier because that
// row comes before crw and tif. Ids may have gaps, such as 5 and 7 to 9.
const LCGImageTypeHint arCGImageTypeHints[28] = {
    {kTypeBMP, 0},
    {"com.adobe.raw-image", 1},
    {kTypeGIF, 2},
    {kTypeJPEG, 3},
    {kTypeJPEG2000, 4},
    {kTypePNG, 6},
    {"com.leica.raw-image", 10},
    {"com.canon.cr2-raw-image", 11},
    {"com.canon.crw-raw-image", 11},
    {"com.canon.tif-raw-image", 11},
    {"com.epson.raw-image", 12},
    {"com.fuji.raw-image", 13},
    {"com.kodak.raw-image", 14},
    {"com.leafamerica.raw-image", 15},
    {"com.konicaminolta.raw-image", 16},
    {"com.nikon.raw-image", 17},
    {"com.nikon.nrw-raw-image", 17},
    {"com.olympus.sr-raw-image", 18},
    {"com.olympus.or-raw-image", 18},
    {"com.olympus.raw-image", 18},
    {"com.panasonic.raw-image", 19},
    {"com.panasonic.rw2-raw-image", 19},
    {"com.pentax.raw-image", 20},
    {"com.samsung.raw-image", 21},
    {"com.sony.raw-image", 22},
    {"com.sony.sr2-raw-image", 22},
    {"com.sony.arw-raw-image", 22},
    {kTypeTIFF, 24},
};

const char* LCGImageTypeHintForCodec(int32_t codec) {
  for (const LCGImageTypeHint& row : arCGImageTypeHints) {
    if (row.codec == codec) return row.identifier;
  }
  return kLCGImageTypePICT;
}

LProcessResult LCGImageOrientationTransform(LProcessInterface& process, int orientation, LImageBuffer& buffer) {
  // Mirror first (2, 4, 5, 7), then a clockwise turn.
  static constexpr bool kMirror[9] = {false, false, true, false, true, true, false, true, false};
  // In fractions of a full turn: orientation 5 is mirrored and then turned by 0.75, that is 270
  // degrees clockwise, while 6 is only turned by 90. Index 0 is a filler in both tables, so that
  // the tag value itself can be the index.
  static constexpr double kTurn[9] = {0, 0, 0, 0.5, 0.5, 0.75, 0.25, 0.25, 0.75};
  // Having nothing to do counts as completed, so the load job can pass on whatever tag value it
  // was given.
  if (orientation < 2 || orientation > 8 || !buffer.IsValid()) return kLProcessCompleted;
  if (kMirror[orientation]) {
    LProcessResult flipped = LImgProFlip(LImgProFlip::kHorizontal).ProcessImage(process, buffer);
    if (flipped != kLProcessCompleted) return flipped;
  }
  // Only orientation 2, a mirror without a turn, ends here; 1 has already returned above.
  if (kTurn[orientation] == 0) return kLProcessCompleted;
  LImageBuffer turned;
  LProcessResult result = LImage::Rotate(process, buffer, turned, kTurn[orientation]);
  // The buffer is replaced only after a complete turn. Its resolution is carried over first,
  // because Assign replaces the format it is read from.
  if (result == kLProcessCompleted) {
    turned.SetResolution(buffer.GetFormat().xResolution, buffer.GetFormat().yResolution);
    buffer.Assign(turned);
  }
  return result;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessCGImageLoad<S>& job) {
  if (process.IsToStop()) return kLProcessStopped;
  // Stays 0 when the decode fails or is stopped, so a depth from an earlier run cannot linger in
  // the job.
  job.bitsPerPixel = 0;
  StreamByteSource<S> source(job.stream);
  BufferTarget target(job.image);
  platform::paint::ImageFileProperties properties;
  const ImageFileType hint = PlatformTypeOfHint(LCGImageTypeHintForCodec(job.typeHint));
  if (!platform::paint::DecodeImageFile(source, hint, target, properties)) {
    target.Failed();
    return kLProcessFailed;
  }
  // DecodeImageFile is not given the process, so a stop request made during the decode is first
  // noticed here.
  if (process.IsToStop()) return kLProcessStopped;
  job.bitsPerPixel = properties.bitsPerPixel;
  return LCGImageOrientationTransform(process, properties.orientation, job.image);
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessCGImageFormatLoad<S>& job) {
  process.SetStatusF(0, "Decoding %s image", job.name);
  LProcessCGImageLoad<S> decode(job.stream, job.typeHint, job.image);
  LProcessResult result = Process(process, decode);
  // Copied whatever the result, so a failed decode reports a depth of 0 here too.
  job.bitsPerPixel = decode.bitsPerPixel;
  return result;
}

template <class S>
LProcessResult Process(LProcessInterface&, LProcessCGImageSave<S>& job) {
  const LImageBuffer& image = job.image;
  platform::paint::PixelLayout layout;
  // The layout is settled before the sink exists, so an unsupported pixel format fails with
  // nothing written. The lookup is told when the target is JPEG, a format without an alpha
  // channel.
  if (!image.IsValid() || !LCGImagePixelLayout(image.GetPixelFormat(), job.imageType == kLCGImageJPEG, layout))
    return kLProcessFailed;
  ImageFileType type;
  // PNG and TIFF keep this -1, whatever quality the job carries.
  int quality = -1;
  switch (job.imageType) {
    case kLCGImageJPEG: type = ImageFileType::kJPEG; quality = job.quality; break;
    case kLCGImageJPEG2000: type = ImageFileType::kJPEG2000; quality = job.quality; break;
    case kLCGImagePNG: type = ImageFileType::kPNG; break;
    case kLCGImageTIFF: type = ImageFileType::kTIFF; break;
    default: return kLProcessFailed;
  }
  StreamByteSink<S> sink(job.stream);
  // Rows are handed over as they lie in memory, described by the stride and the bottom-up flag, so
  // no flipped or packed copy is made here.
  bool written = platform::paint::EncodeImageFile(image.GetData(), image.GetWidth(), image.GetHeight(),
                                                  image.GetRowStride(), layout, image.IsBottomUp(), type, quality, sink);
  return written ? kLProcessCompleted : kLProcessFailed;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessCGImageFormatSave<S>& job) {
  process.SetStatusF(0, "Encoding %s image", job.name);
  LProcessCGImageSave<S> encode(job.image, job.stream, job.imageType, job.quality);
  return Process(process, encode);
}

// The templates are defined in this file, so other files can link only against the stream types
// listed here, and a new stream type needs its own lines.
template LProcessResult Process(LProcessInterface&, LProcessCGImageLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageLoad<LInputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageFormatLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageFormatLoad<LInputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageSave<LOutputStreamByteArray>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageFormatSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageFormatSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessCGImageFormatSave<LOutputStreamByteArray>&);

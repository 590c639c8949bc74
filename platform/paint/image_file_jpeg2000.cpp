/*
 * Decodes JPEG 2000 into the target's BGRA rows and encodes such rows into a byte vector, both
 * through OpenJPEG. The library works on streams, so small callbacks move a cursor over the byte
 * source or the vector. Decoding refuses in stages: first by the size and tile count in the
 * codestream, then by the component sizes the library reports, and only after a complete decode
 * are the target's rows asked for. Encoding splits the rows into component planes, chooses a rate
 * and has the library write a JP2 file. Owning pointers free the library's objects on each return.
 */
#include "platform/paint/image_file_jpeg2000.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace platform::paint {

namespace {

constexpr uint8_t kJp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};

// Takes the library's messages and drops them; failures still reach the callers through return
// values.
void Quiet(const char*, void*) {}

struct StreamDeleter {
  void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct CodecDeleter {
  void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct ImageDeleter {
  void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

void SilenceCodec(opj_codec_t* codec) {
  opj_set_info_handler(codec, Quiet, nullptr);
  opj_set_warning_handler(codec, Quiet, nullptr);
  opj_set_error_handler(codec, Quiet, nullptr);
}

// The read position lives here, as the byte source has none of its own. The stream holds a bare
// pointer to the cursor, so the cursor must outlive it.
struct SourceCursor {
  ImageByteSource* source;
  uint64_t size;
  uint64_t position;
};

OPJ_SIZE_T SourceRead(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* cursor = static_cast<SourceCursor*>(user);
  // OpenJPEG takes -1, not 0, as the end of the stream. A failed read is reported the same way
  // below.
  if (cursor->position >= cursor->size) return OPJ_SIZE_T(-1);
  size_t got = cursor->source->GetBytesAt(cursor->position, buffer, count);
  if (got == 0) return OPJ_SIZE_T(-1);
  cursor->position += got;
  return got;
}

OPJ_OFF_T SourceSkip(OPJ_OFF_T count, void* user) {
  auto* cursor = static_cast<SourceCursor*>(user);
  if (count < 0 && uint64_t(-count) > cursor->position) return -1;
  // A negative count works through unsigned wrap-around: position 100 and count -30 give 70. A
  // skip may pass the end of the file; the next read then reports the end.
  cursor->position += uint64_t(count);
  return count;
}

OPJ_BOOL SourceSeek(OPJ_OFF_T position, void* user) {
  auto* cursor = static_cast<SourceCursor*>(user);
  // The position just past the last byte is allowed, though a read there finds nothing.
  if (position < 0 || uint64_t(position) > cursor->size) return OPJ_FALSE;
  cursor->position = uint64_t(position);
  return OPJ_TRUE;
}

struct VectorCursor {
  std::vector<uint8_t>* out;
  size_t position;
};

OPJ_SIZE_T VectorWrite(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* cursor = static_cast<VectorCursor*>(user);
  size_t end = cursor->position + count;
  // The vector only grows, so after a seek back the bytes already written are replaced in place.
  // If a skip or seek went past the end, the gap is filled with zeros.
  if (end > cursor->out->size()) cursor->out->resize(end);
  memcpy(cursor->out->data() + cursor->position, buffer, count);
  cursor->position = end;
  return count;
}

OPJ_OFF_T VectorSkip(OPJ_OFF_T count, void* user) {
  auto* cursor = static_cast<VectorCursor*>(user);
  if (count < 0 && size_t(-count) > cursor->position) return -1;
  cursor->position += size_t(count);
  return count;
}

OPJ_BOOL VectorSeek(OPJ_OFF_T position, void* user) {
  auto* cursor = static_cast<VectorCursor*>(user);
  if (position < 0) return OPJ_FALSE;
  cursor->position = size_t(position);
  return OPJ_TRUE;
}

// One sample as 8 bits, whatever the component's precision and sign.
inline int To8Bit(int value, const opj_image_comp_t& comp) {
  // Moves a signed range up to start at 0: with 8 bits, -128 becomes 0 and 127 becomes 255. The
  // shifts rely on a precision of 1 to 31, which the decoder checks first.
  if (comp.sgnd) value += 1 << (comp.prec - 1);
  // Deep samples lose their low bits (12 bits: 4095 >> 4 = 255). Shallow ones are stretched over
  // the full range (4 bits: 8 * 255 / 15 = 136), so that their white is 255 as well.
  if (comp.prec > 8) value >>= comp.prec - 8;
  else if (comp.prec < 8) value = value * 255 / ((1 << comp.prec) - 1);
  return std::clamp(value, 0, 255);
}

inline uint8_t Clamp8(double v) { return uint8_t(std::clamp(int(std::lround(v)), 0, 255)); }

uint32_t BE32(const uint8_t* p) {
  // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
  // fit a signed int.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint64_t BE64(const uint8_t* p) { return uint64_t(BE32(p)) << 32 | BE32(p + 4); }

// Where the codestream starts: at once in a bare codestream, else in the "jp2c" box.
bool FindCodestream(ImageByteSource& source, bool jp2, uint64_t& at) {
  at = 0;
  if (!jp2) return true;
  const uint64_t size = source.GetSize();
  for (uint64_t box = 0; box < size;) {
    uint8_t header[16];
    // Reads enough for the long form of a box header at once. A last box shorter than 16 bytes is
    // still accepted if it uses the short form.
    const size_t got = source.GetBytesAt(box, header, sizeof header);
    if (got < 8) return false;
    uint64_t length = BE32(header), headerBytes = 8;
    if (length == 1) {
      if (got < 16) return false;
      length = BE64(header + 8);
      headerBytes = 16;
    } else if (length == 0) {
      length = size - box;  // the last box runs to the end of the file
    }
    // Tested before the length is, so a codestream box that claims to run past the file is still
    // found.
    if (memcmp(header + 4, "jp2c", 4) == 0) {
      at = box + headerBytes;
      return true;
    }
    // A box must cover its own header, so each step moves on by at least 8 bytes and the walk
    // ends.
    if (length < headerBytes || length > size - box) return false;
    box += length;
  }
  return false;
}

// The picture's size and its count of tiles from the codestream's SIZ marker, read
// before the decoder, which keeps a record of some kilobytes for every tile as soon as
// it reads the header: a file of a few bytes can claim millions of them.
bool ReadCodestreamSize(ImageByteSource& source, bool jp2, uint64_t& width, uint64_t& height,
                        uint64_t& tiles) {
  uint64_t at;
  uint8_t siz[42];
  if (!FindCodestream(source, jp2, at) || source.GetBytesAt(at, siz, sizeof siz) != sizeof siz ||
      memcmp(siz, kCodestreamStart, sizeof kCodestreamStart) != 0)
    return false;
  // Two 2-byte markers, the segment's length and its capabilities come first, so the eight 4-byte
  // sizes start at byte 8.
  const uint64_t x = BE32(siz + 8), y = BE32(siz + 12), x0 = BE32(siz + 16), y0 = BE32(siz + 20);
  const uint64_t tileWidth = BE32(siz + 24), tileHeight = BE32(siz + 28);
  const uint64_t tileX0 = BE32(siz + 32), tileY0 = BE32(siz + 36);
  // Keeps the subtractions below from wrapping and the divisions from dividing by zero.
  if (tileWidth == 0 || tileHeight == 0 || x <= x0 || y <= y0 || x <= tileX0 || y <= tileY0)
    return false;
  width = x - x0;
  height = y - y0;
  // Tiles across times tiles down, each rounded up. A picture of 8000 x 8000 in tiles of 32 x 32
  // from origin 0 has 250 * 250 = 62500.
  tiles = ((x - tileX0 + tileWidth - 1) / tileWidth) * ((y - tileY0 + tileHeight - 1) / tileHeight);
  return true;
}

// What the decoder keeps for each tile of the header, generously.
constexpr uint64_t kBytesPerTile = 16 << 10;

}  // namespace

bool IsJpeg2000File(ImageByteSource& source) {
  uint8_t head[12] = {};
  size_t got = source.GetBytesAt(0, head, sizeof head);
  if (got >= sizeof kJp2Signature && memcmp(head, kJp2Signature, sizeof kJp2Signature) == 0) return true;
  return got >= sizeof kCodestreamStart && memcmp(head, kCodestreamStart, sizeof kCodestreamStart) == 0;
}

bool DecodeJpeg2000(ImageByteSource& source, ImageDecodeTarget& target, ImageFileProperties& properties) {
  // Zeroed, so that after a short read the missing bytes cannot match the signature.
  uint8_t head[12] = {};
  source.GetBytesAt(0, head, sizeof head);
  bool jp2 = memcmp(head, kJp2Signature, sizeof kJp2Signature) == 0;
  const uint64_t limit = target.GetByteLimit(source.GetSize());
  uint64_t claimedWidth, claimedHeight, tiles;
  // With a limit of 256 MiB, 8000 x 8000 pixels pass at 256000000 bytes, but no more than 16384
  // tiles do, so 62500 tiles are refused here.
  if (!ReadCodestreamSize(source, jp2, claimedWidth, claimedHeight, tiles) ||
      !ImageFitsByteLimit(int64_t(claimedWidth), int64_t(claimedHeight), limit) ||
      tiles > limit / kBytesPerTile)
    return false;
  SourceCursor cursor{&source, source.GetSize(), 0};
  StreamPtr stream(opj_stream_create(1 << 16, OPJ_TRUE));
  if (!stream) return false;
  opj_stream_set_user_data(stream.get(), &cursor, nullptr);
  // The library has no other way to learn how many bytes the stream holds.
  opj_stream_set_user_data_length(stream.get(), cursor.size);
  opj_stream_set_read_function(stream.get(), SourceRead);
  opj_stream_set_skip_function(stream.get(), SourceSkip);
  opj_stream_set_seek_function(stream.get(), SourceSeek);
  // The two codecs are not interchangeable: one expects boxes, the other a bare codestream.
  CodecPtr codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  if (!codec) return false;
  SilenceCodec(codec.get());
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(codec.get(), &parameters)) return false;
  opj_image_t* raw = nullptr;
  if (!opj_read_header(stream.get(), codec.get(), &raw)) return false;
  ImagePtr image(raw);
  // The decoder takes 4 bytes for every sample of every component (up to 16384 of them):
  // refused by the header's sizes before it does.
  uint64_t samples = 0;
  for (OPJ_UINT32 c = 0; c < image->numcomps && image->comps; ++c) {
    // Added up component by component, as each may have its own size. Four full-size components
    // reach the same number as the picture's BGRA bytes.
    samples += uint64_t(image->comps[c].w) * image->comps[c].h;
    if (samples > limit) return false;
  }
  if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
    return false;

  const int count = int(image->numcomps);
  if (count < 1 || !image->comps) return false;
  const opj_image_comp_t& first = image->comps[0];
  const int width = int(first.w), height = int(first.h);
  if (width < 1 || height < 1 || first.dx == 0 || first.dy == 0) return false;
  int bits = 0;
  for (int c = 0; c < count; ++c) {
    const opj_image_comp_t& comp = image->comps[c];
    // What the sampling below relies on: comp.w - 1 must not wrap, dx and dy are divisors, and
    // To8Bit shifts by the precision.
    if (!comp.data || comp.w == 0 || comp.h == 0 || comp.dx == 0 || comp.dy == 0 || comp.prec < 1 || comp.prec > 31)
      return false;
    bits += int(comp.prec);
  }
  // One component is grey, two are grey and alpha, three are colour, four or more are colour and
  // alpha; those past the fourth are ignored.
  const bool colour = count >= 3;
  const bool hasAlpha = count == 2 || count >= 4;
  // Chroma stored at a lower resolution is YCbCr, whatever the file calls it.
  const bool ycc = colour && (image->color_space == OPJ_CLRSPC_SYCC ||
                              (image->color_space != OPJ_CLRSPC_SRGB &&
                               (image->comps[1].dx != first.dx || image->comps[1].dy != first.dy)));
  size_t stride = 0;
  uint8_t* rows = target.PrepareBGRA(width, height, stride);
  if (!rows) return false;
  auto sample = [&](int c, int x, int y) {
    const opj_image_comp_t& comp = image->comps[c];
    // Maps a pixel of the first component to this one's grid. With steps of 1 and 2, pixel 5 reads
    // column 2; the minimum keeps the last pixels inside a plane that was rounded down.
    int cx = std::min<int64_t>(int64_t(x) * first.dx / comp.dx, comp.w - 1);
    int cy = std::min<int64_t>(int64_t(y) * first.dy / comp.dy, comp.h - 1);
    return To8Bit(comp.data[size_t(cy) * comp.w + size_t(cx)], comp);
  };
  for (int y = 0; y < height; ++y) {
    uint8_t* out = rows + size_t(y) * stride;
    for (int x = 0; x < width; ++x, out += 4) {
      int r, g, b;
      if (colour) {
        r = sample(0, x, y);
        g = sample(1, x, y);
        b = sample(2, x, y);
        if (ycc) {
          // g and b still hold Cb and Cr here, so they are copied before being overwritten. Y 100,
          // Cb 128 and Cr 228 give red 240, green 29 and blue 100.
          double yy = r, cb = g - 128.0, cr = b - 128.0;
          r = Clamp8(yy + 1.402 * cr);
          g = Clamp8(yy - 0.344136 * cb - 0.714136 * cr);
          b = Clamp8(yy + 1.772 * cb);
        }
      } else {
        r = g = b = sample(0, x, y);
      }
      out[0] = uint8_t(b);
      out[1] = uint8_t(g);
      out[2] = uint8_t(r);
      // Alpha is taken as stored, outside the YCbCr conversion.
      out[3] = hasAlpha ? uint8_t(sample(count == 2 ? 1 : 3, x, y)) : 255;
    }
  }
  properties.width = width;
  properties.height = height;
  properties.bitsPerPixel = bits;
  properties.orientation = 1;
  return true;
}

// Builds an 8-bit RGB or RGBA image in the library's planes, then compresses it as JP2. out is
// emptied first and again on failure, so it holds bytes only after success.
bool EncodeJpeg2000(const uint8_t* pixels, int width, int height, size_t stride, bool withAlpha, int quality,
                    std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels || width < 1 || height < 1) return false;
  const int count = withAlpha ? 4 : 3;
  opj_image_cmptparm_t parts[4];
  memset(parts, 0, sizeof parts);
  for (int c = 0; c < count; ++c) {
    parts[c].dx = parts[c].dy = 1;
    parts[c].w = OPJ_UINT32(width);
    parts[c].h = OPJ_UINT32(height);
    parts[c].prec = 8;
    parts[c].sgnd = 0;
  }
  ImagePtr image(opj_image_create(OPJ_UINT32(count), parts, OPJ_CLRSPC_SRGB));
  if (!image) return false;
  // The encoder takes the picture's extent from these four fields, not from the component sizes
  // alone.
  image->x0 = image->y0 = 0;
  image->x1 = OPJ_UINT32(width);
  image->y1 = OPJ_UINT32(height);
  if (withAlpha) image->comps[3].alpha = 1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = pixels + size_t(y) * stride;
    // Planes are packed without padding, so they are indexed by pixel while the input rows advance
    // by stride.
    size_t at = size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x, in += 4, ++at) {
      image->comps[0].data[at] = in[2];
      image->comps[1].data[at] = in[1];
      image->comps[2].data[at] = in[0];
      if (withAlpha) image->comps[3].data[at] = in[3];
    }
  }

  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  parameters.cp_disto_alloc = 1;
  // The colour transform needs three components, and there are always at least that many here.
  parameters.tcp_mct = 1;
  if (quality < 0 || quality >= 100) {
    parameters.irreversible = 0;
    parameters.tcp_rates[0] = 0;  // every bit kept
  } else {
    // A compression ratio that grows as the quality falls: 90 gives 5:1, 0 gives 41:1.
    parameters.irreversible = 1;
    // At quality 75 this is 1 + 25 * 0.4, so 11:1.
    parameters.tcp_rates[0] = 1.0f + float(100 - quality) * 0.4f;
  }
  // Each resolution level halves the picture; the smallest must keep a pixel.
  while (parameters.numresolution > 1 && (std::min(width, height) >> (parameters.numresolution - 1)) == 0)
    --parameters.numresolution;

  CodecPtr codec(opj_create_compress(OPJ_CODEC_JP2));
  if (!codec) return false;
  SilenceCodec(codec.get());
  if (!opj_setup_encoder(codec.get(), &parameters, image.get())) return false;
  VectorCursor cursor{&out, 0};
  StreamPtr stream(opj_stream_create(1 << 16, OPJ_FALSE));
  if (!stream) return false;
  opj_stream_set_user_data(stream.get(), &cursor, nullptr);
  opj_stream_set_write_function(stream.get(), VectorWrite);
  opj_stream_set_skip_function(stream.get(), VectorSkip);
  opj_stream_set_seek_function(stream.get(), VectorSeek);
  bool ok = opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get()) &&
            opj_end_compress(codec.get(), stream.get());
  if (!ok) out.clear();
  return ok;
}

}  // namespace platform::paint

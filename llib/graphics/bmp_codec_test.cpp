#include "llib/graphics/bmp_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

using qmtest::ImageRGBA;
using qmtest::MagickRGBA;
using qmtest::Opaque;

// Writes the bitmap variant named on its input to the path that follows.
const char* kFixtures = R"PY(
import struct, sys
kind, path = sys.stdin.read().split()
def fh(size, off): return b'BM' + struct.pack('<IHHI', size, 0, 0, off)
def ih(w, h, bpp, comp, colours=0, size=40, masks=()):
    b = struct.pack('<IiiHHIIiiII', size, w, h, 1, bpp, comp, 0, 3780, 2835, colours, 0)
    b += struct.pack('<%dI' % len(masks), *masks)
    return b + b'\0' * (size - len(b))
def pad(row): return row + b'\0' * ((4 - len(row) % 4) % 4)
def grey16():
    return b''.join(struct.pack('<4B', i * 16, i * 16, i * 16, 0) for i in range(16))
def bmp(info, table, data, gap=0):
    off = 14 + len(info) + len(table) + gap
    return fh(off + len(data), off) + info + table + b'\0' * gap + data
W, H = 7, 3
out = b''
if kind == 'rgb555':
    rows = [pad(b''.join(struct.pack('<H', ((x * 4) << 10) | ((y * 9) << 5) | (x + 3 * y)) for x in range(W))) for y in range(H)]
    out = bmp(ih(W, H, 16, 0), b'', b''.join(rows))
elif kind in ('bf565', 'bf565v3'):
    rows = [pad(b''.join(struct.pack('<H', ((x * 4) << 11) | ((y * 20 + x) << 5) | (x * 3)) for x in range(W))) for y in range(H)]
    masks = (0xF800, 0x07E0, 0x001F)
    info = ih(W, H, 16, 3) + struct.pack('<3I', *masks) if kind == 'bf565' else ih(W, H, 16, 3, size=56, masks=masks + (0,))
    out = bmp(info, b'', b''.join(rows))
elif kind == 'argb32v3':
    rows = [b''.join(struct.pack('<I', (((x * 30) & 255) << 24) | (x * 36 << 16) | (y * 80 << 8) | (x + y) * 20) for x in range(W)) for y in range(H)]
    out = bmp(ih(W, H, 32, 3, size=56, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)), b'', b''.join(rows))
elif kind in ('rgb32zero', 'rgb32alpha'):
    rows = [b''.join(struct.pack('<4B', x * 30, y * 70, 200 - x * 20, (x * 40 if kind == 'rgb32alpha' else 0)) for x in range(W)) for y in range(H)]
    out = bmp(ih(W, H, 32, 0), b'', b''.join(rows))
elif kind in ('full24', 'topdown24', 'gap24', 'short24', 'nopad24'):
    rows = [pad(b''.join(bytes((x * 30 + y, y * 100, 250 - x * 30)) for x in range(W))) for y in range(H)]
    data = b''.join(rows)
    if kind == 'short24': data = data[:-5]
    if kind == 'nopad24': data = data[:-(len(rows[0]) - W * 3)]
    out = bmp(ih(W, -H if kind == 'topdown24' else H, 24, 0), b'', data, gap=2 if kind == 'gap24' else 0)
elif kind == 'index12of8':
    table = grey16()[:32]
    rows = [pad(bytes((0x12, 0x34, 0x5C if y == 1 else 0x56, 0x70))) for y in range(H)]
    out = bmp(ih(W, H, 4, 0, colours=8), table, b''.join(rows))
elif kind == 'overlap':
    out = bmp(ih(W, H, 16, 3, size=56, masks=(0xF800, 0x0FE0, 0x001F, 0)), b'', b'\0' * 16 * H)
elif kind == 'wide16mask':
    out = bmp(ih(W, H, 16, 3, size=56, masks=(0x1F0000, 0x07E0, 0x001F, 0)), b'', b'\0' * 16 * H)
elif kind.startswith('rle'):
    table = grey16()
    if kind == 'rle4':
        data = bytes((4, 0x12, 0, 3, 0x45, 0x60, 0, 0,
                      0, 4, 0x78, 0x9A, 3, 0xBC, 0, 0,
                      0, 5, 0x12, 0x34, 0x50, 0, 2, 0xEF, 0, 0, 0, 1))
        out = bmp(ih(W, H, 4, 2, colours=16), table, data)
    else:
        lines = [bytes((3, 1, 0, 4, 2, 3, 4, 5, 0, 0)), bytes((7, 9, 0, 0)), bytes((0, 3, 6, 7, 8, 0, 4, 10, 0, 0))]
        if kind == 'rle8eol': lines[1] = bytes((6, 9, 0, 0))
        if kind == 'rle8delta': lines[1] = bytes((0, 2, 1, 0)) + lines[1]
        data = b''.join(lines) + (b'' if kind == 'rle8noeob' else bytes((0, 1)))
        out = bmp(ih(W, H, 8, 1, colours=16), table, data)
open(path, 'wb').write(out)
)PY";

std::string MakeFixture(const qmtest::TempDir& dir, const std::string& kind) {
  std::string path = dir.file(kind + ".bmp");
  qmtest::PythonLines(kFixtures, kind + " " + path);
  return path;
}

// Loads through both stream kinds, which must agree; the memory form's result.
LProcessResult LoadBMP(const std::string& path, LImageBuffer& image, int32_t* bitsPerPixel = nullptr) {
  std::string bytes = qmtest::ReadFile(path);
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  LProcessBMPLoad<LInputStreamBuffer> fromMemory(memory, image);
  LProcessInterfaceVoid process;
  LProcessResult result = Process(process, fromMemory);
  LImageBuffer again;
  LInputStreamFile file(path.c_str(), 0);
  LProcessBMPLoad<LInputStreamFile> fromFile(file, again);
  EXPECT_EQ(Process(process, fromFile), result) << path;
  if (result == kLProcessCompleted) {
    EXPECT_EQ(ImageRGBA(again), ImageRGBA(image)) << path;
    EXPECT_EQ(fromFile.bitsPerPixel, fromMemory.bitsPerPixel);
  }
  if (bitsPerPixel) *bitsPerPixel = fromMemory.bitsPerPixel;
  return result;
}

TEST(BMPLoad, EveryVariantMatchesImageMagick) {
  qmtest::TempDir dir;
  std::string source = dir.file("source.png");
  ASSERT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", "(", "-size", "37x23",
                              "gradient:lime-black", "-rotate", "90", "-resize", "37x23!", ")", "-compose", "plus",
                              "-composite", source}));
  std::string withAlpha = dir.file("alpha.png");
  ASSERT_TRUE(qmtest::Magick({source, "(", "-size", "37x23", "gradient:white-black", ")", "-alpha", "off",
                              "-compose", "copy_opacity", "-composite", withAlpha}));
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int bitsPerPixel;
    bool alpha;
  } cases[] = {
      {"1bpp", {source, "-colors", "2", "-type", "palette", "BMP3:"}, 1, false},
      {"4bpp", {source, "-colors", "16", "-type", "palette", "BMP3:"}, 4, false},
      {"8bpp", {source, "-colors", "200", "-type", "palette", "BMP3:"}, 8, false},
      {"rle8", {source, "-colors", "200", "-type", "palette", "-compress", "RLE", "BMP3:"}, 8, false},
      {"bitfields565v5", {source, "-define", "bmp:subtype=RGB565", "BMP:"}, 16, false},
      {"bitfields555v5", {source, "-define", "bmp:subtype=RGB555", "BMP:"}, 16, false},
      {"rle8v5", {source, "-colors", "16", "-type", "palette", "-compress", "RLE", "BMP:"}, 8, false},
      {"24bpp", {source, "-type", "truecolor", "BMP3:"}, 24, false},
      {"24bppv5", {source, "-type", "truecolor", "BMP:"}, 24, false},
      {"32bppv5", {withAlpha, "-type", "truecolormatte", "BMP:"}, 32, true},
      {"core24", {source, "-type", "truecolor", "BMP2:"}, 24, false},
      {"core4", {source, "-colors", "16", "-type", "palette", "BMP2:"}, 4, false},
  };
  for (const Case& c : cases) {
    std::string path = dir.file(std::string(c.name) + ".bmp");
    std::vector<std::string> arguments = c.options;
    arguments.back() += path;
    ASSERT_TRUE(qmtest::Magick(arguments)) << c.name;
    LImageBuffer image;
    int32_t bits = 0;
    ASSERT_EQ(LoadBMP(path, image, &bits), kLProcessCompleted) << c.name;
    EXPECT_EQ(bits, c.bitsPerPixel) << c.name;
    EXPECT_EQ(image.GetPixelFormat(), c.bitsPerPixel == 32 ? LPF_B8G8R8A8 : LPF_B8G8R8) << c.name;
    std::string expected = MagickRGBA(path);
    // 5- and 6-bit channels are scaled with rounding; ImageMagick repeats the high bits.
    EXPECT_LE(qmtest::MaxDifference(c.alpha ? ImageRGBA(image) : Opaque(ImageRGBA(image)),
                                    c.alpha ? expected : Opaque(expected)),
              c.bitsPerPixel == 16 ? 1 : 0)
        << c.name;
  }
}

TEST(BMPLoad, HandMadeVariantsMatchImageMagick) {
  qmtest::TempDir dir;
  // What ImageMagick does not write (RLE4, 5-5-5 without bit fields, masks in a 40-byte
  // header, 32 bits with no alpha). Each decodes as ImageMagick decodes it; 32-bit files without a mask are read as
  // colour only there, so their alpha is checked on its own below.
  for (const char* kind : {"rgb555", "bf565", "bf565v3", "argb32v3", "rgb32zero", "rgb32alpha", "full24", "topdown24",
                           "rle4", "rle8"}) {
    std::string path = MakeFixture(dir, kind);
    LImageBuffer image;
    ASSERT_EQ(LoadBMP(path, image), kLProcessCompleted) << kind;
    EXPECT_EQ(image.GetWidth(), 7);
    EXPECT_EQ(image.GetHeight(), 3);
    const bool compareAlpha = std::string(kind) == "argb32v3";
    // 5- and 6-bit channels are scaled with rounding; ImageMagick repeats the high bits.
    const int tolerance = std::string(kind).find("5") != std::string::npos ? 1 : 0;
    std::string expected = MagickRGBA(path);
    EXPECT_LE(qmtest::MaxDifference(compareAlpha ? ImageRGBA(image) : Opaque(ImageRGBA(image)),
                                    compareAlpha ? expected : Opaque(expected)),
              tolerance)
        << kind;
    EXPECT_EQ(image.GetFormat().xResolution, 3780) << kind;
    EXPECT_EQ(image.GetFormat().yResolution, 2835) << kind;
  }

  // The last row's padding may be missing: it holds no pixels.
  LImageBuffer full, unpadded;
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "full24"), full), kLProcessCompleted);
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "nopad24"), unpadded), kLProcessCompleted);
  EXPECT_EQ(ImageRGBA(unpadded), ImageRGBA(full));

  LImageBuffer image;
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "rgb32zero"), image), kLProcessCompleted);
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(2)[6].alpha, 255) << "no alpha anywhere: opaque";
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "rgb32alpha"), image), kLProcessCompleted);
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(0)[0].alpha, 0);
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(0)[6].alpha, 240) << "alpha kept as stored";
}

TEST(BMPLoad, DamagedFilesFail) {
  qmtest::TempDir dir;
  // An early end of line, no end of bitmap, the delta escape, a colour index beyond the
  // table, pixels that gap after the table or end early, overlapping or too wide masks.
  for (const char* kind : {"rle8eol", "rle8noeob", "rle8delta", "index12of8", "gap24", "short24", "overlap",
                           "wide16mask"}) {
    LImageBuffer image;
    EXPECT_EQ(LoadBMP(MakeFixture(dir, kind), image), kLProcessFailed) << kind;
  }
  std::string good = qmtest::ReadFile(MakeFixture(dir, "rle4"));
  for (size_t cut = 0; cut < good.size(); ++cut) {
    LImageBuffer image;
    LInputStreamBuffer stream(good.data(), cut);
    LProcessBMPLoad<LInputStreamBuffer> job(stream, image);
    LProcessInterfaceVoid process;
    EXPECT_EQ(Process(process, job), kLProcessFailed) << "cut at " << cut;
  }
}

// Run-length data of 741 KB, every row runs of 255 pixels, that decodes to 9500 x 9500:
// 270 MB of picture from a file 365 times smaller.
const char* kRunLengthBomb = R"PY(
import struct, sys
path = sys.stdin.read().strip()
W = H = 9500
row = bytes((255, 1)) * (W // 255) + bytes((W % 255, 1)) + bytes((0, 0))
data = row * H + bytes((0, 1))
table = b''.join(struct.pack('<4B', i, i, i, 0) for i in range(2))
info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 1, len(data), 3780, 3780, 2, 0)
off = 14 + len(info) + len(table)
open(path, 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + info + table + data)
)PY";

TEST(BMPLoad, RunLengthDataClaimsNoMoreMemoryThanOtherCompressedPictures) {
  qmtest::TempDir dir;
  const std::string bomb = dir.file("bomb.bmp");
  qmtest::PythonLines(kRunLengthBomb, bomb);
  ASSERT_LT(qmtest::ReadFile(bomb).size(), 750000u);
  LImageBuffer image;
  EXPECT_EQ(LoadBMP(bomb, image), kLProcessFailed);
  EXPECT_FALSE(image.IsValid());
}

TEST(BMPLoad, MaskCodes) {
  LCODEC_DIB_MaskCode empty;
  EXPECT_EQ(empty.lowBit, 0);
  EXPECT_FALSE(empty.Exists());
  empty = 0;
  EXPECT_EQ(empty.lowBit, 33);
  EXPECT_EQ(empty.highBit, 0);
  struct Case {
    uint32_t mask, value;
    int expected;
  } cases[] = {
      {0x7C00, 31u << 10, 255}, {0x7C00, 16u << 10, 132}, {0x07E0, 63u << 5, 255}, {0x001F, 0, 0},
      {0xFFFFFF00, 0xFFFFFF00, 255}, {0xFFFFFFFF, 0x80000000, 128}, {0xFF000000, 0x7F000000, 127},
      // Bits apart from each other still count 1, 2, 4...: 0b101 of 0b111 is 5 of 7.
      {0x0000A080, 0x00008080, (5 * 255 + 3) / 7},
  };
  for (const Case& c : cases) {
    LCODEC_DIB_MaskCode code;
    code = c.mask;
    EXPECT_EQ(code.Read(c.value), c.expected) << std::hex << c.mask << " " << c.value;
  }
}

LImageBuffer Pattern(int32_t pf, int w, int h, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  qmtest::FillPattern(image, 7);
  return image;
}

template <class S>
LProcessResult SaveBMP(const LImageBuffer& image, const LCODEC_BMP_EncodeSettings& settings, S& stream,
                       LProcessInterface& process) {
  LProcessBMPSave<S> job(image, settings, stream);
  return Process(process, job);
}

TEST(BMPSave, ImageMagickReadsOurFilesWithTheSamePixels) {
  qmtest::TempDir dir;
  struct Case {
    int32_t pf;
    int32_t choice;
    bool bottomUp;
  } cases[] = {{LPF_B8G8R8, 0, false}, {LPF_B8G8R8, 0, true}, {LPF_B8G8R8A8, 1, false}, {LPF_B8G8R8A8, 1, true}};
  for (const Case& c : cases) {
    LImageBuffer image = Pattern(c.pf, 13, 5, c.bottomUp);
    image.SetResolution(2835, 3780);
    std::string path = dir.file("out.bmp");
    {
      LOutputStreamFile file(path.c_str());
      LProcessInterfaceVoid process;
      ASSERT_EQ(SaveBMP(image, LCODEC_BMP_EncodeSettings(c.choice, {}), file, process), kLProcessCompleted);
    }
    std::string bytes = qmtest::ReadFile(path);
    const int rowBytes = (13 * (c.choice ? 4 : 3) + 3) / 4 * 4;
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                                       uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24; };
    EXPECT_EQ(u32(2), bytes.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(34), uint32_t(rowBytes * 5));
    EXPECT_EQ(u32(38), 2835u);
    EXPECT_EQ(u32(42), 3780u);
    EXPECT_EQ(MagickRGBA(path).size(), size_t(13 * 5 * 4));
    EXPECT_EQ(Opaque(MagickRGBA(path)), Opaque(ImageRGBA(image))) << c.pf << " " << c.bottomUp;
    LImageBuffer back;
    ASSERT_EQ(LoadBMP(path, back), kLProcessCompleted);
    EXPECT_EQ(ImageRGBA(back), c.choice ? ImageRGBA(image) : Opaque(ImageRGBA(image)));
  }
}

TEST(BMPSave, ConversionsLayTranslucentPixelsOverTheBackground) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 2, 1));
  image.GetPictureRowAs<LPixelColour>(0)[0] = LPixelColour(0, 0, 255, 128);
  image.GetPictureRowAs<LPixelColour>(0)[1] = LPixelColour(10, 20, 30, 255);
  image.SetResolution(99, 99);
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray stream(bytes);
  LProcessInterfaceVoid process;
  ASSERT_EQ(SaveBMP(image, LCODEC_BMP_EncodeSettings(), stream, process), kLProcessCompleted);
  ASSERT_EQ(bytes.GetSize(), 54u + 8);
  const unsigned char* pixels = bytes.GetData() + 54;
  EXPECT_EQ(pixels[0], 126);
  EXPECT_EQ(pixels[1], 126);
  EXPECT_EQ(pixels[2], 254);
  EXPECT_EQ(pixels[3], 10) << "an opaque pixel is copied";
  EXPECT_EQ(bytes.GetData()[38], 0) << "a converted image is written without resolution";

  LImageBuffer bgr = Pattern(LPF_B8G8R8, 3, 2);
  LOutputStreamByteArray wide(bytes);
  ASSERT_EQ(SaveBMP(bgr, LCODEC_BMP_EncodeSettings(1, {}), wide, process), kLProcessCompleted);
  EXPECT_EQ(bytes.GetData()[54 + 3], 255) << "32 bits from BGR are opaque";

  LOutputStreamByteArray refused(bytes);
  EXPECT_EQ(SaveBMP(bgr, LCODEC_BMP_EncodeSettings(2, {}), refused, process), kLProcessFailed);
  qmtest::StopAtOnce stop;
  LOutputStreamByteArray stopped(bytes);
  EXPECT_EQ(SaveBMP(bgr, LCODEC_BMP_EncodeSettings(), stopped, stop), kLProcessStopped);
}

TEST(BMPLoad, StopRequestsAndProgress) {
  qmtest::TempDir dir;
  std::string path = dir.file("big.bmp");
  ASSERT_TRUE(qmtest::Magick({"-size", "16x300", "gradient:", "-type", "truecolor", "BMP3:" + path}));
  std::string bytes = qmtest::ReadFile(path);
  LImageBuffer image;
  LInputStreamBuffer stream(bytes.data(), bytes.size());
  LProcessBMPLoad<LInputStreamBuffer> job(stream, image);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, job), kLProcessCompleted);
  EXPECT_EQ(process.status[0], "Decoding BMP image");
  EXPECT_EQ(process.status[1], "Decoding DIB image");
  ASSERT_GE(process.progress.size(), 90u);
  EXPECT_LE(process.progress.size(), 102u) << "a report each hundredth";
  LInputStreamBuffer again(bytes.data(), bytes.size());
  LProcessBMPLoad<LInputStreamBuffer> stopped(again, image);
  qmtest::StopAtOnce stop;
  EXPECT_EQ(Process(stop, stopped), kLProcessStopped);
}

}  // namespace

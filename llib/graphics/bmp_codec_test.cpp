/*
 * Checks the bitmap loader and writer against ImageMagick, against pixels the fixture scripts work
 * out themselves, and against literal numbers. Input files are made at run time in a temporary
 * directory, by ImageMagick for the variants it can write and by small Python scripts for the
 * others. LoadBMP decodes a file from memory and again from disk and expects the two to agree, so
 * a test built on it covers both stream kinds. The save tests go the other way: they write a
 * picture, look at header fields by byte position and read the result back. Jobs run through a
 * process interface, which the stop and progress tests replace with one that stops at once or
 * records reports.
 */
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
        data = b''.join(lines) + (b'' if kind == 'rle8noeob' else bytes((0, 1)))
        out = bmp(ih(W, H, 8, 1, colours=16), table, data)
open(path, 'wb').write(out)
)PY";

// Kind and path travel on the script's standard input and are split at white space, so neither may
// contain a blank. The file is named after the kind, so asking twice for one kind in one directory
// overwrites the first file. A kind that matches no branch leaves an empty file.
std::string MakeFixture(const qmtest::TempDir& dir, const std::string& kind) {
  std::string path = dir.file(kind + ".bmp");
  qmtest::PythonLines(kFixtures, kind + " " + path);
  return path;
}

// Loads through both stream kinds, which must agree; the memory form's result.
LProcessResult LoadBMP(const std::string& path, LImageBuffer& image, int32_t* bitsPerPixel = nullptr) {
  // Declared ahead of the stream built over its data, so it is destroyed after that stream.
  std::string bytes = qmtest::ReadFile(path);
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  LProcessBMPLoad<LInputStreamBuffer> fromMemory(memory, image);
  LProcessInterfaceVoid process;
  LProcessResult result = Process(process, fromMemory);
  // The second decode needs an image of its own; with a shared one the comparison below would
  // compare a picture with itself.
  LImageBuffer again;
  LInputStreamFile file(path.c_str(), 0);
  LProcessBMPLoad<LInputStreamFile> fromFile(file, again);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns a result. Failing files must fail alike on both streams too.
  EXPECT_EQ(Process(process, fromFile), result) << path;
  // After a failure there are no pixels to compare, so just the result codes have to agree.
  if (result == kLProcessCompleted) {
    EXPECT_EQ(ImageRGBA(again), ImageRGBA(image)) << path;
    EXPECT_EQ(fromFile.bitsPerPixel, fromMemory.bitsPerPixel);
  }
  // Written whatever the result was, but the number describes the file just when the load
  // succeeded, so callers check the result first.
  if (bitsPerPixel) *bitsPerPixel = fromMemory.bitsPerPixel;
  return result;
}

// A width of 37 leaves a part-filled row end at each depth but 32 bits: 1 bit per pixel takes 5
// bytes padded to 8, with 5 bits used in the last one; 4 bits take 19 padded to 20; 8 bits 37 to
// 40; 16 bits 74 to 76; 24 bits 111 to 112. A reader that forgets the padding slants the picture
// and fails.
TEST(BMPLoad, EveryVariantMatchesImageMagick) {
  qmtest::TempDir dir;
  std::string source = dir.file("source.png");
  ASSERT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", "(", "-size", "37x23",
                              "gradient:lime-black", "-rotate", "90", "-resize", "37x23!", ")", "-compose", "plus",
                              "-composite", source}));
  // The same colours with a vertical ramp as opacity, for the one case that compares alpha.
  std::string withAlpha = dir.file("alpha.png");
  ASSERT_TRUE(qmtest::Magick({source, "(", "-size", "37x23", "gradient:white-black", ")", "-alpha", "off",
                              "-compose", "copy_opacity", "-composite", withAlpha}));
  // bitsPerPixel is the depth the loader must report, and it also picks the expected pixel format
  // and the tolerance further down. It is the depth in the file, not the number of colours: rle8v5
  // has 16 colours and still expects 8.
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
    // The last option is a bare format prefix such as "BMP3:". Joined with the path it becomes the
    // output argument that tells ImageMagick which header generation to write. The list is a copy,
    // so the table of cases stays as it was.
    arguments.back() += path;
    ASSERT_TRUE(qmtest::Magick(arguments)) << c.name;
    LImageBuffer image;
    int32_t bits = 0;
    ASSERT_EQ(LoadBMP(path, image, &bits), kLProcessCompleted) << c.name;
    EXPECT_EQ(bits, c.bitsPerPixel) << c.name;
    // Palette, 16-bit and 24-bit files are all expected as three-byte pixels; the four-byte format
    // is for 32-bit files.
    EXPECT_EQ(image.GetPixelFormat(), c.bitsPerPixel == 32 ? LPF_B8G8R8A8 : LPF_B8G8R8) << c.name;
    // Decoded from the bitmap just written and not from source.png, so colours lost in reducing to
    // a palette or to 5 bits are lost on both sides and do not count as differences.
    std::string expected = MagickRGBA(path);
    // 5- and 6-bit channels are scaled with rounding; ImageMagick repeats the high bits.
    EXPECT_LE(qmtest::MaxDifference(c.alpha ? ImageRGBA(image) : Opaque(ImageRGBA(image)),
                                    c.alpha ? expected : Opaque(expected)),
              c.bitsPerPixel == 16 ? 1 : 0)
        << c.name;
  }
}

// The pictures are 7 by 3, again a width that needs padding: 14 bytes become 16 at 16 bits, 21
// become 24 at 24 bits. The script varies values by column and by row, so mirrored or swapped rows
// show up.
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
    // Of these kinds it is the one with an alpha mask, 0xFF000000, so both readers take its fourth
    // byte as alpha.
    const bool compareAlpha = std::string(kind) == "argb32v3";
    // 5- and 6-bit channels are scaled with rounding; ImageMagick repeats the high bits.
    const int tolerance = std::string(kind).find("5") != std::string::npos ? 1 : 0;
    std::string expected = MagickRGBA(path);
    EXPECT_LE(qmtest::MaxDifference(compareAlpha ? ImageRGBA(image) : Opaque(ImageRGBA(image)),
                                    compareAlpha ? expected : Opaque(expected)),
              tolerance)
        << kind;
    // The two resolutions differ on purpose: a loader that swapped the axes would fail here.
    EXPECT_EQ(image.GetFormat().xResolution, 3780) << kind;
    EXPECT_EQ(image.GetFormat().yResolution, 2835) << kind;
  }

  // The last row's padding may be missing: it holds no pixels.
  LImageBuffer full, unpadded;
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "full24"), full), kLProcessCompleted);
  // Three rows of 21 pixel bytes padded to 24 make 72 bytes; nopad24 stops after 69, just past the
  // last pixel. The short24 kind, which must fail, stops after 67 and so lacks two bytes of a
  // pixel.
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "nopad24"), unpadded), kLProcessCompleted);
  EXPECT_EQ(ImageRGBA(unpadded), ImageRGBA(full));

  LImageBuffer image;
  // The fourth byte of each pixel is 0 in this file. Taken literally the picture would be
  // invisible, so a 32-bit file without masks and without a single non-zero alpha is expected to
  // load as opaque.
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "rgb32zero"), image), kLProcessCompleted);
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(2)[6].alpha, 255) << "no alpha anywhere: opaque";
  ASSERT_EQ(LoadBMP(MakeFixture(dir, "rgb32alpha"), image), kLProcessCompleted);
  // Alpha is x * 40 here, 0 in the first column and 240 in the last. The zero survives because
  // other pixels do carry alpha: the choice between opaque and stored alpha is made for the whole
  // picture, not pixel by pixel.
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(0)[0].alpha, 0);
  EXPECT_EQ(image.GetPictureRowAs<LPixelColour>(0)[6].alpha, 240) << "alpha kept as stored";
}

TEST(BMPLoad, DamagedFilesFail) {
  qmtest::TempDir dir;
  // No end of bitmap, a colour index beyond the table, pixels that gap after the headers
  // of a file without a table or end early, overlapping or too wide masks.
  for (const char* kind : {"rle8noeob", "index12of8", "gap24", "short24", "overlap", "wide16mask"}) {
    LImageBuffer image;
    // What is wrong in numbers: index12of8 has 8 table entries and a pixel of value 12 in its
    // middle row; overlap has red 0xF800 and green 0x0FE0, which share bit 0x0800; wide16mask puts
    // red at 0x1F0000, above the 16 bits of a pixel; gap24 starts its pixels at 56 although the
    // headers end at 54.
    EXPECT_EQ(LoadBMP(MakeFixture(dir, kind), image), kLProcessFailed) << kind;
  }
  std::string good = qmtest::ReadFile(MakeFixture(dir, "rle4"));
  // Cuts the 146-byte file at each length from 0 to 145, so the end falls inside both headers, the
  // table, runs, literal stretches and escapes. Even the longest cut lacks the second byte of the
  // end-of-bitmap mark and must fail. The full length is left out because that file is good.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    LImageBuffer image;
    LInputStreamBuffer stream(good.data(), cut);
    LProcessBMPLoad<LInputStreamBuffer> job(stream, image);
    LProcessInterfaceVoid process;
    EXPECT_EQ(Process(process, job), kLProcessFailed) << "cut at " << cut;
  }
}

// Shapes other readers accept: pixels after a gap behind the colour table, an implied
// table cut short by the pixels, run-length skips. Arguments: kind, width, height, path.
// Writes the file, and for "os2sp" kinds the expected RGB bytes, top row first, to path.rgb.
const char* kSkipFixtures = R"PY(
import struct, sys
kind, W, H, path = sys.stdin.read().split()
W, H = int(W), int(H)
def fh(size, off): return b'BM' + struct.pack('<IHHI', size, 0, 0, off)
def ih(w, h, bpp, comp, colours=0):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, comp, 0, 0, 0, colours, 0)
def pad(row): return row + b'\0' * ((4 - len(row) % 4) % 4)
if kind.startswith('offs'):
    table = b''.join(bytes((i, 255 - i, (i * 7) & 255, 0)) for i in range(256))
    data = b''.join(pad(bytes(((x * 3 + y * 5) & 255) for x in range(W))) for y in range(H))
    at = 14 + 40
    off = {'offs': at + 1024 + 100, 'offsintable': at + 1, 'offsbeyond': at + 1024 + 100 + len(data) + 1}[kind]
    out = fh(14 + 40 + 1024 + 100 + len(data), off) + ih(W, H, 8, 0, 256) + table + b'\0' * 100 + data
elif kind.startswith('os2sp'):
    table = [(i * 8, 250 - i * 7, (i * 37) & 255) for i in range(32)]
    index = [[(x + y * 3) % 32 for x in range(W)] for y in range(H)]
    if kind == 'os2sp40': index[1][2] = 40
    data = b''.join(pad(bytes(index[y])) for y in range(H))
    core = struct.pack('<IHHHH', 12, W, H, 1, 8)
    off = 14 + 12 + 96
    out = fh(off + len(data), off) + core + b''.join(bytes(e) for e in table) + data
    if kind == 'os2sp':
        rows = reversed(range(H))
        rgb = b''.join(bytes((table[i][2], table[i][1], table[i][0])) for y in rows for i in index[y])
        open(path + '.rgb', 'wb').write(rgb)
else:
    rle4 = kind.startswith('rle4')
    def run(n, a, b): return bytes((n, a << 4 | b if rle4 else a))
    def absolute(values):
        if rle4:
            v = values + [0] * (len(values) & 1)
            body = bytes(v[i] << 4 | v[i + 1] for i in range(0, len(v), 2))
        else:
            body = bytes(values)
        return bytes((0, len(values))) + body + b'\0' * (len(body) & 1)
    data = run(3, 5, 6) + (bytes((0, 2, W, 0)) if kind.endswith('wide') else bytes((0, 2, 2, 1)))
    data += run(2, 7, 7) + bytes((0, 0))
    for y in range(2, H - 1):
        data += absolute([(x + y) % 15 + 1 for x in range(W - 1)]) + bytes((0, 0))
    # ImageMagick reads two bytes past an early end of bitmap: padding, as writers often add.
    if not kind.endswith('cut'): data += bytes((0, 1, 0, 0))
    table = bytes((10, 20, 30, 0)) + b''.join(bytes((i * 16, 255 - i * 16, i * 5, 0)) for i in range(1, 16))
    off = 14 + 40 + len(table)
    out = fh(off + len(data), off) + ih(W, H, 4 if rle4 else 8, 2 if rle4 else 1, 16) + table + data
open(path, 'wb').write(out)
)PY";

// The name holds kind and width but not height, so two heights for one kind and width would share
// a file. For os2sp the script also leaves the expected pixels beside it, under the returned path
// with .rgb added.
std::string MakeSkipFixture(const qmtest::TempDir& dir, const std::string& kind, int width, int height) {
  std::string path = dir.file(kind + std::to_string(width) + ".bmp");
  qmtest::PythonLines(kSkipFixtures, kind + " " + std::to_string(width) + " " + std::to_string(height) + " " + path);
  return path;
}

// The picture as RGB bytes, top row first.
std::string ImageRGB(const LImageBuffer& image) {
  std::string rgba = ImageRGBA(image), rgb;
  // Copies three bytes of each four and drops alpha. The test is written i + 3 < size because size
  // - 3 would wrap round to a huge number for an empty string.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.append(rgba, i, 3);
  return rgb;
}

TEST(BMPLoad, ShapesOtherReadersAcceptMatchTheirDecode) {
  qmtest::TempDir dir;
  for (int width : {8, 64}) {
    const int height = width / 2;
    // The offs kind has its full table end at 1078 and its pixels start at 1178. Such a gap is
    // accepted behind a colour table, while the gap24 kind above, without a table, is refused for
    // a gap of 2 bytes.
    for (const char* kind : {"offs", "os2sp", "rle8skip", "rle4skip"}) {
      const std::string path = MakeSkipFixture(dir, kind, width, height);
      LImageBuffer image;
      ASSERT_EQ(LoadBMP(path, image), kLProcessCompleted) << kind << width;
      ASSERT_EQ(image.GetWidth(), width);
      // ImageMagick reads a full table past the small core-header file's end: the script's
      // own pixels there.
      if (std::string(kind) == "os2sp") {
        EXPECT_EQ(ImageRGB(image), qmtest::ReadFile(path + ".rgb")) << width;
      }
      // A core header has no colour count, so 8 bits imply 256 entries of 3 bytes, ending at 26 +
      // 768 = 794, while the script stores 32 and starts the pixels at 122. The 8 by 4 file ends
      // at 154, before a full table would; the 64 by 32 file is 2170 bytes long, so ImageMagick
      // can be compared there.
      if (std::string(kind) != "os2sp" || width == 64) {
        EXPECT_EQ(ImageRGBA(image), MagickRGBA(path)) << kind << width;
      }
    }
    // Pixels no run wrote take entry 0: the end of the first row's run, the early end of
    // line's last column and the last row left by the early end of bitmap.
    LImageBuffer image;
    ASSERT_EQ(LoadBMP(MakeSkipFixture(dir, "rle8skip", width, height), image), kLProcessCompleted);
    // Runs fill the picture from the bottom row up. The first writes columns 0 to 2 of the bottom
    // row, then the delta moves 2 right and 1 up, so column 4 there is skipped. The third row from
    // the bottom gets width - 1 pixels, which leaves its last column, and the data ends before the
    // top row. The script writes indices 1 to 15, never 0, so entry 0 at these places can come
    // from filling alone.
    for (auto [x, y] : {std::pair{4, height - 1}, {width - 1, height - 3}, {0, 0}, {width - 1, 0}}) {
      const uint8_t* p = image.GetPictureRow(y) + size_t(x) * 3;
      // Entry 0 is stored as 10, 20, 30, that is 0x0a, 0x14, 0x1e, and a three-byte pixel keeps
      // the table's order of blue, green, red.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 3), std::string("\x0a\x14\x1e")) << x << " " << y;
    }
  }
  // A pixel position inside the table or beyond the data, an index past a cut table, a delta
  // beyond the width and data cut before its end of bitmap still fail.
  for (const char* kind : {"offsintable", "offsbeyond", "os2sp40", "rle8skipwide", "rle4skipwide", "rle8skipcut",
                           "rle4skipcut"}) {
    LImageBuffer image;
    // At 8 by 4: offsintable points to 55, inside a table that runs from 54 to 1078; offsbeyond
    // points one byte past the end of the file; os2sp40 uses index 40 of 32 entries; the wide
    // kinds stand at column 3 and skip 8 more, to 11.
    EXPECT_EQ(LoadBMP(MakeSkipFixture(dir, kind, 8, 4), image), kLProcessFailed) << kind;
  }
}

// Refused shapes, each a header of its own over enough pixel bytes.
TEST(BMPLoad, UnsupportedShapesFail) {
  qmtest::TempDir dir;
  const char* script = R"PY(
import struct, sys
kind, path = sys.stdin.read().split()
sizes = {'os2v2short': 16, 'os2v2': 64}
size = sizes.get(kind, 40)
bpp = {'bpp2': 2, 'bpp64': 64}.get(kind, 24)
comp = {'jpeg': 4, 'png': 5, 'alphabitfields': 6}.get(kind, 0)
colours = 0
if kind == 'colours257': bpp, colours = 8, 257
if kind == 'topdownrle': bpp, comp = 8, 1
h = -4 if kind == 'topdownrle' else 4
if kind == 'os2v2short':
    info = struct.pack('<IIIHH', 16, 8, 4, 1, 24)
else:
    info = struct.pack('<IiiHHIIiiII', size, 8, h, 1, bpp, comp, 0, 0, 0, colours, 0)
    if kind == 'os2v2': info = struct.pack('<IiiHHIIiiII', size, 8, h, 1, 24, 4, 0, 0, 0, 0, 0)
    info += b'\0' * (size - len(info))
off = 14 + len(info)
data = b'\0' * 4096
open(path, 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + info + data)
)PY";
  // Compression values 4, 5 and 6 lie past the four the codec header names. Behind each header
  // come 4096 zero bytes, while 8 by 4 pixels need 256 even at 64 bits, so an uncompressed kind
  // cannot fail for want of pixel bytes.
  for (const char* kind : {"bpp2", "os2v2short", "os2v2", "jpeg", "png", "alphabitfields", "bpp64", "colours257",
                           "topdownrle"}) {
    const std::string path = dir.file(std::string(kind) + ".bmp");
    qmtest::PythonLines(script, std::string(kind) + " " + path);
    LImageBuffer image;
    EXPECT_EQ(LoadBMP(path, image), kLProcessFailed) << kind;
    // A refused file must leave the image as it came in, empty, so a caller can tell from IsValid
    // that there is nothing to draw.
    EXPECT_FALSE(image.IsValid()) << kind;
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
  // Guards the fixture itself: 37 full runs, one of 65 and an end of line make 78 bytes a row,
  // 741,064 bytes with headers and table. If the file grew, the refusal below would no longer show
  // that little data must not claim much memory.
  ASSERT_LT(qmtest::ReadFile(bomb).size(), 750000u);
  LImageBuffer image;
  // The run-length data is well formed and complete, so it is the size of the decoded picture that
  // has to cause the failure.
  EXPECT_EQ(LoadBMP(bomb, image), kLProcessFailed);
  EXPECT_FALSE(image.IsValid());

  // Two bytes of early end of bitmap cover any number of rows: under the bound the picture
  // is entry 0, over it nothing is taken.
  const char* endOnly = R"PY(
import struct, sys
side, path = sys.stdin.read().split()
W = H = int(side)
table = bytes((40, 50, 60, 0, 0, 0, 0, 0))
info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 1, 2, 0, 0, 2, 0)
off = 14 + len(info) + len(table)
open(path, 'wb').write(b'BM' + struct.pack('<IHHI', off + 2, 0, 0, off) + info + table + bytes((0, 1)))
)PY";
  // Both files are 64 bytes long. A side of 4000 asks for 48 MB and must load, a side of 20000
  // asks for 1.2 GB and must not. The accepted one is a far greater expansion than the 365 times
  // refused above, so the limit cannot be a plain ratio to the file size.
  for (int side : {4000, 20000}) {
    const std::string path = dir.file("end" + std::to_string(side) + ".bmp");
    qmtest::PythonLines(endOnly, std::to_string(side) + " " + path);
    LImageBuffer picture;
    if (side == 20000) {
      EXPECT_EQ(LoadBMP(path, picture), kLProcessFailed);
      EXPECT_FALSE(picture.IsValid());
      continue;
    }
    ASSERT_EQ(LoadBMP(path, picture), kLProcessCompleted);
    // The last column of the first and last rows: the fill has to reach both ends of the picture
    // although no run wrote a pixel.
    for (int y : {0, side - 1}) {
      const uint8_t* p = picture.GetPictureRow(y) + size_t(side - 1) * 3;
      EXPECT_EQ(p[0], 40);
      EXPECT_EQ(p[1], 50);
      EXPECT_EQ(p[2], 60);
    }
  }
}

TEST(BMPLoad, MaskCodes) {
  LCODEC_DIB_MaskCode empty;
  // A fresh code has lowBit 0, and assigning an empty mask turns it into 33. Exists looks at the
  // mask alone and is false in both states.
  EXPECT_EQ(empty.lowBit, 0);
  EXPECT_FALSE(empty.Exists());
  empty = 0;
  EXPECT_EQ(empty.lowBit, 33);
  EXPECT_EQ(empty.highBit, 0);
  // Expected values are rounded to nearest: 16 of 31 is 131.6 and gives 132. With the full 32-bit
  // mask, 0x80000000 times 255 does not fit in 32 bits, so that case needs the 64-bit arithmetic;
  // it comes to just over 127.5 and gives 128.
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
    // The mask has to be assigned after construction: the class has no constructor from a number,
    // and the assignment is what prepares the fields Read uses.
    code = c.mask;
    EXPECT_EQ(code.Read(c.value), c.expected) << std::hex << c.mask << " " << c.value;
  }
}

// With bottomUp set the rows lie in memory in the opposite order, so a writer that walks memory
// instead of picture rows would turn the image upside down.
LImageBuffer Pattern(int32_t pf, int w, int h, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  qmtest::FillPattern(image, 7);
  return image;
}

// One template for file and memory output. The job copies the settings but keeps references to the
// image and the stream, so both must outlive it; here it ends with the call. The process is the
// caller's, which lets a test ask for a stop.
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
      // The inner block destroys the output stream before the file is read back.
      LOutputStreamFile file(path.c_str());
      LProcessInterfaceVoid process;
      ASSERT_EQ(SaveBMP(image, LCODEC_BMP_EncodeSettings(c.choice, {}), file, process), kLProcessCompleted);
    }
    std::string bytes = qmtest::ReadFile(path);
    // Rows are rounded up to a multiple of 4: 13 pixels take 39 bytes padded to 40 at 24 bits, and
    // exactly 52 at 32 bits.
    const int rowBytes = (13 * (c.choice ? 4 : 3) + 3) / 4 * 4;
    // Each char passes through uint8_t first. Where char is signed, the low byte of 3780, 0xC4,
    // would otherwise widen to 0xFFFFFFC4 and spoil the bits above it.
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                                       uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24; };
    // Positions count from the start of the file, so fields of the information header lie 14
    // further on: its image size at 20 is found at 34, the two resolutions at 38 and 42. Pixels
    // start at 14 + 40 = 54.
    EXPECT_EQ(u32(2), bytes.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(34), uint32_t(rowBytes * 5));
    EXPECT_EQ(u32(38), 2835u);
    EXPECT_EQ(u32(42), 3780u);
    EXPECT_EQ(MagickRGBA(path).size(), size_t(13 * 5 * 4));
    EXPECT_EQ(Opaque(MagickRGBA(path)), Opaque(ImageRGBA(image))) << c.pf << " " << c.bottomUp;
    LImageBuffer back;
    ASSERT_EQ(LoadBMP(path, back), kLProcessCompleted);
    // Alpha is checked here, through our own loader, because the comparison with ImageMagick
    // covers colour alone. A 24-bit file has no alpha to return, so it is compared as opaque.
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
  // Two pixels of 3 bytes make 6, padded to 8.
  ASSERT_EQ(bytes.GetSize(), 54u + 8);
  const unsigned char* pixels = bytes.GetData() + 54;
  // Over white, (0 * 128 + 255 * 127) / 256 is 126 and (255 * 128 + 255 * 127) / 256 is 254, both
  // cut to whole numbers. A blend that divides by 255 would give 127 and 255 and fail.
  EXPECT_EQ(pixels[0], 126);
  EXPECT_EQ(pixels[1], 126);
  EXPECT_EQ(pixels[2], 254);
  // Sent through the same sum, 10 would come out as 9, so opaque pixels have to bypass the blend.
  EXPECT_EQ(pixels[3], 10) << "an opaque pixel is copied";
  EXPECT_EQ(bytes.GetData()[38], 0) << "a converted image is written without resolution";

  LImageBuffer bgr = Pattern(LPF_B8G8R8, 3, 2);
  // The array still holds the 62 bytes of the first file, and the check below relies on the new
  // stream writing from its start. The new file takes 78 bytes, so the storage may move and the
  // pointer pixels must not be used any more.
  LOutputStreamByteArray wide(bytes);
  ASSERT_EQ(SaveBMP(bgr, LCODEC_BMP_EncodeSettings(1, {}), wide, process), kLProcessCompleted);
  EXPECT_EQ(bytes.GetData()[54 + 3], 255) << "32 bits from BGR are opaque";

  LOutputStreamByteArray refused(bytes);
  // Choices other than 0 and 1 have no output format, so the save is refused.
  EXPECT_EQ(SaveBMP(bgr, LCODEC_BMP_EncodeSettings(2, {}), refused, process), kLProcessFailed);
  qmtest::StopAtOnce stop;
  LOutputStreamByteArray stopped(bytes);
  EXPECT_EQ(SaveBMP(bgr, LCODEC_BMP_EncodeSettings(), stopped, stop), kLProcessStopped);
}

TEST(BMPLoad, StopRequestsAndProgress) {
  qmtest::TempDir dir;
  std::string path = dir.file("big.bmp");
  // The 300 rows are three times the hundred progress steps, so a report for each row would break
  // the upper limit below.
  ASSERT_TRUE(qmtest::Magick({"-size", "16x300", "gradient:", "-type", "truecolor", "BMP3:" + path}));
  std::string bytes = qmtest::ReadFile(path);
  LImageBuffer image;
  LInputStreamBuffer stream(bytes.data(), bytes.size());
  LProcessBMPLoad<LInputStreamBuffer> job(stream, image);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, job), kLProcessCompleted);
  // The order shows the nesting: the file layer announces itself, then hands over to the layer
  // that reads the information header and the pixels.
  EXPECT_EQ(process.status[0], "Decoding BMP image");
  EXPECT_EQ(process.status[1], "Decoding DIB image");
  ASSERT_GE(process.progress.size(), 90u);
  EXPECT_LE(process.progress.size(), 102u) << "a report each hundredth";
  // The first stream has been read by the load above, so the second job gets a new one that starts
  // at the signature.
  LInputStreamBuffer again(bytes.data(), bytes.size());
  LProcessBMPLoad<LInputStreamBuffer> stopped(again, image);
  qmtest::StopAtOnce stop;
  EXPECT_EQ(Process(stop, stopped), kLProcessStopped);
}

}  // namespace

/*
 * Checks the TGA loader and saver against two independent programs, ImageMagick and Pillow, and
 * against files spelled out byte by byte. Load tests make a file in a temporary folder, read it
 * through LoadTGA and compare the pixels as RGBA strings. Save tests build an image with FromRGBA,
 * write it with SaveTGA, then check the raw bytes and let the other programs read the file back.
 * The embedded Python script supplies TGA forms that the tools do not write, with the expected
 * picture beside them where colours were altered.
 */
#include "llib/graphics/tga_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/output_stream.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

using qmtest::ImageRGBA;
using qmtest::MagickRGBA;

// Passes the load template itself, not one instance of it, so the helper can fill in the stream
// types. Tests that do not look at the file's depth leave bitsPerPixel null.
LProcessResult LoadTGA(const std::string& path, LImageBuffer& image, int32_t* bitsPerPixel = nullptr) {
  return qmtest::LoadBothStreams<LProcessTGALoad>(path, image, bitsPerPixel);
}

// Pillow's reading of a file, as RGBA bytes.
std::string PillowRGBA(const std::string& path) {
  // The path goes in on standard input and the pixels come back as one line of hex digits, so no
  // pixel value can be mistaken for a line break.
  std::vector<std::string> lines = qmtest::PythonLines(
      "import sys\nfrom PIL import Image\nprint(Image.open(sys.stdin.read().strip()).convert('RGBA').tobytes().hex())\n",
      path);
  std::string bytes;
  // With no output there is no lines[0] to read; the empty string then differs from any real
  // picture and the caller's comparison fails.
  if (lines.empty()) return bytes;
  // Two digits make one byte, so "ff" becomes 255; an odd digit at the end is ignored.
  for (size_t i = 0; i + 1 < lines[0].size(); i += 2) bytes += char(std::stoi(lines[0].substr(i, 2), nullptr, 16));
  return bytes;
}

// Writes the variant named on its input, from the picture source.png, to the path that
// follows: made by Pillow, or by hand where no tool writes the form.
const char* kFixtures = R"PY(
import struct, sys
from PIL import Image
kind, source, path = sys.stdin.read().split()
im = Image.open(source).convert('RGBA')
W, H = im.size
px = im.load()
def header(cmtype, itype, cmlen, cmbits, bits, desc, idlen=0, first=0):
    return struct.pack('<BBBHHBHHHHBB', idlen, cmtype, itype, first, cmlen, cmbits, 0, 0, W, H, bits, desc)
def rows(top=True, mirror=False):
    ys = range(H) if top else range(H - 1, -1, -1)
    xs = list(range(W - 1, -1, -1)) if mirror else list(range(W))
    return [[px[x, y] for x in xs] for y in ys]
def five(c): return struct.pack('<H', (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3))
out = None
if kind.startswith('pillow-'):
    mode, rle = kind.split('-')[1], kind.endswith('rle')
    im.convert(mode).save(path, compression='tga_rle' if rle else None)
elif kind in ('bgr-bottomup', 'bgr-topdown', 'bgr-righttoleft', 'bgr-topright'):
    top = kind in ('bgr-topdown', 'bgr-topright'); mirror = kind in ('bgr-righttoleft', 'bgr-topright')
    data = b''.join(bytes((c[2], c[1], c[0])) for r in rows(top, mirror) for c in r)
    out = header(0, 2, 0, 0, 24, (0x20 if top else 0) | (0x10 if mirror else 0), idlen=5) + b'hello' + data
elif kind in ('five15', 'five16'):
    data = b''.join(five(c) for r in rows() for c in r)
    out = header(0, 2, 0, 0, 15 if kind == 'five15' else 16, 0x20) + data
    wide = lambda v: (v >> 3) * 8 + (v >> 3) // 4
    Image.frombytes('RGBA', (W, H), b''.join(bytes((wide(c[0]), wide(c[1]), wide(c[2]), 255)) for r in rows() for c in r)).save(path + '.png')
elif kind == 'bgra-rle-across-rows':
    flat = [bytes((c[2], c[1], c[0], c[3])) for r in rows() for c in r]
    data = b''
    # one run over the end of the first row, then raw packets of 100 pixels
    data += bytes((0x80 | (W + 2 - 1),)) + flat[0]
    flat = [flat[0]] * (W + 2) + flat[W + 2:]
    i = W + 2
    while i < len(flat):
        n = min(100, len(flat) - i)
        data += bytes((n - 1,)) + b''.join(flat[i:i + n]); i += n
    out = header(0, 10, 0, 0, 32, 0x28) + data
    Image.frombytes('RGBA', (W, H), b''.join(bytes((p[2], p[1], p[0], p[3])) for p in flat)).save(path + '.png')
elif kind in ('mapped32', 'mapped300', 'mapped16'):
    colours = sorted(set(px[x, y] for y in range(H) for x in range(W)))[:200]
    index = {c: i for i, c in enumerate(colours)}
    pal = [colours[index.get(px[x, y], 0)] for y in range(H) for x in range(W)]
    if kind == 'mapped32':
        table = b''.join(bytes((c[2], c[1], c[0], c[3])) for c in colours)
        out = header(1, 1, len(colours), 32, 8, 0x28) + table
    elif kind == 'mapped16':
        table = b''.join(five(c) for c in colours)
        out = header(1, 1, len(colours), 16, 8, 0x20) + table
        wide = lambda v: (v >> 3) * 8 + (v >> 3) // 4
        pal = [(wide(c[0]), wide(c[1]), wide(c[2]), 255) for c in pal]
    else:
        # 10 entries skipped by the first-entry field, 90 beyond the 256 an index reaches
        table = b'\x01\x02\x03' * 10 + b''.join(bytes((c[2], c[1], c[0])) for c in colours) + b'\x05\x06\x07' * (346 - 10 - len(colours))
        out = header(1, 1, 346, 24, 8, 0x20, first=10) + table
    out += bytes(index.get(px[x, y], 0) for y in range(H) for x in range(W))
    Image.frombytes('RGBA', (W, H), b''.join(bytes(c) for c in pal)).save(path + '.png')
if out is not None: open(path, 'wb').write(out)
)PY";

// Reads one source picture stored in many TGA forms. Each case fixes the depth the loader reports,
// whether alpha survives, and who supplies the expected pixels.
TEST(TGALoad, ToolAndHandMadeFilesMatch) {
  ASSERT_TRUE(qmtest::RequirePythonModule("PIL", "python3-pil"));
  qmtest::TempDir dir;
  const std::string source = dir.file("source.png");
  // The sides are odd and unequal, and colour and alpha change across the picture, so swapped
  // sides, reversed rows or columns and lost alpha all show up in the comparison.
  ASSERT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", "(", "-size", "37x23",
                              "gradient:lime-black", "-rotate", "90", "-resize", "37x23!", ")", "-compose", "plus",
                              "-composite", "(", "-size", "37x23", "gradient:white-#0008", ")", "-compose",
                              "copy-opacity", "-composite", "-depth", "8", source}));
  // ImageMagick 6.9.11 reads and writes every TGA as if its top row came first: it is a
  // reference only for files that are stored so.
  enum Reference { kPillow, kPillowAndMagick, kSource, kFixture };
  struct Case {
    const char* name;
    int bitsPerPixel;
    bool alpha;  // kept, else the picture is opaque
    // kSource suits files that hold the colours of source.png unchanged but in another order.
    // kFixture suits those whose colours or runs the script changed: it writes the expected
    // picture next to the TGA, with ".png" added to the path.
    Reference reference;
  } cases[] = {
      {"magick-rle", 32, true, kPillow},
      {"magick-raw", 32, true, kPillow},
      {"magick-rgb-rle", 24, false, kPillow},
      {"magick-grey", 8, false, kPillow},
      {"magick-palette", 8, false, kPillow},
      {"pillow-RGB-rle", 24, false, kPillow},
      {"pillow-RGBA-rle", 32, true, kPillow},
      {"pillow-RGBA-raw", 32, true, kPillow},
      {"pillow-L-rle", 8, false, kPillow},
      {"pillow-LA-raw", 16, true, kPillow},
      {"pillow-LA-rle", 16, true, kPillow},
      {"pillow-P-rle", 8, false, kPillow},
      {"bgr-bottomup", 24, false, kSource},
      {"bgr-topdown", 24, false, kPillowAndMagick},
      {"bgr-righttoleft", 24, false, kSource},
      {"bgr-topright", 24, false, kSource},
      {"five15", 15, false, kFixture},
      {"five16", 16, false, kFixture},
      {"bgra-rle-across-rows", 32, true, kFixture},
      {"mapped32", 8, true, kFixture},
      {"mapped16", 8, false, kFixture},
      {"mapped300", 8, false, kFixture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name, path = dir.file(name + ".tga");
    if (name == "magick-rle") {
      ASSERT_TRUE(qmtest::Magick({source, "-compress", "RLE", path}));
    }
    if (name == "magick-raw") {
      ASSERT_TRUE(qmtest::Magick({source, "-compress", "None", path}));
    }
    if (name == "magick-rgb-rle") {
      ASSERT_TRUE(qmtest::Magick({source, "-alpha", "off", "-compress", "RLE", path}));
    }
    if (name == "magick-grey") {
      ASSERT_TRUE(qmtest::Magick({source, "-alpha", "off", "-type", "Grayscale", path}));
    }
    if (name == "magick-palette") {
      ASSERT_TRUE(qmtest::Magick({source, "-alpha", "off", "-type", "Palette", path}));
    }
    // The script splits its input at white space, so the paths must contain none. For
    // "pillow-LA-rle" the middle part is the Pillow mode. "bgra-rle-across-rows" starts with
    // packet byte 0xA6, a run of 39 pixels, which covers the 37 of the first row and two of the
    // next.
    if (name.rfind("magick", 0) != 0) qmtest::PythonLines(kFixtures, name + " " + source + " " + path);
    LImageBuffer image;
    int32_t bits = 0;
    ASSERT_EQ(LoadTGA(path, image, &bits), kLProcessCompleted);
    // This is the depth stored in the file, not that of the loaded image: "mapped32" reports 8 for
    // its indices although its colours load with alpha.
    EXPECT_EQ(bits, c.bitsPerPixel);
    // Grey and colour-mapped files are also expanded to one of these two formats.
    EXPECT_EQ(image.GetPixelFormat(), c.alpha ? LPF_B8G8R8A8 : LPF_B8G8R8);
    std::string reference;
    switch (c.reference) {
      case kPillow:
      case kPillowAndMagick: reference = PillowRGBA(path); break;
      case kSource: reference = MagickRGBA(source); break;
      case kFixture: reference = MagickRGBA(path + ".png"); break;
    }
    // source.png keeps its alpha even when the TGA made from it has none, so the reference must
    // drop it too.
    if (!c.alpha) reference = qmtest::Opaque(reference);
    EXPECT_TRUE(qmtest::SameBytes(ImageRGBA(image), reference));
    // The one case stored in plain top-down, left-to-right order gets a second opinion.
    if (c.reference == kPillowAndMagick) {
      EXPECT_TRUE(qmtest::SameBytes(ImageRGBA(image), qmtest::Opaque(MagickRGBA(path))));
    }
  }
}

TEST(TGALoad, FiveBitPixelsAndDamagedFiles) {
  qmtest::TempDir dir;
  // Builds an 18-byte header with no identification field, a first map entry of 0 and a zero
  // origin. Two-byte values go low byte first, so a width of 300 is stored as 2C 01.
  auto header = [](int cmtype, int type, int cmlen, int cmbits, int w, int h, int bits, int desc) {
    const uint8_t b[18] = {0, uint8_t(cmtype), uint8_t(type), 0, 0, uint8_t(cmlen), uint8_t(cmlen >> 8), uint8_t(cmbits),
                           0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), uint8_t(bits),
                           uint8_t(desc)};
    // The length is given because the header contains zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(b), 18);
  };
  {
    const std::string path = dir.file("five.tga");
    // Pixels are stored low byte first: FF 7F is 0x7FFF, all fifteen colour bits, hence white; 1F
    // 00 is 0x001F, the five blue bits. Five set bits must widen to 255, not 248, and the clear
    // top bit must not make a pixel transparent.
    ASSERT_TRUE(qmtest::WriteFile(path, header(0, 2, 0, 0, 2, 1, 16, 0x20) + std::string("\xFF\x7F\x1F\x00", 4)));
    LImageBuffer image;
    ASSERT_EQ(LoadTGA(path, image), kLProcessCompleted);
    EXPECT_EQ(qmtest::Hex(ImageRGBA(image)), "ffffffff0000ffff");
  }
  const std::string pixel24(3, '\x40');
  // Among these are a header one byte short, image type 16, sides of 0, a map with one of its two
  // entries absent, an index of 2 into a two-entry map, a run packet (0x81, two pixels) without
  // its pixel, and a picture of 65535 by 65535 backed by a single packet of 128 pixels.
  const std::string cases[] = {
      header(0, 2, 0, 0, 1, 1, 24, 0).substr(0, 17),
      header(0, 16, 0, 0, 1, 1, 24, 0) + pixel24,
      header(0, 2, 0, 0, 0, 1, 24, 0),
      header(0, 2, 0, 0, 1, 0, 24, 0),
      header(0, 2, 0, 0, 1, 1, 32, 4) + pixel24 + "\x01",
      header(0, 3, 0, 0, 1, 1, 24, 0) + pixel24,
      header(0, 0, 0, 0, 1, 1, 24, 0) + pixel24,
      header(0, 4, 0, 0, 1, 1, 24, 0) + pixel24,
      header(0, 7, 0, 0, 1, 1, 24, 0) + pixel24,
      header(0, 1, 0, 0, 1, 1, 8, 0) + "\x00",
      header(1, 1, 0, 24, 1, 1, 8, 0) + "\x00",
      header(0, 2, 4, 24, 1, 1, 24, 0) + pixel24,
      header(2, 2, 0, 0, 1, 1, 24, 0) + pixel24,
      header(1, 1, 2, 24, 1, 1, 8, 0) + pixel24,
      header(1, 1, 2, 24, 1, 1, 8, 0) + pixel24 + pixel24 + "\x02",
      header(0, 2, 0, 0, 2, 1, 24, 0) + pixel24,
      header(0, 10, 0, 0, 2, 1, 24, 0) + "\x81",
      header(0, 10, 0, 0, 2, 1, 24, 0) + "\x00" + pixel24,
      header(0, 10, 0, 0, 65535, 65535, 24, 0) + "\xFF" + pixel24,
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(qmtest::Hex(bytes));
    const std::string path = dir.file("bad.tga");
    ASSERT_TRUE(qmtest::WriteFile(path, bytes));
    // A new image for each case, so a valid one after the load could only come from that load.
    LImageBuffer image;
    EXPECT_EQ(LoadTGA(path, image), kLProcessFailed);
    // Failure must leave no image behind, also when the header is sound and the fault lies in the
    // pixel data.
    EXPECT_FALSE(image.IsValid());
  }
}

// Saves through a file stream and returns the bytes of the file. The stream is closed before
// reading, so that the whole output is there.
std::string SaveTGA(const LImageBuffer& image, const std::string& path) {
  LOutputStreamFile out;
  EXPECT_TRUE(out.Open(path.c_str(), 0));
  LProcessTGASave<LOutputStreamFile> save(image, out);
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, save), kLProcessCompleted);
  out.Close();
  return qmtest::ReadFile(path);
}

// Turns RGBA bytes into a 32-bit image; rgba must hold width * height * 4 bytes.
LImageBuffer FromRGBA(int width, int height, const std::string& rgba) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height));
  for (int y = 0; y < height; ++y) {
    uint8_t* p = image.GetPictureRow(y);
    for (int x = 0; x < width; ++x, p += 4) {
      // In a picture 6 wide, pixel x = 2 of row 1 starts at byte (6 + 2) * 4 = 32.
      const char* c = rgba.data() + (size_t(y) * width + x) * 4;
      // Red and blue change places: 10 20 30 FF is stored as 30 20 10 FF.
      p[0] = uint8_t(c[2]);
      p[1] = uint8_t(c[1]);
      p[2] = uint8_t(c[0]);
      p[3] = uint8_t(c[3]);
    }
  }
  return image;
}

// Pins down which form the saver picks for small pictures, byte for byte, and then has other
// programs decode the result.
TEST(TGASave, ChosenFormsAsBytesReadBackByImageMagickAndPillow) {
  ASSERT_TRUE(qmtest::RequirePythonModule("PIL", "python3-pil"));
  qmtest::TempDir dir;
  const std::string path = dir.file("out.tga");
  struct Case {
    const char* name;
    int width, height;
    std::string rgba;
    // Type 9 is colour-mapped (1) plus run-length (8). Descriptor 0x20 means top row first, and
    // 0x28 adds eight alpha bits.
    int imageType, depth, descriptor;
    const char* colourMap;  // hex of the first entry, length and entry size
    const char* data;       // hex after the header, or empty
    bool magick;            // ImageMagick 6.9.11 reads grey with alpha wrongly
  };
  const std::string one("\x10\x20\x30\xFF", 4), rgb("\x90\x00\x00\xFF\x00\x80\x00\xFF\x00\x00\x70\xFF", 12);
  std::string many;
  // Red runs from 0 to 255 with green 0, and the last pixel has red 0 and green 50. That makes 257
  // distinct colours, one more than a palette holds, so true colour has to be chosen; no two
  // neighbours match, so runs gain nothing.
  for (int i = 0; i < 257; ++i) many += {char(i % 256), char(i / 256 * 50), char(7), char(255)};
  const Case cases[] = {
      // A run of three pixels, then a raw packet of the last.
      {"one colour", 4, 1, one + one + one + one, 9, 8, 0x20, "0000010018", "302010" "82000000", true},
      // Entries in ascending 0xAARRGGBB: blue, green, red.
      {"three colours", 6, 2, rgb + rgb + rgb + rgb, 9, 8, 0x20, "0000030018",
       "700000" "008000" "000090" "05020100020100" "05020100020100", true},
      // Packets would take 5 bytes, the raw form 4.
      {"grey pair", 2, 1, std::string("\x40\x40\x40\xFF\x40\x40\x40\x80", 8), 3, 16, 0x28, "0000000000", "40ff4080",
       false},
      {"257 colours", 257, 1, many, 2, 24, 0x20, "0000000000", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = SaveTGA(FromRGBA(c.width, c.height, c.rgba), path);
    // The checks below index into the header, so a shorter file must end the test here.
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(uint8_t(bytes[2]), c.imageType);
    EXPECT_EQ(uint8_t(bytes[16]), c.depth);
    EXPECT_EQ(uint8_t(bytes[17]), c.descriptor);
    // Bytes 3 to 7 describe the colour map: 0000 0300 18 is first entry 0, three entries, 24 bits
    // each.
    EXPECT_EQ(qmtest::Hex(bytes.substr(3, 5)), c.colourMap);
    if (c.data[0]) {
      // Compares everything after the header, so extra bytes at the end of the file would fail as
      // well.
      EXPECT_EQ(qmtest::Hex(bytes.substr(18)), c.data);
    }
    if (c.magick) {
      EXPECT_TRUE(qmtest::SameBytes(MagickRGBA(path), c.rgba));
    }
    EXPECT_TRUE(qmtest::SameBytes(PillowRGBA(path), c.rgba));
  }
}

// Each row of this gradient has one colour, which gives long runs and at most 40 colours. The file
// must decode to the same pixels in ImageMagick and in the project's own loader.
TEST(TGASave, GradientsRoundTripThroughImageMagick) {
  qmtest::TempDir dir;
  const std::string source = dir.file("source.png");
  ASSERT_TRUE(qmtest::Magick({"-size", "64x40", "gradient:red-blue", source}));
  const std::string picture = MagickRGBA(source);
  const std::string path = dir.file("out.tga");
  SaveTGA(FromRGBA(64, 40, picture), path);
  EXPECT_TRUE(qmtest::SameBytes(MagickRGBA(path), picture));
  LImageBuffer back;
  ASSERT_EQ(LoadTGA(path, back), kLProcessCompleted);
  EXPECT_TRUE(qmtest::SameBytes(qmtest::Opaque(ImageRGBA(back)), picture));
}

}  // namespace

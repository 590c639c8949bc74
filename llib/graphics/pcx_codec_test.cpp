/*
 * Checks the PCX codec against other tools and against files built byte by byte. Loading is
 * compared with Pillow, netpbm and ImageMagick, and damaged files must be refused. Saving is
 * checked first as exact bytes, then by having other tools and the loader read the result. Each
 * load goes through a memory stream and a file stream, which have to agree.
 */
#include "llib/graphics/pcx_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

using qmtest::ImageRGBA;
using qmtest::MagickRGBA;

// Writes the hand-made file named on its input to the path that follows.
const char* kFixtures = R"PY(
import struct, sys
kind, path = sys.stdin.read().split()
def header(w, h, bpp=8, planes=3, bpl=None, version=5, encoding=1, xmin=0, ymin=0):
    if bpl is None: bpl = (w + 7) // 8 if bpp == 1 else w
    b = struct.pack('<BBBBHHHHHH', 10, version, encoding, bpp, xmin, ymin, xmin + w - 1, ymin + h - 1, 150, 300)
    b += bytes(range(48)) + b'\0' + bytes((planes,)) + struct.pack('<HH', bpl, 1)
    return b + b'\0' * (128 - len(b))
def rle(values):
    out = b''
    for v in values: out += bytes((v,)) if v < 0xC0 else bytes((0xC1, v))
    return out
out = b''
if kind.startswith('rgb'):
    version = int(kind[3:]) if len(kind) > 3 else 5
    W, H = 6, 3
    data = b''
    for y in range(H):
        for p in range(3): data += rle([(x * 40 + y * 20 + p * 70) & 255 for x in range(W)])
    out = header(W, H, version=version, xmin=3, ymin=7) + data
elif kind == 'raw8':
    W, H = 5, 2
    out = header(W, H, planes=1, bpl=6, encoding=0) + bytes(range(12)) + b'\x0c' + bytes(i * 3 % 256 for i in range(768))
elif kind == 'shortpalette':
    out = header(2, 1, planes=1, encoding=0) + bytes((0, 1)) + b'\x0c' + bytes((10, 20, 30, 40))
elif kind == 'nomarker':
    out = header(2, 1, planes=1, encoding=0) + bytes((0, 1)) + b'\x0b' + bytes(768)
elif kind == 'bit10':
    out = header(10, 2, bpp=1, planes=1, bpl=2, encoding=0) + bytes((0xA5, 0x7F, 0x0F, 0xC0))
elif kind == 'bit3planes':
    out = header(8, 1, bpp=1, planes=3) + bytes(3)
elif kind == 'bpp2':
    out = header(4, 1, bpp=2, planes=1) + bytes(1)
elif kind in ('version1', 'version6'):
    out = header(2, 1, version=int(kind[-1])) + bytes(6)
elif kind == 'inverted':
    out = bytearray(header(2, 2) + bytes(12)); out[8:10] = b'\0\0'; out[4:6] = b'\1\0'; out = bytes(out)
elif kind == 'shortline':
    out = header(4, 1, bpl=3) + bytes(9)
elif kind == 'pendingrun':
    out = header(2, 1) + bytes((0xC8, 5))
elif kind == 'runvalue':
    out = header(2, 1) + bytes((0xC6,))
elif kind == 'toolarge':
    out = header(65535, 65535) + bytes((0xFF, 0)) * 4
open(path, 'wb').write(out)
)PY";

// The kind selects the script's branch and also names the file, so tests can refer to it again as
// kind.pcx. The script splits its input at white space, so the path must not contain any.
std::string MakeFixture(const qmtest::TempDir& dir, const std::string& kind) {
  std::string path = dir.file(kind + ".pcx");
  qmtest::PythonLines(kFixtures, kind + " " + path);
  return path;
}

// Loads through both stream kinds, which must agree; the memory form's result.
LProcessResult LoadPCX(const std::string& path, LImageBuffer& image, LProcessInterface* process = nullptr,
                       int32_t* bitsPerPixel = nullptr) {
  // Both loads share the process, so a recording one holds the messages of the memory load first.
  // Disagreements are reported with EXPECT, because ASSERT cannot be used in a function that
  // returns a value.
  const std::string bytes = qmtest::ReadFile(path);
  LProcessInterfaceVoid quiet;
  if (!process) process = &quiet;
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  LProcessPCXLoad<LInputStreamBuffer> fromMemory(memory, image);
  const LProcessResult result = Process(*process, fromMemory);
  LImageBuffer again;
  LInputStreamFile file(path.c_str(), 0);
  LProcessPCXLoad<LInputStreamFile> fromFile(file, again);
  EXPECT_EQ(Process(*process, fromFile), result) << path;
  // After a failure or a stop the pictures are not compared, as their contents are then
  // unspecified.
  if (result == kLProcessCompleted) {
    EXPECT_EQ(ImageRGBA(again), ImageRGBA(image)) << path;
    EXPECT_EQ(fromFile.bitsPerPixel, fromMemory.bitsPerPixel);
  }
  if (bitsPerPixel) *bitsPerPixel = fromMemory.bitsPerPixel;
  return result;
}

// The width of 37 is neither even nor a multiple of 8, so padded lines occur: 37 one-bit pixels
// need 5 bytes, with 3 bits unused.
TEST(PCXLoad, NetpbmAndPillowFilesReadWithTheSamePixels) {
  qmtest::TempDir dir;
  const std::string source = dir.file("source.ppm");
  ASSERT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", source}));
  const std::string pbm = dir.file("source.pbm"), few = dir.file("few.ppm");
  ASSERT_TRUE(qmtest::Magick({source, "-threshold", "50%", pbm}));
  // At most 200 colours, so that the picture fits the 256-entry palette of the 8-bit form.
  ASSERT_TRUE(qmtest::Magick({source, "-colors", "200", few}));
  const std::string pillow = R"PY(
import sys
from PIL import Image
source, out = sys.stdin.read().split()
im = Image.open(source).convert('RGB')
im.save(out + '-rgb.pcx'); im.convert('P').save(out + '-p.pcx'); im.convert('L').save(out + '-l.pcx')
im.convert('1').save(out + '-1.pcx')
)PY";
  const qmtest::ToolResult made = qmtest::RunTool({"/usr/bin/python3", "-c", pillow}, source + " " + dir.file("pil"));
  ASSERT_EQ(made.exitCode, 0) << made.err;
  struct Case {
    std::string path;
    int bits;
  } cases[] = {{dir.file("pil-rgb.pcx"), 24}, {dir.file("pil-p.pcx"), 8}, {dir.file("pil-l.pcx"), 8},
               {dir.file("pil-1.pcx"), 1},    {dir.file("nb-1.pcx"), 1},   {dir.file("nb-8.pcx"), 8},
               {dir.file("nb-24.pcx"), 24}};
  // The converter's output is taken from standard output. ASSERT leaves only this lambda; the
  // failure is recorded and the test goes on.
  auto netpbm = [](const std::vector<std::string>& argv, const std::string& out) {
    const qmtest::ToolResult r = qmtest::RunTool(argv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    qmtest::WriteFile(out, r.out);
  };
  netpbm({"ppmtopcx", pbm}, dir.file("nb-1.pcx"));
  netpbm({"ppmtopcx", "-8bit", few}, dir.file("nb-8.pcx"));
  netpbm({"ppmtopcx", "-24bit", source}, dir.file("nb-24.pcx"));
  for (const Case& c : cases) {
    LImageBuffer image;
    int32_t bits = 0;
    qmtest::RecordingProcess process;
    ASSERT_EQ(LoadPCX(c.path, image, &process, &bits), kLProcessCompleted) << c.path;
    EXPECT_EQ(process.status[0], "Decoding PCX image");
    EXPECT_EQ(bits, c.bits) << c.path;
    EXPECT_EQ(image.GetWidth(), 37);
    // Decoding the same file with netpbm gives a reference that does not depend on the loader.
    const qmtest::ToolResult ppm = qmtest::RunTool({"pcxtoppm", c.path});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.err;
    qmtest::WriteFile(dir.file("back.ppm"), ppm.out);
    EXPECT_TRUE(ImageRGBA(image) == MagickRGBA(dir.file("back.ppm"))) << c.path;
    // ImageMagick 6 reads netpbm's 1-bit files inverted.
    if (c.bits != 1) {
      EXPECT_TRUE(ImageRGBA(image) == MagickRGBA(c.path)) << c.path;
    }
  }
}

// Covers what the converters above may not produce: minima other than 0, older versions, an
// overlong line, unused bits and an incomplete palette.
TEST(PCXLoad, HandMadeFiles) {
  qmtest::TempDir dir;
  // Offset minima, runs and every accepted version.
  for (const char* kind : {"rgb", "rgb0", "rgb2", "rgb3", "rgb4"}) {
    const std::string path = MakeFixture(dir, kind);
    LImageBuffer image;
    ASSERT_EQ(LoadPCX(path, image), kLProcessCompleted) << kind;
    EXPECT_EQ(image.GetWidth(), 6);
    EXPECT_EQ(image.GetHeight(), 3);
    // The variants differ only in the version byte, so all are compared with the plain file.
    EXPECT_EQ(ImageRGBA(image), MagickRGBA(MakeFixture(dir, "rgb"))) << kind;
    // 150 / 0.0254 is 5905.5 and is truncated; 300 dots per inch give 11811.
    EXPECT_EQ(image.GetFormat().xResolution, 5905) << "150 dpi";
    EXPECT_EQ(image.GetFormat().yResolution, 11811);
  }
  LImageBuffer image;
  // Five pixels stored in lines of six values, uncoded, with a full palette after the marker.
  ASSERT_EQ(LoadPCX(MakeFixture(dir, "raw8"), image), kLProcessCompleted);
  EXPECT_EQ(ImageRGBA(image), MagickRGBA(dir.file("raw8.pcx"))) << "the sixth value of a line is skipped";

  // Two bytes a line; the last six bits are not pixels.
  ASSERT_EQ(LoadPCX(MakeFixture(dir, "bit10"), image), kLProcessCompleted);
  // 0xA5 gives the first eight pixels and the top two bits of 0x7F the last two; the second row
  // comes from 0x0F and 0xC0 in the same way.
  const char* rows[2] = {"1010010101", "0000111111"};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(image.GetPictureRow(y)[x * 3], rows[y][x] == '1' ? 255 : 0) << x << "," << y;

  // A palette cut short by the end of the file: the missing bytes are 0.
  ASSERT_EQ(LoadPCX(MakeFixture(dir, "shortpalette"), image), kLProcessCompleted);
  // Only four palette bytes exist: entry 0 is 10, 20, 30 and entry 1 is 40 followed by two zeros.
  // The explicit length keeps the zero bytes in the string.
  EXPECT_EQ(ImageRGBA(image), std::string("\x0A\x14\x1E\xFF\x28\x00\x00\xFF", 8));
}

// Each kind breaks one rule: for example, inverted has a minimum above its maximum, shortline has
// 3 bytes for 4 pixels, runvalue ends after a count, and toolarge claims 65535 x 65535 pixels with
// 8 bytes of data.
TEST(PCXLoad, DamagedFilesFail) {
  qmtest::TempDir dir;
  for (const char* kind : {"version1", "version6", "bpp2", "bit3planes", "inverted", "shortline", "pendingrun",
                           "runvalue", "nomarker", "toolarge"}) {
    LImageBuffer image;
    EXPECT_EQ(LoadPCX(MakeFixture(dir, kind), image), kLProcessFailed) << kind;
  }
  const std::string good = qmtest::ReadFile(MakeFixture(dir, "rgb"));
  // A three-plane file ends with picture data, so every shorter prefix must fail. A palette file
  // would not serve here, because its palette may be cut short.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const std::string path = dir.file("cut.pcx");
    qmtest::WriteFile(path, good.substr(0, cut));
    LImageBuffer image;
    EXPECT_EQ(LoadPCX(path, image), kLProcessFailed) << cut << " bytes";
  }
  LImageBuffer image;
  qmtest::StopAtOnce stop;
  // Uses the complete file written above: the header and size checks run before the first stop
  // query, so a damaged file would fail instead of stopping.
  EXPECT_EQ(LoadPCX(dir.file("rgb.pcx"), image, &stop), kLProcessStopped);
}

// Saves to memory and returns the whole file as a string, so that tests can compare parts of it by
// offset.
std::string SavePCX(const LImageBuffer& image) {
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray stream(bytes);
  qmtest::RecordingProcess process;
  LProcessPCXSave<LOutputStreamByteArray> job(image, stream);
  EXPECT_EQ(Process(process, job), kLProcessCompleted);
  EXPECT_EQ(process.status[0], "Encoding PCX image");
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

// A single row of one colour, so each plane is one run apart from its splits and padding.
LImageBuffer Flat(int width, uint8_t red, uint8_t green, uint8_t blue) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8, width, 1));
  for (int x = 0; x < width; ++x) {
    uint8_t* p = image.GetPictureRow(0) + x * 3;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
  }
  return image;
}

TEST(PCXSave, RunsLinesAndHeader) {
  // 100 is 63 + 37, hence the count bytes 0xFF and 0xE5. The planes follow as red 7, green 200 and
  // blue 100, and an even width needs no pad.
  const std::string hundred = SavePCX(Flat(100, 7, 200, 100));
  ASSERT_GE(hundred.size(), 128u);
  EXPECT_EQ(hundred.substr(128), std::string("\xFF\x07\xE5\x07"
                                             "\xFF\xC8\xE5\xC8"
                                             "\xFF\x64\xE5\x64"));
  // Covers the single values: 200 needs a pair, 100 stands alone, and the blue 0 stays separate
  // from its pad instead of forming a run of two.
  const std::string one = SavePCX(Flat(1, 200, 100, 0));
  EXPECT_EQ(one.substr(128), std::string("\xC1\xC8\x00\x64\x00\x00\x00", 7)) << "a pad value ends each line";

  LImageBuffer five = Flat(5, 1, 2, 3);
  // In dots per inch these come to 72.009 and 96.012, stored as 72 and 96.
  five.SetResolution(2835, 3780);
  const std::string bytes = SavePCX(five);
  // Going through uint8_t matters because char may be signed, and a byte from 0x80 up would
  // otherwise spread its sign into the result.
  auto u16 = [&](size_t at) { return int(uint8_t(bytes[at])) | int(uint8_t(bytes[at + 1])) << 8; };
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x0A\x05\x01\x08"));
  // The header stores the last pixel's position, so a width of 5 gives 4 and a height of 1 gives
  // 0.
  EXPECT_EQ(u16(8), 4);
  EXPECT_EQ(u16(10), 0);
  EXPECT_EQ(u16(12), 72);
  EXPECT_EQ(u16(14), 96);
  EXPECT_EQ(uint8_t(bytes[65]), 3);
  // Line length is rounded up to even, in step with the pad value in the data checked below.
  EXPECT_EQ(u16(66), 6);
  EXPECT_EQ(u16(68), 1);
  EXPECT_EQ(bytes.substr(128), std::string("\xC5\x01\x00\xC5\x02\x00\xC5\x03\x00", 9));
}

TEST(PCXSave, OtherToolsReadOurFilesWithTheSamePixels) {
  qmtest::TempDir dir;
  for (const bool bottomUp : {false, true}) {
    // B8G8R8 is saved directly, while B8G8R8A8 takes the path through a converted copy. Both are
    // tried in either row order, which must not show in the file.
    for (const int32_t pf : {LPF_B8G8R8, LPF_B8G8R8A8}) {
      LImageBuffer image(LImageFormat(pf, 37, 11, bottomUp));
      qmtest::FillPattern(image, 9);
      // Long runs as well as single values.
      for (int y = 3; y < 6; ++y) memset(image.GetPictureRow(y), 0xE0, size_t(37) * (pf == LPF_B8G8R8 ? 3 : 4));
      const std::string path = dir.file("out.pcx");
      qmtest::WriteFile(path, SavePCX(image));
      // The file has three colour planes and no alpha, so the source's alpha must not take part in
      // the comparison.
      const std::string expected = qmtest::Opaque(ImageRGBA(image));
      EXPECT_EQ(MagickRGBA(path), expected) << pf << " " << bottomUp;
      const qmtest::ToolResult ppm = qmtest::RunTool({"pcxtoppm", path});
      ASSERT_EQ(ppm.exitCode, 0) << ppm.err;
      const std::string ppmPath = dir.file("back.ppm");
      qmtest::WriteFile(ppmPath, ppm.out);
      EXPECT_EQ(MagickRGBA(ppmPath), expected);
      // Finally the loader has to return the same pixels, through both kinds of stream.
      LImageBuffer back;
      ASSERT_EQ(LoadPCX(path, back), kLProcessCompleted);
      EXPECT_EQ(ImageRGBA(back), expected);
    }
  }
}

}  // namespace

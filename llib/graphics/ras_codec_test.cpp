/*
 * Checks the raster codec from both ends, with pictures compared as RGBA bytes. For loading,
 * netpbm or an embedded Python script writes a file into a temporary directory, and the decoded
 * image is held against what rasttopnm and FFmpeg make of the same file. One run-length file is
 * also checked against bytes worked out by hand, and damaged files must fail and leave no valid
 * image. For saving, a small picture is written, its header and size are checked byte for byte,
 * and three outside tools read it back.
 */
#include "llib/graphics/ras_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/output_stream.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

using qmtest::AnymapRGBA;
using qmtest::ImageRGBA;

// Hands the result back without judging it, so that the tests of good files and of damaged ones
// can both use it.
LProcessResult LoadRAS(const std::string& path, LImageBuffer& image) {
  int32_t bits = 0;
  LProcessResult result = qmtest::LoadBothStreams<LProcessRASLoad>(path, image, &bits);
  if (result == kLProcessCompleted) {
    // The reported depth is 24 even for 32-bit files, whose image comes out as LPF_B8G8R8A8; it
    // does not tell the two forms apart.
    EXPECT_EQ(bits, 24);
  }
  return result;
}

// FFmpeg's reading of a file, as RGBA bytes.
std::string FFmpegRGBA(const std::string& path) {
  // Raw video on standard output has no header, so the bytes can be compared directly with those
  // of an image.
  qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// The shell reports the status of a pipeline's last command only; trouble in an earlier stage has
// to show in the picture comparison.
std::string Shell(const std::string& command) {
  qmtest::ToolResult r = qmtest::RunTool({"/bin/sh", "-c", command});
  EXPECT_EQ(r.exitCode, 0) << command << ": " << r.err;
  return r.out;
}

// Raster files netpbm cannot make: from the picture source.ppm, the variant named on the
// input, written to the path that follows.
const char* kFixtures = R"PY(
import struct, sys
kind, source, path = sys.stdin.read().split()
data = open(source, 'rb').read() if kind != 'long-run' else b'P6\n1 1\n255\n\0\0\0'
parts = data.split(b'\n', 3)
W, H = map(int, parts[1].split()); rgb = parts[3]
def header(depth, type, cmtype=0, cmlen=0, w=W, h=H):
    return struct.pack('>8I', 0x59A66A95, w, h, depth, 0, type, cmtype, cmlen)
def pad(row): return row + b'\0' * (len(row) & 1)
px = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
rows = [px[y * W:(y + 1) * W] for y in range(H)]
if kind == 'grey8':
    out = header(8, 1) + b''.join(pad(bytes(p[1] for p in r)) for r in rows)
elif kind == 'bgr32':
    out = header(32, 1) + b''.join(b''.join(b'\x00' + p[::-1] for p in r) for r in rows)
elif kind == 'rgb32':
    out = header(32, 3) + b''.join(b''.join(b'\x00' + p for p in r) for r in rows)
elif kind == 'rgb24':
    out = header(24, 3) + b''.join(pad(b''.join(r)) for r in rows)
elif kind == 'long-run':
    # 256 bytes of 0x55 fill the first 200-pixel row and 56 of the second, then 0x80 0x00
    encoded = b'\x80\xff\x55' + b'\x80\x00' + bytes(i % 128 for i in range(143))
    out = struct.pack('>8I', 0x59A66A95, 200, 2, 8, len(encoded), 2, 0, 0) + encoded
open(path, 'wb').write(out)
)PY";

TEST(RASLoad, NetpbmFFmpegAndHandMadeFilesMatch) {
  qmtest::TempDir dir;
  const std::string many = dir.file("many.ppm"), few = dir.file("few.ppm");
  // The odd width makes rows need their pad byte at each depth but 32: 37 bits take 5 bytes, 37
  // grey pixels take 37 and 37 colour pixels take 111, all odd.
  ASSERT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", "(", "-size", "37x23",
                              "gradient:lime-black", "-rotate", "90", "-resize", "37x23!", ")", "-compose", "plus",
                              "-composite", "-depth", "8", many}));
  // Forty colours fit a map of 256 entries, so pnmtorast writes this picture with a colour map,
  // while the many-coloured one becomes 24-bit.
  ASSERT_TRUE(qmtest::Magick({many, "-colors", "40", "-depth", "8", few}));
  struct Case {
    const char* name;
    const char* command;  // $M many colours, $C few, $F the file
    bool ffmpeg;          // FFmpeg reads the form
  } cases[] = {
      {"mono", "ppmtopgm $M | pgmtopbm | pnmtorast -standard > $F", true},
      {"mono-rle", "ppmtopgm $M | pgmtopbm | pnmtorast -rle > $F", true},
      {"grey-map", "ppmtopgm $M | pnmtorast -standard > $F", true},
      {"grey-map-rle", "ppmtopgm $M | pnmtorast -rle > $F", true},
      {"mapped", "pnmtorast -standard $C > $F", true},
      {"mapped-rle", "pnmtorast -rle $C > $F", true},
      {"bgr24", "pnmtorast -standard $M > $F", true},
      {"bgr24-rle", "pnmtorast -rle $M > $F", true},
      {"grey8", "", true},
      {"bgr32", "", true},
      {"rgb32", "", true},
      {"rgb24", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name, path = dir.file(name + ".ras");
    // An empty command sends the case to the Python script, where the case name also selects the
    // variant.
    if (c.command[0]) {
      // The paths go unquoted into the shell, and the script splits its input at white space, so
      // neither may contain a space.
      Shell("M=" + many + " C=" + few + " F=" + path + "; " + c.command + " 2>/dev/null");
    } else {
      qmtest::PythonLines(kFixtures, name + " " + many + " " + path);
    }
    LImageBuffer image;
    ASSERT_EQ(LoadRAS(path, image), kLProcessCompleted);
    // The expected format hangs on the case name: a name containing "32" means four bytes a pixel,
    // and every other form, mono and mapped included, expands to three.
    EXPECT_EQ(image.GetPixelFormat(), name.find("32") != std::string::npos ? LPF_B8G8R8A8 : LPF_B8G8R8);
    EXPECT_TRUE(qmtest::SameBytes(ImageRGBA(image), AnymapRGBA({"rasttopnm", path})));
    if (c.ffmpeg) {
      EXPECT_TRUE(qmtest::SameBytes(ImageRGBA(image), FFmpegRGBA(path)));
    }
  }
}

TEST(RASLoad, ByteEncodedRunsAndEscapes) {
  qmtest::TempDir dir;
  const std::string path = dir.file("run.ras");
  // The script expects three words but never opens the source for this variant, so the file need
  // not exist.
  qmtest::PythonLines(kFixtures, "long-run " + dir.file("unused") + " " + path);
  LImageBuffer image;
  ASSERT_EQ(LoadRAS(path, image), kLProcessCompleted);
  const std::string rgba = ImageRGBA(image);
  std::string expected;
  // Without a colour map an 8-bit value is a grey, repeated in red, green and blue.
  for (int i = 0; i < 256; ++i) expected += "\x55\x55\x55\xFF";
  expected += "\x80\x80\x80\xFF";
  // With these the picture is full: 256 + 1 + 143 = 400 bytes for 200 x 2 pixels. The values stay
  // below 0x80, so none of them starts an escape.
  for (int i = 0; i < 143; ++i) expected += {char(i % 128), char(i % 128), char(i % 128), char(255)};
  EXPECT_EQ(qmtest::Hex(rgba), qmtest::Hex(expected));
  EXPECT_TRUE(qmtest::SameBytes(rgba, AnymapRGBA({"rasttopnm", path})));
}

TEST(RASLoad, DamagedFilesFail) {
  qmtest::TempDir dir;
  auto header = [](uint32_t magic, uint32_t w, uint32_t h, uint32_t depth, uint32_t type, uint32_t cmtype,
                   uint32_t cmlen) {
    std::string b;
    // Eight big-endian words make the 32 bytes; the length word stays 0 throughout.
    for (uint32_t v : {magic, w, h, depth, 0u, type, cmtype, cmlen})
      b += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return b;
  };
  const uint32_t m = kRASMagic;
  // Some cases turn on arithmetic: a 2 x 1 picture of 24 bits needs 6 bytes and gets 5, and 65535
  // x 65535 pixels of 4 bytes come to 17179344900, more than 32 bits hold.
  const std::string cases[] = {
      header(m ^ 1, 1, 1, 8, 1, 0, 0) + "\x10\x10",
      header(m, 1, 1, 8, 1, 0, 0).substr(0, 30),
      header(m, 1, 1, 8, 4, 0, 0) + "\x10\x10",
      header(m, 0, 1, 8, 1, 0, 0) + "\x10\x10",
      header(m, 1, 0, 8, 1, 0, 0) + "\x10\x10",
      header(m, 1, 1, 4, 1, 0, 0) + "\x10\x10",
      header(m, 1, 1, 16, 1, 0, 0) + "\x10\x10",
      header(m, 1, 1, 24, 1, 1, 3) + "\x01\x02\x03" + "\x10\x10\x10\x00",
      header(m, 1, 1, 8, 1, 2, 3) + "\x01\x02\x03" + "\x00\x00",
      header(m, 1, 1, 1, 1, 2, 0) + "\x00\x00",
      header(m, 1, 1, 8, 1, 1, 0) + "\x00\x00",
      header(m, 1, 1, 8, 1, 1, 4) + "\x01\x02\x03\x04" + "\x00\x00",
      header(m, 1, 1, 8, 1, 1, 3) + "\x01\x02\x03" + "\x01\x00",
      header(m, 1, 1, 1, 1, 1, 3) + "\x01\x02\x03" + "\x80\x00",
      header(m, 1, 1, 8, 1, 1, 768) + "\x01\x02",
      header(m, 1, 1, 8, 1, 1, 0xC2C3C44Eu) + "\x01\x02\x03",
      header(m, 2, 1, 24, 1, 0, 0) + "\x01\x02\x03\x04\x05",
      header(m, 2, 1, 8, 2, 0, 0) + "\x80\x00",
      header(m, 2, 1, 8, 2, 0, 0) + "\x80\x05",
      header(m, 65535, 65535, 32, 1, 0, 0) + "\x01\x02\x03\x04",
      header(m, 65535, 65535, 32, 2, 0, 0) + "\x80\xFF\x01",
  };
  for (const std::string& bytes : cases) {
    // The cases have no names, so a failure is identified by its bytes.
    SCOPED_TRACE(qmtest::Hex(bytes));
    const std::string path = dir.file("bad.ras");
    ASSERT_TRUE(qmtest::WriteFile(path, bytes));
    LImageBuffer image;
    EXPECT_EQ(LoadRAS(path, image), kLProcessFailed);
    // Failure after the header was accepted must not leave a partly filled image behind.
    EXPECT_FALSE(image.IsValid());
  }
}

TEST(RASSave, RasttopnmFFmpegAndImageMagickReadOurFiles) {
  qmtest::TempDir dir;
  // An odd width: each row ends with a pad byte.
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 3, 2));
  std::string picture;
  for (int y = 0; y < 2; ++y) {
    uint8_t* p = image.GetPictureRow(y);
    for (int x = 0; x < 3; ++x, p += 4) {
      // Blue and red change along the row and green between rows, so swapped channels, columns or
      // rows would show.
      p[0] = uint8_t(40 * x);
      p[1] = uint8_t(100 * y);
      p[2] = uint8_t(200 - x);
      // The file has no room for alpha: 17 is dropped, and the readers are expected to give 255.
      p[3] = 17;
      picture += {char(p[2]), char(p[1]), char(p[0]), char(255)};
    }
  }
  const std::string path = dir.file("out.ras");
  {
    // The inner block ends the stream's life before the file is read back.
    LOutputStreamFile out;
    ASSERT_TRUE(out.Open(path.c_str(), 0));
    LProcessRASSave<LOutputStreamFile> save(image, out);
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, save), kLProcessCompleted);
  }
  const std::string bytes = qmtest::ReadFile(path);
  // A row is 3 x 3 = 9 bytes and one pad byte, which gives 32 + 20 = 52 in all.
  ASSERT_EQ(bytes.size(), 32u + 2 * 10);
  // In order: magic, width 3, height 2, depth 24 (0x18), data length 20 (0x14), type 1, and no
  // colour map.
  EXPECT_EQ(qmtest::Hex(bytes.substr(0, 32)), "59a66a95000000030000000200000018000000140000000100000000" "00000000");
  // Offset 41 is 32 + 9, the pad byte of the first row.
  EXPECT_EQ(bytes[41], 0);
  EXPECT_EQ(AnymapRGBA({"rasttopnm", path}), picture);
  EXPECT_TRUE(qmtest::SameBytes(FFmpegRGBA(path), picture));
  EXPECT_TRUE(qmtest::SameBytes(qmtest::MagickRGBA(path), picture));
}

}  // namespace

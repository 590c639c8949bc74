/*
 * Checks the anymap reader and writer against Netpbm and ImageMagick, which make files for the
 * reader and read back what the writer produced. Byte strings written in place add header layouts,
 * text forms and damaged data. Pixels are compared as RGBA strings of four bytes per pixel, so
 * where only colour matters the alpha byte is dropped or left as it was. The tool-based tests
 * start external programs, which must be installed on the machine that runs them.
 */
#include "llib/graphics/pnm_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image_black_and_white.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

using qmtest::AnymapRGBA;
using qmtest::ImageRGBA;
using qmtest::MagickRGBA;

// The loader is passed as a template, not as an instance, so the helper picks the stream type it
// is built for.
LProcessResult LoadPNM(const std::string& path, LImageBuffer& image, int32_t* bitsPerPixel = nullptr) {
  return qmtest::LoadBothStreams<LProcessPNMLoad>(path, image, bitsPerPixel);
}

// A width of 37 is no multiple of 8: a raw bitmap row takes 5 bytes with 3 padding bits at its
// end, so the p4 cases also prove that rows restart on a byte.
std::string MakeGradient(const qmtest::TempDir& dir) {
  std::string path = dir.file("source.ppm");
  EXPECT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", "(", "-size", "37x23",
                              "gradient:lime-black", "-rotate", "90", "-resize", "37x23!", ")", "-compose", "plus",
                              "-composite", "-depth", "8", path}));
  return path;
}

// In a pipe the shell reports the exit code of the last command, so a failure earlier in the pipe
// shows up in the loaded file rather than here. EXPECT_EQ records a failure but lets the caller go
// on.
std::string Shell(const std::string& command) {
  qmtest::ToolResult r = qmtest::RunTool({"/bin/sh", "-c", command});
  EXPECT_EQ(r.exitCode, 0) << command << ": " << r.err;
  return r.out;
}

TEST(PNMLoad, NetpbmAndImageMagickFilesMatch) {
  qmtest::TempDir dir;
  const std::string source = MakeGradient(dir);
  struct Case {
    const char* name;
    const char* command;  // from $S to $F
    int bitsPerPixel;
    int tolerance;  // 16-bit samples are truncated to 8 bits, ImageMagick rounds
  } cases[] = {
      {"p6", "cp $S $F", 24, 0},
      {"p3", "pamtopnm -plain $S > $F", 24, 0},
      {"p5", "ppmtopgm $S > $F", 8, 0},
      {"p2", "ppmtopgm $S | pamtopnm -plain > $F", 8, 0},
      {"p4", "ppmtopgm $S | pgmtopbm > $F", 1, 0},
      {"p1", "ppmtopgm $S | pgmtopbm | pamtopnm -plain > $F", 1, 0},
      {"p6wide", "pamdepth 1023 $S > $F", 48, 1},
      {"p5wide", "ppmtopgm $S | pamdepth 1023 > $F", 16, 1},
      {"p3wide", "pamdepth 1023 $S | pamtopnm -plain > $F", 48, 1},
      {"magick-p5", "convert $S -colorspace gray pgm:$F", 8, 0},
      {"magick-p4", "convert $S -monochrome pbm:$F", 1, 0},
      {"magick-p3", "convert $S -compress none ppm:$F", 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string(c.name) + ".pnm");
    Shell("S=" + source + " F=" + path + "; " + c.command);
    LImageBuffer image;
    int32_t bits = 0;
    ASSERT_EQ(LoadPNM(path, image, &bits), kLProcessCompleted);
    // This is the depth of the file, not of the image: the p1 case must report 1 and the p3wide
    // case 48, yet both load as LPF_B8G8R8.
    EXPECT_EQ(bits, c.bitsPerPixel);
    EXPECT_EQ(image.GetPixelFormat(), LPF_B8G8R8);
    // Truncation costs at most one step: 513 of 1023 is 127.87 on the 8-bit scale, so it loads as
    // 127 where rounding gives 128.
    EXPECT_LE(qmtest::MaxDifference(ImageRGBA(image), MagickRGBA(path)), c.tolerance);
    EXPECT_LE(qmtest::MaxDifference(ImageRGBA(image), AnymapRGBA({"pamtopnm", path})), c.tolerance);
  }
}

// Header layouts and text forms, with the pixels they must give as RGB bytes.
TEST(PNMLoad, HeaderAndTextForms) {
  qmtest::TempDir dir;
  // Samples scale as value * 255 / maxval, cut to a byte: 8 of 15 gives 136 (0x88), 512 of 1023
  // gives 127 (0x7F), and 2 of 1 gives 510 (0x1FE), which leaves 0xFE. In bitmaps a 1 is black, so
  // 0x80 0x7F at width 10 is one black pixel, eight white and one black; the last six bits are
  // padding.
  struct Case {
    const char* name;
    // Data with a zero byte inside needs an explicit length, because a string built from a plain
    // literal ends at the first zero.
    std::string bytes;
    std::string rgb;
  } cases[] = {
      {"one white-space byte", std::string("P6\n2 1\n255\n") + "\x01\x02\x03\x04\x05\x06", "\x01\x02\x03\x04\x05\x06"},
      {"a second white-space byte is the first red", std::string("P6\n2 1\n255\n\n") + "\x01\x02\x03\x04\x05",
       "\n\x01\x02\x03\x04\x05"},
      {"comment between width and height", std::string("P5 2\n# a comment\n1 255 ") + "\x10\x20",
       "\x10\x10\x10\x20\x20\x20"},
      {"comment after a raw maxval is read as pixels", "P5 2 1 255\n#ab", "###aaa"},
      {"2-byte samples", std::string("P5 2 1 1023\n") + std::string("\x03\xFF\x02\x00", 4), "\xFF\xFF\xFF\x7F\x7F\x7F"},
      {"text grey of maxval 15", "P2 2 1 15\n15 8", "\xFF\xFF\xFF\x88\x88\x88"},
      {"text bitmap without spaces", "P1 4 1\n0110", std::string("\xFF\xFF\xFF\0\0\0\0\0\0\xFF\xFF\xFF", 12)},
      {"10-wide raw bitmap ignores the last bits", std::string("P4 10 1\n") + "\x80\x7F",
       std::string(3, '\0') + std::string(24, '\xFF') + std::string(3, '\0')},
      {"text ends with a line feed", "P3 1 1 255\n1 2 3\n", "\x01\x02\x03"},
      {"text ends after the last sample", "P3 1 1 255\n1 2 3", "\x01\x02\x03"},
      {"samples above maxval keep their low bits", "P2 1 1 1\n2", "\xFE\xFE\xFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("case.pnm");
    ASSERT_TRUE(qmtest::WriteFile(path, c.bytes));
    LImageBuffer image;
    ASSERT_EQ(LoadPNM(path, image), kLProcessCompleted);
    std::string rgb;
    const std::string rgba = ImageRGBA(image);
    for (size_t i = 0; i < rgba.size(); i += 4) rgb += rgba.substr(i, 3);
    EXPECT_EQ(qmtest::Hex(rgb), qmtest::Hex(c.rgb));
  }
}

// The sizes probe overflow: 4294967297 is 2^32 + 1 and would pass as 1 if it wrapped at 32 bits,
// and 2147483648 is INT_MAX + 1. A maxval of 65536 is one more than two bytes can hold. In "1 #2"
// the comment swallows the second sample.
TEST(PNMLoad, DamagedFilesFail) {
  qmtest::TempDir dir;
  const std::string cases[] = {
      "P7 1 1 255\n\x01\x02\x03",
      "Q6 1 1 255\n\x01\x02\x03",
      "P6 1",
      "P6 1 1",
      "P6 1 1 255\n\x01\x02",
      "P6 1 1 255#\x01\x02\x03",
      "P6 0 1 255\n",
      "P6 1 0 255\n",
      "P5 1 1 0\n\x01",
      "P5 1 1 65536\n\x01\x01",
      "P5 4294967297 1 255\n\x01",
      "P5 2147483648 1 255\n\x01",
      "P1 2 1\n0 2",
      "P3 2 1 255\n1 2 3 4 5",
      "P2 2 1 255\n1 #2",
      "P6 100000 100000 255\n\x01\x02\x03",
      "P1 100000 100000\n0",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    const std::string path = dir.file("bad.pnm");
    ASSERT_TRUE(qmtest::WriteFile(path, bytes));
    LImageBuffer image;
    EXPECT_EQ(LoadPNM(path, image), kLProcessFailed);
    // This must hold even when pixels were read before the error, as with five of six samples in
    // the P3 case.
    EXPECT_FALSE(image.IsValid());
  }
}

// The type counts from 0, so type 0 writes P1 and type 5 writes P6. The 32 is the grey level below
// which a bitmap pixel turns black.
LProcessResult SavePNM(const LImageBuffer& image, int type, const std::string& path) {
  LOutputStreamFile out;
  EXPECT_TRUE(out.Open(path.c_str(), 0));
  LProcessPNMSave<LOutputStreamFile> save(image, LCODEC_PNM_EncodeSettings(type, 32), out);
  LProcessInterfaceVoid process;
  return Process(process, save);
}

TEST(PNMSave, NetpbmReadsOurFilesWithTheSamePixels) {
  qmtest::TempDir dir;
  LImageBuffer image;
  ASSERT_EQ(LoadPNM(MakeGradient(dir), image), kLProcessCompleted);
  const std::string colour = ImageRGBA(image);
  std::string grey = colour, bitmap = colour;
  for (size_t i = 0; i < colour.size(); i += 4) {
    // The expected grey comes from the library's own conversion, so this test checks how the
    // writer uses it, not the formula itself.
    const uint8_t g = LImageProcessBlackAndWhite::Grey(uint8_t(colour[i]), uint8_t(colour[i + 1]), uint8_t(colour[i + 2]));
    grey.replace(i, 3, 3, char(g));
    // Grey 31 becomes black and 32 stays white. Replacing three bytes leaves the alpha of the
    // pixel alone.
    bitmap.replace(i, 3, 3, char(g < 32 ? 0 : 255));
  }
  const std::string* expected[6] = {&bitmap, &grey, &colour, &bitmap, &grey, &colour};
  for (int type = 0; type < 6; ++type) {
    SCOPED_TRACE(type);
    const std::string path = dir.file("out" + std::to_string(type) + ".pnm");
    ASSERT_EQ(SavePNM(image, type, path), kLProcessCompleted);
    EXPECT_EQ(qmtest::ReadFile(path).substr(0, 2), "P" + std::to_string(type + 1));
    EXPECT_EQ(qmtest::RunTool({"pamfile", path}).exitCode, 0);
    EXPECT_TRUE(qmtest::SameBytes(AnymapRGBA({"pnmtopnm", path}), *expected[type]));
    EXPECT_TRUE(qmtest::SameBytes(MagickRGBA(path), *expected[type]));
  }
}

TEST(PNMSave, WhiteBitmapsAndTheDefaultHeader) {
  qmtest::TempDir dir;
  LImageBuffer white(LImageFormat(LPF_B8G8R8A8, 10, 2));
  for (int y = 0; y < 2; ++y) memset(white.GetPictureRow(y), 255, 40);
  const std::string path = dir.file("white.pbm");
  ASSERT_EQ(SavePNM(white, 0, path), kLProcessCompleted);
  // White is 0 in a bitmap file. In the raw form 10 pixels fill two bytes, so two rows give the
  // four zero bytes expected below.
  EXPECT_EQ(qmtest::ReadFile(path), "P1\n10 2\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n");
  ASSERT_EQ(SavePNM(white, 3, path), kLProcessCompleted);
  EXPECT_EQ(qmtest::ReadFile(path), std::string("P4\n10 2\n") + std::string(4, '\0'));
  LOutputStreamFile out;
  ASSERT_TRUE(out.Open(path.c_str(), 0));
  LProcessPNMSave<LOutputStreamFile> save(white, LCODEC_PNM_EncodeSettings(), out);
  LProcessInterfaceVoid process;
  ASSERT_EQ(Process(process, save), kLProcessCompleted);
  // The file is read while the stream is still open, so its bytes must have arrived by the time
  // Process returns. The 60 bytes are 10 * 2 pixels of three samples, without the alpha of the
  // source.
  EXPECT_EQ(qmtest::ReadFile(path), std::string("P6\n10 2\n255\n") + std::string(60, '\xFF'));
}

TEST(PNMLoad, StopRequests) {
  class Stopping : public LProcessInterfaceVoid {
  public:
    // The stop is requested from the first query on, so even a complete picture of one pixel must
    // end as stopped: the loader has to ask at least once.
    bool IsToStop() override { return true; }
  } process;
  const std::string bytes = "P3 1 1 255\n1 2 3\n";
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  LImageBuffer image;
  LProcessPNMLoad<LInputStreamBuffer> load(memory, image);
  EXPECT_EQ(Process(process, load), kLProcessStopped);
}

}  // namespace

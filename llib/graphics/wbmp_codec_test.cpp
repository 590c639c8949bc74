/*
 * Tests the wireless bitmap reader and writer with Netpbm and ImageMagick as independent
 * references and with short files written out as bytes. LoadWBMP reads the same bytes from memory
 * and from a file and demands equal results, so each load test covers both streams. SaveWBMP
 * writes to memory and returns the bytes. The saving tests check fixed brightness levels exactly,
 * and dithered greys by repeatability and overall share of white.
 */
#include "llib/graphics/wbmp_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

using qmtest::ImageRGBA;
using qmtest::MagickRGBA;

// Loads through both stream kinds, which must agree; the memory form's result.
LProcessResult LoadWBMP(const std::string& bytes, LImageBuffer& image, LProcessInterface* process = nullptr) {
  qmtest::TempDir dir;
  const std::string path = dir.file("in.wbmp");
  qmtest::WriteFile(path, bytes);
  LProcessInterfaceVoid quiet;
  // A caller's process object serves both loads, so whatever it records comes from two runs, the
  // memory one first.
  if (!process) process = &quiet;
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  LProcessWBMPLoad<LInputStreamBuffer> fromMemory(memory, image);
  const LProcessResult result = Process(*process, fromMemory);
  // The second load gets its own image, so the two results can be compared and the caller keeps
  // the one from memory.
  LImageBuffer again;
  LInputStreamFile file(path.c_str(), 0);
  LProcessWBMPLoad<LInputStreamFile> fromFile(file, again);
  EXPECT_EQ(Process(*process, fromFile), result);
  if (result == kLProcessCompleted) {
    EXPECT_EQ(ImageRGBA(again), ImageRGBA(image));
    EXPECT_EQ(fromMemory.bitsPerPixel, 2);
  }
  return result;
}

// Saves to memory and returns the file's bytes; a save that does not complete is reported as a
// test failure.
std::string SaveWBMP(const LImageBuffer& image) {
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray stream(bytes);
  LProcessInterfaceVoid process;
  LProcessWBMPSave<LOutputStreamByteArray> job(image, stream);
  EXPECT_EQ(Process(process, job), kLProcessCompleted);
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

TEST(WBMPLoad, NetpbmFilesReadWithTheSamePixels) {
  qmtest::TempDir dir;
  // 37 pixels leave three unused bits in each row, 8 fill one byte exactly, and a width of 1 uses
  // a single bit of each row's byte.
  for (const char* size : {"37x23", "8x1", "1x9"}) {
    const std::string pbm = dir.file("in.pbm");
    // The threshold leaves only black and white, so nothing is lost when the picture goes down to
    // one bit a pixel.
    ASSERT_TRUE(qmtest::Magick({"-size", size, "gradient:", "-swirl", "180", "-threshold", "50%", pbm}));
    const qmtest::ToolResult wbmp = qmtest::RunTool({"pbmtowbmp", pbm});
    ASSERT_EQ(wbmp.exitCode, 0) << wbmp.err;
    LImageBuffer image;
    qmtest::RecordingProcess process;
    ASSERT_EQ(LoadWBMP(wbmp.out, image, &process), kLProcessCompleted) << size;
    EXPECT_EQ(process.status[0], "Decoding WBMP image");
    EXPECT_EQ(image.GetPixelFormat(), LPF_B8G8R8);
    EXPECT_EQ(ImageRGBA(image), MagickRGBA(pbm)) << size;
  }
}

TEST(WBMPLoad, DamagedFilesFail) {
  // 9 x 2: rows of two bytes.
  const std::string good("\x00\x00\x09\x02\xFF\x80\x00\x00", 8);
  LImageBuffer image;
  ASSERT_EQ(LoadWBMP(good, image), kLProcessCompleted);
  // The header takes four bytes and the pixels four, so the cuts end in both; no shorter piece may
  // load.
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_EQ(LoadWBMP(good.substr(0, cut), image), kLProcessFailed) << cut << " bytes";
  // The six-byte width has its top bit set in the first five bytes, one more than the reader
  // allows to continue. 90 80 80 80 00 is 2^32. 87 FF FF FF 7F is 2^31 - 1, a valid side, so that
  // file has to fail for want of data.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"type 1", std::string("\x01\x00\x09\x02\xFF\x80\x00\x00", 8)},
      {"header byte 1", std::string("\x00\x01\x09\x02\xFF\x80\x00\x00", 8)},
      {"zero width", std::string("\x00\x00\x00\x02", 4)},
      {"six-byte width", std::string("\x00\x00\x80\x80\x80\x80\x81\x01\x01\x00", 10)},
      {"width above 32 bits", std::string("\x00\x00\x90\x80\x80\x80\x00\x01\x00", 9)},
      {"a picture far larger than the file", std::string("\x00\x00\x87\xFF\xFF\xFF\x7F\x87\xFF\xFF\xFF\x7F\x00", 13)},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadWBMP(c.bytes, image), kLProcessFailed) << c.name;

  // 82 2C is 2 * 128 + 44 = 300. The file is complete, so only the request to stop can end the
  // load early.
  std::string big("\x00\x00\x08\x82\x2C", 5);  // 8 x 300
  big += std::string(300, '\x55');
  qmtest::StopAtOnce stop;
  EXPECT_EQ(LoadWBMP(big, image, &stop), kLProcessStopped);
}

// Writes values at the points where the byte count changes and reads them back.
TEST(WBMPSave, MultiByteIntegers) {
  const struct {
    uint32_t value;
    std::string bytes;
  } cases[] = {{200, "\x81\x48"}, {127, "\x7F"}, {0, std::string(1, '\0')}, {128, std::string("\x81\x00", 2)},
               {(1u << 28) - 1, "\xFF\xFF\xFF\x7F"}};
  for (const auto& c : cases) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray stream(bytes);
    ASSERT_EQ(WriteMultiByteInteger(stream, c.value), kLProcessCompleted) << c.value;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()), c.bytes) << c.value;
    LInputStreamBuffer in(bytes.GetData(), bytes.GetSize());
    // Starts at a value that is not among the cases, so the reader must really set it, also for 0.
    uint32_t back = 1;
    ASSERT_EQ(ReadMultiByteInteger(in, back), kLProcessCompleted);
    EXPECT_EQ(back, c.value);
  }
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray stream(bytes);
  // 2^28 is the first value that needs a fifth byte.
  EXPECT_EQ(WriteMultiByteInteger(stream, 1u << 28), kLProcessFailed) << "high bits are not dropped";
}

// Brightness up to 0.1 must give black and from 0.9 white with no randomness, so these rows can be
// checked exactly; values between are dithered.
TEST(WBMPSave, ThresholdsRowsAndRepeatability) {
  qmtest::TempDir dir;
  // 9 x 4: each row one brightness, from black to white.
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 9, 4));
  const uint8_t levels[4] = {0, 25, 230, 255};  // 25/255 < 0.1, 230/255 > 0.9
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x)
      image.GetPictureRowAs<LPixelColour>(y)[x] = LPixelColour(levels[y], levels[y], levels[y], uint8_t(x * 20));
  const std::string bytes = SaveWBMP(image);
  ASSERT_EQ(bytes.size(), 4u + 4 * 2);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x09\x04", 4));
  // Nine white pixels fill one byte and the top bit of the next: FF 80. The seven spare bits stay
  // 0.
  EXPECT_EQ(bytes.substr(4), std::string("\x00\x00\x00\x00\xFF\x80\xFF\x80", 8)) << "zero tails; alpha unused";
  const std::string path = dir.file("out.wbmp");
  qmtest::WriteFile(path, bytes);
  const qmtest::ToolResult pbm = qmtest::RunTool({"wbmptopbm", path});
  ASSERT_EQ(pbm.exitCode, 0) << pbm.err;
  const std::string pbmPath = dir.file("back.pbm");
  qmtest::WriteFile(pbmPath, pbm.out);
  LImageBuffer back;
  ASSERT_EQ(LoadWBMP(bytes, back), kLProcessCompleted);
  EXPECT_EQ(MagickRGBA(pbmPath), ImageRGBA(back));

  // Mid-grey is dithered, the same way every time.
  LImageBuffer grey(LImageFormat(LPF_B8G8R8, 64, 64));
  qmtest::FillPattern(grey, 3);
  const std::string first = SaveWBMP(grey);
  // Reseeds the C library's shared generator; a save that drew from it would now give other bytes.
  srand(99);
  EXPECT_EQ(SaveWBMP(grey), first);
  LImageBuffer flat(LImageFormat(LPF_B8G8R8, 64, 64));
  for (int y = 0; y < 64; ++y) memset(flat.GetPictureRow(y), 128, 64 * 3);
  const std::string dithered = SaveWBMP(flat);
  int white = 0;
  // Both sides of 64 take one byte each, so the header ends at byte 4 and the rest is pixels.
  for (size_t i = 4; i < dithered.size(); ++i) white += __builtin_popcount(uint8_t(dithered[i]));
  // Brightness 128 of 255 is about 0.502, so close to half of the 4096 pixels should be white; the
  // margin is some 328 pixels.
  EXPECT_NEAR(white / 4096.0, 0.5, 0.08);
}

}  // namespace

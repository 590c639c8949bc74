/*
 * Checks the platform codecs end to end by comparing their pixels with those of ImageMagick,
 * OpenJPEG and dcraw, which run as separate programs. The load tests make files in a temporary
 * directory, decode them through LImage::Load and allow a difference chosen for the format. The
 * save tests encode a buffer into a byte array, write that to a file and let an outside tool read
 * it back. The hint table is checked directly, without any file.
 */
#include "llib/graphics/platform_image_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"
#include "testsupport/camera_raw_fixture.h"

namespace {

using qmtest::ImageRGBA;
using qmtest::MagickRGBA;
using qmtest::MaxDifference;

// Eight cells of 8 x 8 in clearly different colours, four across and two down, so that
// every mirror and turn gives another picture.
std::string MakeGrid(const qmtest::TempDir& dir, const std::string& name) {
  std::string path = dir.file(name);
  // Each +append joins four cells side by side into a 32 x 8 strip, and the final -append stacks
  // the two strips, so the grid is 32 wide and 16 high.
  EXPECT_TRUE(qmtest::Magick({"-size", "8x8", "xc:red", "xc:lime", "xc:blue", "xc:yellow", "+append", "(", "-size",
                              "8x8", "xc:cyan", "xc:magenta", "xc:white", "xc:black", "+append", ")", "-append",
                              path}));
  return path;
}

// Gives a JPEG an EXIF block with only the orientation tag, after its JFIF block.
const char* kTagOrientation = R"PY(
import struct, sys
path, value = sys.stdin.read().split()
d = open(path, 'rb').read()
at = 2
if d[2:4] == b'\xff\xe0': at = 4 + struct.unpack('>H', d[4:6])[0]
tiff = b'II*\0' + struct.pack('<I', 8) + struct.pack('<H', 1) + struct.pack('<HHIHH', 0x0112, 3, 1, int(value), 0) + struct.pack('<I', 0)
exif = b'Exif\0\0' + tiff
open(path, 'wb').write(d[:at] + b'\xff\xe1' + struct.pack('>H', len(exif) + 2) + exif + d[at:])
)PY";

// The eight files share one picture and differ only in the tag, so a wrong entry in the mirror or
// turn table fails for its own orientation and is named in the message.
TEST(PlatformImageLoad, JPEGOrientationsArriveUpright) {
  qmtest::TempDir dir;
  std::string grid = MakeGrid(dir, "grid.png");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    std::string path = dir.file("o" + std::to_string(orientation) + ".jpg");
    ASSERT_TRUE(qmtest::Magick({grid, "-quality", "95", path}));
    // The tag is added after the JPEG is written, so the stored pixels stay unturned and the
    // loader has to do the turning.
    qmtest::PythonLines(kTagOrientation, path + " " + std::to_string(orientation));
    LImageBuffer image;
    // Load returns the depth of the file, here three 8-bit samples, although the buffer it fills
    // has 32 bits per pixel.
    EXPECT_EQ(LImage::Load(image, path.c_str(), 0), 24) << orientation;
    ASSERT_TRUE(image.IsValid()) << orientation;
    ASSERT_EQ(image.GetPixelFormat(), LPF_B8G8R8A8);
    // Orientations 5 to 8 include a quarter turn, so the 32 x 16 grid arrives as 16 x 32.
    const bool swapped = orientation >= 5;
    EXPECT_EQ(image.GetWidth(), swapped ? 16 : 32) << orientation;
    EXPECT_EQ(image.GetHeight(), swapped ? 32 : 16) << orientation;
    // ImageMagick turns the same file upright by the same tag.
    qmtest::ToolResult upright = qmtest::RunTool({qmtest::MagickConvert(), path, "-auto-orient", "-depth", "8", "rgba:-"});
    ASSERT_EQ(upright.exitCode, 0);
    // The tolerance covers JPEG loss and differences between decoders. A misplaced cell goes far
    // beyond it: red where lime belongs is off by 255 in two channels.
    EXPECT_LE(MaxDifference(ImageRGBA(image), upright.out), 12) << "orientation " << orientation;
  }
}

TEST(PlatformImageLoad, PNGTIFFGIFAndJPEG2000MatchTheirIndependentDecoders) {
  qmtest::TempDir dir;
  std::string grid = MakeGrid(dir, "grid.png");
  std::string alpha = dir.file("alpha.png");
  // The second gradient is turned by 90 degrees and forced back to 19 x 11, so alpha varies across
  // the picture while colour varies down it. A mix-up of rows, columns or channels therefore
  // shows. PNG32 forces an RGBA file.
  ASSERT_TRUE(qmtest::Magick({"-size", "19x11", "gradient:red-blue", "(", "-size", "19x11", "gradient:white-black",
                              "-rotate", "90", "-resize", "19x11!", ")", "-alpha", "off", "-compose", "copy_opacity",
                              "-composite", "-depth", "8", "PNG32:" + alpha}));
  std::string deep = dir.file("deep.png");
  // Three samples of 16 bits give the depth of 48 expected below, while the decoded buffer still
  // holds 8 bits per channel.
  ASSERT_TRUE(qmtest::Magick({"-size", "19x11", "gradient:red-blue", "-depth", "16", deep}));
  std::string tiff = dir.file("alpha.tif"), gif = dir.file("grid.gif"), jp2 = dir.file("grid.jp2");
  ASSERT_TRUE(qmtest::Magick({alpha, "-type", "TrueColorAlpha", tiff}));
  ASSERT_TRUE(qmtest::Magick({grid, gif}));
  qmtest::ToolResult made = qmtest::RunTool({"opj_compress", "-n", "3", "-i", grid, "-o", jp2});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // The codec under test reads path and ImageMagick reads reference. The GIF and JPEG 2000 files
  // are held to the PNG they were made from with no tolerance, which works because eight colours
  // fit a GIF palette and the JPEG 2000 file is compressed without loss.
  struct Case {
    std::string path, reference;
    int bitsPerPixel;
    int tolerance;  // 16-bit samples are rounded to 8 bits a little differently
    // The TIFF library hands alpha over premultiplied: colours under alpha 0 are lost.
    bool premultiplied;
  } cases[] = {{alpha, alpha, 32, 0, false}, {deep, deep, 48, 1, false}, {tiff, alpha, 32, 1, true},
               {gif, grid, 24, 0, false},    {jp2, grid, 24, 0, false}};
  for (const Case& c : cases) {
    LImageBuffer image;
    EXPECT_EQ(LImage::Load(image, c.path.c_str(), 0), c.bitsPerPixel) << c.path;
    ASSERT_TRUE(image.IsValid()) << c.path;
    EXPECT_EQ(image.GetPixelFormat(), LPF_B8G8R8A8);
    // Both sides go through the same premultiplication, so colours that differ only under alpha 0
    // compare equal.
    auto look = [&](const std::string& rgba) { return c.premultiplied ? qmtest::Premultiplied(rgba) : rgba; };
    EXPECT_LE(MaxDifference(look(ImageRGBA(image)), look(MagickRGBA(c.reference))), c.tolerance) << c.path;
  }
  // Memory and file streams decode alike.
  std::string bytes = qmtest::ReadFile(alpha);
  LImageBuffer fromMemory;
  // Here the encoding is passed explicitly and the bytes come from memory, which takes the load
  // through the buffer stream instead of the file stream.
  EXPECT_EQ(LImage::Load(fromMemory, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         LImage::kEncodingPNG),
            32);
  EXPECT_EQ(ImageRGBA(fromMemory), MagickRGBA(alpha));
}

// Orientations 6 and 8 swap the sides of the 48 x 32 picture and 3 keeps them, so the sizes alone
// already show whether a quarter turn was made.
TEST(PlatformImageLoad, CameraRawFilesAreDevelopedUpright) {
  qmtest::TempDir dir;
  struct Case {
    const char* name;
    int orientation;
    int width, height;
  } cases[] = {{"a.dng", 1, 48, 32}, {"b.dng", 6, 32, 48}, {"c.dng", 3, 48, 32}, {"d.cr2", 8, 32, 48}};
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    // One script makes all four files, so d.cr2 differs from the DNG cases only in its name and
    // orientation.
    qmtest::PythonLines(qmtest::kLinearDNG, path + " " + std::to_string(c.orientation));
    LImageBuffer image;
    EXPECT_EQ(LImage::Load(image, path.c_str(), 0), 48) << c.name;
    ASSERT_TRUE(image.IsValid()) << c.name;
    EXPECT_EQ(image.GetPixelFormat(), LPF_B8G8R8A8);
    EXPECT_EQ(image.GetWidth(), c.width) << c.name;
    EXPECT_EQ(image.GetHeight(), c.height) << c.name;
    // dcraw develops the same file with the camera's white balance, turned the same way;
    // the two brighten a little differently, a turn or a preview would differ wholly.
    const std::string developed = dir.file("developed.ppm");
    // With -c dcraw writes the picture to standard output, from where it is saved as a PPM file
    // that ImageMagick can read.
    qmtest::ToolResult dcraw = qmtest::RunTool({"dcraw", "-w", "-c", path});
    ASSERT_EQ(dcraw.exitCode, 0) << dcraw.err;
    qmtest::WriteFile(developed, dcraw.out);
    EXPECT_LE(MaxDifference(ImageRGBA(image), MagickRGBA(developed)), 20) << c.name;
  }
  // A plain TIFF under a raw name is still a picture.
  std::string grid = MakeGrid(dir, "grid.png"), tiff = dir.file("grid.tif"), named = dir.file("grid.nef");
  ASSERT_TRUE(qmtest::Magick({grid, tiff}));
  qmtest::WriteFile(named, qmtest::ReadFile(tiff));
  LImageBuffer image;
  // Only success matters here, and 0 is the failure value; the pixel comparison that follows does
  // the real check.
  EXPECT_NE(LImage::Load(image, named.c_str(), 0), 0);
  EXPECT_EQ(ImageRGBA(image), MagickRGBA(grid));
}

TEST(PlatformImageLoad, AFileThatFailsHalfwayLeavesNoPictureBehind) {
  qmtest::TempDir dir;
  // A PNG of 600 x 600 whose data ends after 16 rows.
  const std::string path = dir.file("cut.png");
  // A row is one filter byte and 600 x 4 = 2400 sample bytes, so the 16 rows make 38416 bytes. The
  // compressed data and the chunk checksums are valid in themselves, which leaves the missing rows
  // as the only reason to fail.
  qmtest::PythonLines(R"PY(
import struct, sys, zlib
path = sys.stdin.read().strip()
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
idat = zlib.compress((b'\0' + b'\x80' * 2400) * 16, 9)
open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 600, 600, 8, 6, 0, 0, 0)) +
                       chunk(b'IDAT', idat) + chunk(b'IEND', b''))
)PY",
                      path);
  // The image starts out valid and in the very format the decode needs, so the existing buffer is
  // reused. This proves that a failure also drops memory the caller had allocated.
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 600, 600));
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(LImage::Load(image, path.c_str(), 0), 0);
  EXPECT_FALSE(image.IsValid()) << "its rows and their memory went with the failure";
}

// Ids 11 and 22 have three rows each and must give the first. Ids 7 and 26 have no row and fall
// back to the same string as -1.
TEST(PlatformImageLoad, TypeHints) {
  EXPECT_STREQ(LCGImageTypeHintForCodec(11), "com.canon.cr2-raw-image") << "the first Canon row";
  EXPECT_STREQ(LCGImageTypeHintForCodec(22), "com.sony.raw-image");
  EXPECT_STREQ(LCGImageTypeHintForCodec(24), "public.tiff");
  EXPECT_STREQ(LCGImageTypeHintForCodec(-1), kLCGImageTypePICT);
  EXPECT_STREQ(LCGImageTypeHintForCodec(7), kLCGImageTypePICT);
  EXPECT_STREQ(LCGImageTypeHintForCodec(26), kLCGImageTypePICT);
}

LImageBuffer Pattern(int32_t pf, int w, int h, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  qmtest::FillPattern(image, 3);
  return image;
}

// The job is taken by forwarding reference so that a test can pass a temporary; inside it is an
// lvalue, as Process requires. The job must already write to a stream over bytes, because the
// result is read from there once Process has run.
template <class Job>
std::string Encode(Job&& job, LSizedArray<unsigned char>& bytes) {
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, job), kLProcessCompleted);
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

TEST(PlatformImageSave, PNGAndTIFFKeepEveryPixel) {
  qmtest::TempDir dir;
  // Bottom-up buffers must give the same file picture as top-down ones, which checks that the row
  // order reaches the encoder.
  for (bool bottomUp : {false, true}) {
    for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8}) {
      LImageBuffer image = Pattern(pf, 9, 6, bottomUp);
      LSizedArray<unsigned char> bytes;
      LOutputStreamByteArray png(bytes);
      std::string path = dir.file("out.png");
      qmtest::WriteFile(path, Encode(LProcessPNGSave<LOutputStreamByteArray>(image, png), bytes));
      const std::string expected = ImageRGBA(image);
      EXPECT_EQ(MagickRGBA(path), expected) << pf << bottomUp;
      LOutputStreamByteArray tiff(bytes);
      path = dir.file("out.tif");
      qmtest::WriteFile(path, Encode(LProcessTIFFSave<LOutputStreamByteArray>(image, tiff), bytes));
      EXPECT_EQ(MagickRGBA(path), expected) << pf << bottomUp;
    }
  }
  // Other pixel formats have no picture layout.
  LImageBuffer wide = Pattern(LPF_B5G6R5, 4, 4);
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray out(bytes);
  LProcessPNGSave<LOutputStreamByteArray> refused(wide, out);
  LProcessInterfaceVoid process;
  // Process itself must report the failure, so this job does not go through Encode, which expects
  // completion.
  EXPECT_EQ(Process(process, refused), kLProcessFailed);
}

// File sizes show that the quality number takes effect, and reading the files back shows that the
// picture survives.
TEST(PlatformImageSave, QualityReachesTheLossyEncoders) {
  qmtest::TempDir dir;
  std::string photo = dir.file("photo.png");
  // The fixed seed gives the same plasma in each run. Its fine detail makes the file size react to
  // the quality.
  ASSERT_TRUE(qmtest::Magick({"-seed", "4", "-size", "96x64", "plasma:fractal", "-depth", "8", photo}));
  LImageBuffer image;
  ASSERT_EQ(LImage::Load(image, photo.c_str(), 0), 24);
  // One pixel gets a different alpha: the JPEG check must not be disturbed by it, and the lossless
  // JPEG 2000 check must find it again.
  image.GetPictureRowAs<LPixelColour>(0)[0].alpha = 17;
  LSizedArray<unsigned char> bytes;
  std::string low, high, lossless, lossy;
  {
    LOutputStreamByteArray out(bytes);
    low = Encode(LProcessJPEGSave<LOutputStreamByteArray>(image, 10, out), bytes);
  }
  {
    LOutputStreamByteArray out(bytes);
    high = Encode(LProcessJPEGSave<LOutputStreamByteArray>(image, 95, out), bytes);
  }
  EXPECT_LT(low.size() * 2, high.size());
  std::string path = dir.file("q95.jpg");
  qmtest::WriteFile(path, high);
  EXPECT_LE(MaxDifference(MagickRGBA(path), qmtest::Opaque(ImageRGBA(image))), 40) << "alpha ignored, colours kept";
  {
    LOutputStreamByteArray out(bytes);
    // Mode 0 must win over the low quality of 10: the job's constructor replaces it with 100.
    lossless = Encode(LProcessJPEG2000Save<LOutputStreamByteArray>(image, LCODEC_JPEG2000_EncodeSettings(0, 10), out),
                      bytes);
  }
  {
    LOutputStreamByteArray out(bytes);
    // In mode 1 the quality of 50 is passed on unchanged, so this file has to come out smaller
    // than the lossless one.
    lossy = Encode(LProcessJPEG2000Save<LOutputStreamByteArray>(image, LCODEC_JPEG2000_EncodeSettings(1, 50), out),
                   bytes);
  }
  EXPECT_LT(lossy.size(), lossless.size());
  // The lossless file is the picture, as OpenJPEG's own tool decodes it.
  path = dir.file("lossless.jp2");
  qmtest::WriteFile(path, lossless);
  std::string decoded = dir.file("decoded.png");
  ASSERT_EQ(qmtest::RunTool({"opj_decompress", "-i", path, "-o", decoded}).exitCode, 0);
  // The comparison is exact and includes alpha, so the pixel set to 17 has to survive as well.
  EXPECT_EQ(MagickRGBA(decoded), ImageRGBA(image));
}

}  // namespace

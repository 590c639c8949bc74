#include "llib/graphics/psd_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

using qmtest::ImageRGBA;

// Loads through both stream kinds, which must agree; the memory form's result.
LProcessResult LoadPSD(const std::string& path, LImageBuffer& image, LProcessInterface* process = nullptr,
                       int32_t* bitsPerPixel = nullptr) {
  const std::string bytes = qmtest::ReadFile(path);
  LProcessInterfaceVoid quiet;
  if (!process) process = &quiet;
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  LProcessPSDLoad<LInputStreamBuffer> fromMemory(memory, image);
  const LProcessResult result = Process(*process, fromMemory);
  LImageBuffer again;
  LInputStreamFile file(path.c_str(), 0);
  LProcessPSDLoad<LInputStreamFile> fromFile(file, again);
  EXPECT_EQ(Process(*process, fromFile), result) << path;
  if (result == kLProcessCompleted) {
    EXPECT_TRUE(ImageRGBA(again) == ImageRGBA(image)) << path;
  }
  if (bitsPerPixel) *bitsPerPixel = fromMemory.bitsPerPixel;
  return result;
}

// The composite's colours are matted with white where it is translucent, and ImageMagick
// takes the matte out its own way: alpha everywhere, colour where opaque.
std::string OpaqueColourAndAlpha(std::string rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (uint8_t(rgba[i + 3]) != 255) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
  return rgba;
}

// The composite as ImageMagick decodes it, RGB or RGBA.
std::string MagickComposite(const std::string& path, bool alpha) {
  const qmtest::ToolResult r =
      qmtest::RunTool({qmtest::MagickConvert(), path + "[0]", "-depth", "8", alpha ? "rgba:-" : "rgb:-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return alpha ? OpaqueColourAndAlpha(r.out) : r.out;
}

std::string Colour(const LImageBuffer& image, bool alpha) {
  const std::string rgba = ImageRGBA(image);
  if (alpha) return OpaqueColourAndAlpha(rgba);
  std::string rgb;
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.append(rgba, i, 3);
  return rgb;
}

TEST(PSDLoad, ImageMagickFilesReadWithTheSamePixels) {
  qmtest::TempDir dir;
  const std::string source = dir.file("source.png"), withAlpha = dir.file("alpha.png");
  ASSERT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", source}));
  ASSERT_TRUE(qmtest::Magick({source, "(", "-size", "37x23", "gradient:white-black", ")", "-alpha", "off",
                              "-compose", "copy_opacity", "-composite", withAlpha}));
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int bits;
    bool alpha;
    int tolerance;  // CMYK to RGB: ImageMagick rounds differently
  } cases[] = {
      {"grey", {source, "-colorspace", "gray", "-type", "grayscale"}, 8, false, 0},
      {"indexed", {source, "-colors", "100", "-type", "palette"}, 8, false, 0},
      {"rgb", {source, "-type", "truecolor"}, 24, false, 0},
      {"rgba", {withAlpha, "-type", "truecolormatte"}, 32, true, 0},
      {"cmyk", {source, "-colorspace", "cmyk"}, 32, false, 1},
  };
  for (const Case& c : cases) {
    for (const char* compression : {"None", "RLE"}) {
      for (const char* depth : {"8", "16"}) {
        if (std::string(c.name) == "indexed" && std::string(depth) == "16") continue;
        const std::string name = std::string(c.name) + "-" + compression + "-" + depth;
        const std::string path = dir.file(name + ".psd");
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-depth", depth, "-compress", compression, path});
        ASSERT_TRUE(qmtest::Magick(arguments)) << name;
        LImageBuffer image;
        int32_t bits = 0;
        qmtest::RecordingProcess process;
        ASSERT_EQ(LoadPSD(path, image, &process, &bits), kLProcessCompleted) << name;
        EXPECT_EQ(process.status[0], "Decoding PSD image");
        EXPECT_EQ(image.GetPixelFormat(), c.alpha ? LPF_B8G8R8A8 : LPF_B8G8R8) << name;
        EXPECT_EQ(bits, c.bits * std::stoi(depth) / 8) << name;
        // ImageMagick 6 cannot read its own indexed files back: the colours it wrote instead.
        const std::string expected = std::string(c.name) != "indexed"
                                         ? MagickComposite(path, c.alpha)
                                         : qmtest::RunTool({qmtest::MagickConvert(), source, "-colors", "100", "-type",
                                                            "palette", "-depth", "8", "rgb:-"})
                                               .out;
        // ImageMagick rounds 16-bit samples; the high byte is kept here.
        EXPECT_LE(qmtest::MaxDifference(Colour(image, c.alpha), expected),
                  c.tolerance + (std::string(depth) == "16" ? 1 : 0))
            << name;
      }
    }
  }
}

// Writes the hand-made file named on its input to the path that follows.
const char* kFixtures = R"PY(
import struct, sys
kind, path = sys.stdin.read().split()
def psd(channels=3, h=2, w=3, depth=8, mode=3, colour=b'', data=None, compression=0, sig=b'8BPS', version=1, reserved=b'\0' * 6):
    b = sig + struct.pack('>H', version) + reserved + struct.pack('>HIIHH', channels, h, w, depth, mode)
    b += struct.pack('>I', len(colour)) + colour + struct.pack('>II', 0, 0) + struct.pack('>H', compression)
    if data is None: data = bytes(range(channels * h * w * depth // 8))
    return b + data
cases = {
  'good': psd(),
  'signature': psd(sig=b'8BPX'), 'version2': psd(version=2), 'reserved': psd(reserved=b'\0\0\0\0\0\1'),
  'channels0': psd(channels=0, data=b''), 'channels25': psd(channels=25),
  'rows30001': psd(h=30001, data=b''), 'depth1': psd(depth=1, data=bytes(6)), 'depth32': psd(depth=32),
  'mode0': psd(mode=0), 'mode5': psd(mode=5), 'mode9': psd(mode=9),
  'palette767': psd(channels=1, mode=2, colour=bytes(767)), 'compression2': psd(compression=2),
  'rgbtwo': psd(channels=2),
  'short': psd(data=bytes(17)),
  'shortrle': psd(compression=1, data=struct.pack('>6H', 2, 2, 2, 2, 2, 2) + bytes((0xFE, 7)) * 5),
  'tablepast': psd(compression=1, data=struct.pack('>4H', 2, 2, 2, 2)),
  'cmyk': psd(channels=4, h=1, w=2, mode=4, data=bytes((255, 0, 255, 0, 255, 0, 255, 0))),
  'greyalpha': psd(channels=2, h=1, w=2, mode=1, data=bytes((0xFF, 0x55, 0x00, 0xAA))),
  'rgb5': psd(channels=5, h=1, w=1, data=bytes((10, 20, 30, 40))),
}
open(path, 'wb').write(cases[kind])
)PY";

std::string MakeFixture(const qmtest::TempDir& dir, const std::string& kind) {
  std::string path = dir.file(kind + ".psd");
  qmtest::PythonLines(kFixtures, kind + " " + path);
  return path;
}

TEST(PSDLoad, HandMadeAndDamagedFiles) {
  qmtest::TempDir dir;
  LImageBuffer image;
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "good"), image), kLProcessCompleted);
  // Stored cyan, magenta, yellow and black of 255 is no ink; black 0 is black.
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "cmyk"), image), kLProcessCompleted);
  EXPECT_EQ(ImageRGBA(image), std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\xFF", 8));
  // Grey and alpha as stored (ImageMagick reads its own grey files with alpha differently).
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "greyalpha"), image), kLProcessCompleted);
  EXPECT_EQ(image.GetPixelFormat(), LPF_B8G8R8A8);
  EXPECT_EQ(ImageRGBA(image), std::string("\xFF\xFF\xFF\x00\x55\x55\x55\xAA", 8));
  // The fifth plane is never read: the file ends where it would begin.
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "rgb5"), image), kLProcessCompleted);
  EXPECT_EQ(ImageRGBA(image), std::string("\x0A\x14\x1E\x28", 4));

  for (const char* kind : {"signature", "version2", "reserved", "channels0", "channels25", "rows30001", "depth1",
                           "depth32", "mode0", "mode5", "mode9", "palette767", "compression2", "rgbtwo", "short",
                           "shortrle", "tablepast"}) {
    EXPECT_EQ(LoadPSD(MakeFixture(dir, kind), image), kLProcessFailed) << kind;
  }
  const std::string good = qmtest::ReadFile(dir.file("good.psd"));
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const std::string path = dir.file("cut.psd");
    qmtest::WriteFile(path, good.substr(0, cut));
    EXPECT_EQ(LoadPSD(path, image), kLProcessFailed) << cut << " bytes";
  }
  qmtest::StopAtOnce stop;
  EXPECT_EQ(LoadPSD(dir.file("good.psd"), image, &stop), kLProcessStopped);
}

}  // namespace

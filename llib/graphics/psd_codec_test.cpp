/*
 * Checks PSD loading and saving against ImageMagick, against small files packed by a Python
 * script, and against literal byte strings. LoadPSD decodes a file once from memory and once from
 * disk and expects the same outcome, so a load test covers two stream kinds. SavePSD encodes into
 * a byte array, whose content is compared directly or written to a temporary file for ImageMagick
 * and the reader to decode. Pixels are compared as RGBA strings, reduced by the colour helpers
 * where ImageMagick's result is comparable only in part.
 */
#include "llib/graphics/psd_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "llib/gen/output_stream.h"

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
  // One process object serves both loads, so a process that asks to stop has to stop both of them
  // for the results to agree.
  if (!process) process = &quiet;
  LInputStreamBuffer memory(bytes.data(), bytes.size());
  LProcessPSDLoad<LInputStreamBuffer> fromMemory(memory, image);
  const LProcessResult result = Process(*process, fromMemory);
  LImageBuffer again;
  LInputStreamFile file(path.c_str(), 0);
  LProcessPSDLoad<LInputStreamFile> fromFile(file, again);
  EXPECT_EQ(Process(*process, fromFile), result) << path;
  // Pixels are compared only after a success; a failed or stopped load promises nothing about
  // them.
  if (result == kLProcessCompleted) {
    EXPECT_TRUE(ImageRGBA(again) == ImageRGBA(image)) << path;
  }
  if (bitsPerPixel) *bitsPerPixel = fromMemory.bitsPerPixel;
  return result;
}

// The composite's colours are matted with white where it is translucent, and ImageMagick
// takes the matte out its own way: alpha everywhere, colour where opaque.
std::string OpaqueColourAndAlpha(std::string rgba) {
  // The cast matters where char is signed: an alpha byte of 255 would otherwise compare as -1 and
  // an opaque pixel would lose its colour. A pixel 10 20 30 with alpha 80 becomes 0 0 0 80, while
  // one with alpha 255 stays as it is.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (uint8_t(rgba[i + 3]) != 255) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
  return rgba;
}

// The composite as ImageMagick decodes it, RGB or RGBA.
std::string MagickComposite(const std::string& path, bool alpha) {
  // In a PSD file ImageMagick counts the composite as image 0 and the layers from 1, so [0] keeps
  // layers out of the output.
  const qmtest::ToolResult r =
      qmtest::RunTool({qmtest::MagickConvert(), path + "[0]", "-depth", "8", alpha ? "rgba:-" : "rgb:-"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return alpha ? OpaqueColourAndAlpha(r.out) : r.out;
}

// Brings a loaded image into the form MagickComposite returns, so the two strings compare byte for
// byte: four bytes a pixel with alpha, three without. Both sides must be given the same alpha
// flag, or their lengths differ.
std::string Colour(const LImageBuffer& image, bool alpha) {
  const std::string rgba = ImageRGBA(image);
  if (alpha) return OpaqueColourAndAlpha(rgba);
  std::string rgb;
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.append(rgba, i, 3);
  return rgb;
}

// Five colour kinds, two compressions and two depths make 20 combinations; leaving out indexed at
// 16 bits, once for each compression, gives 18 files.
TEST(PSDLoad, ImageMagickFilesReadWithTheSamePixels) {
  qmtest::TempDir dir;
  const std::string source = dir.file("source.png"), withAlpha = dir.file("alpha.png");
  ASSERT_TRUE(qmtest::Magick({"-size", "37x23", "gradient:red-blue", "-swirl", "200", source}));
  // The second gradient's brightness becomes the alpha, so the picture fades from opaque at the
  // top to transparent at the bottom and covers translucent pixels too.
  ASSERT_TRUE(qmtest::Magick({source, "(", "-size", "37x23", "gradient:white-black", ")", "-alpha", "off",
                              "-compose", "copy_opacity", "-composite", withAlpha}));
  // bits is the expected total for a pixel at 8 bits a channel; tolerance is the largest
  // difference allowed in a byte at that depth.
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
        // An indexed pixel is a one-byte palette index, so that kind has no 16-bit form.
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
        // The total scales with the depth: rgb at 16 bits gives 24 * 16 / 8 = 48, rgba 32 * 16 / 8
        // = 64.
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

// Runs the script for one kind and returns the path written. The script splits its input at white
// space into exactly two words, so neither the kind nor the directory's path may contain a space.
// The file stays in dir, which lets the test below read good.psd again.
std::string MakeFixture(const qmtest::TempDir& dir, const std::string& kind) {
  std::string path = dir.file(kind + ".psd");
  qmtest::PythonLines(kFixtures, kind + " " + path);
  return path;
}

// The fixtures share one layout and differ in a single respect where possible, so "good" has to
// load first: it shows that a refusal further down comes from the changed part and not from the
// layout.
TEST(PSDLoad, HandMadeAndDamagedFiles) {
  qmtest::TempDir dir;
  LImageBuffer image;
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "good"), image), kLProcessCompleted);
  // Stored cyan, magenta, yellow and black of 255 is no ink; black 0 is black.
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "cmyk"), image), kLProcessCompleted);
  // The four planes each hold 255, 0. The first pixel is therefore 255 in all four and comes out
  // white, the second is 0 in all four and comes out black.
  EXPECT_EQ(ImageRGBA(image), std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\xFF", 8));
  // Grey and alpha as stored (ImageMagick reads its own grey files with alpha differently).
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "greyalpha"), image), kLProcessCompleted);
  // The grey plane is FF 55 and the alpha plane 00 AA. The grey under a fully transparent pixel
  // has to survive, hence FF FF FF 00 for the first.
  EXPECT_EQ(image.GetPixelFormat(), LPF_B8G8R8A8);
  EXPECT_EQ(ImageRGBA(image), std::string("\xFF\xFF\xFF\x00\x55\x55\x55\xAA", 8));
  // The fifth plane is never read: the file ends where it would begin.
  ASSERT_EQ(LoadPSD(MakeFixture(dir, "rgb5"), image), kLProcessCompleted);
  // The planes hold 10, 20, 30 and 40, and the fourth becomes the alpha.
  EXPECT_EQ(ImageRGBA(image), std::string("\x0A\x14\x1E\x28", 4));

  // Several of these miss a limit by one: "palette767" is a byte below 256 * 3, and "short" has 17
  // of the 18 bytes that 3 x 2 pixels in three channels need. "shortrle" announces six rows, but
  // its five runs of FE 07, three sevens each, fill only five. "tablepast" ends inside the table
  // of row counts, with four entries of six.
  for (const char* kind : {"signature", "version2", "reserved", "channels0", "channels25", "rows30001", "depth1",
                           "depth32", "mode0", "mode5", "mode9", "palette767", "compression2", "rgbtwo", "short",
                           "shortrle", "tablepast"}) {
    EXPECT_EQ(LoadPSD(MakeFixture(dir, kind), image), kLProcessFailed) << kind;
  }
  const std::string good = qmtest::ReadFile(dir.file("good.psd"));
  // The file is 26 + 12 + 2 + 18 = 58 bytes and its last byte belongs to a pixel, so each cut from
  // 0 to 57 bytes has to fail, wherever in the header, the sections or the data it falls.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const std::string path = dir.file("cut.psd");
    qmtest::WriteFile(path, good.substr(0, cut));
    EXPECT_EQ(LoadPSD(path, image), kLProcessFailed) << cut << " bytes";
  }
  // The whole file loads without this process, so the result can only come from the stop request.
  qmtest::StopAtOnce stop;
  EXPECT_EQ(LoadPSD(dir.file("good.psd"), image, &stop), kLProcessStopped);
}

// Encodes the image and returns the bytes, which after a failure or a stop are whatever had been
// written by then. Without a process of the caller's the status text is checked as well, even for
// a save expected to fail, so the writer has to set it before it refuses a format.
std::string SavePSD(const LImageBuffer& image, LProcessInterface* process = nullptr,
                    LProcessResult expected = kLProcessCompleted) {
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray stream(bytes);
  qmtest::RecordingProcess recording;
  LProcessPSDSave<LOutputStreamByteArray> job(image, stream);
  EXPECT_EQ(Process(process ? *process : recording, job), expected);
  if (!process) { EXPECT_EQ(recording.status[0], "Encoding PSD image"); }
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

// Without alpha: header, three empty sections and the compression code, then the data.
constexpr size_t kDataStart = 26 + 12 + 2;

TEST(PSDSave, RunsAndRawPlanes) {
  LImageBuffer flat(LImageFormat(LPF_B8G8R8, 130, 1));
  // Pixels lie in memory as blue, green, red, while the file stores the red plane first; the 10
  // runs therefore come before the 20 and 30 ones.
  for (int x = 0; x < 130; ++x) memcpy(flat.GetPictureRow(0) + 3 * x, "\x30\x20\x10", 3);
  const std::string bytes = SavePSD(flat);
  ASSERT_GE(bytes.size(), kDataStart);
  // Big-endian fields: version 1, six reserved zeros, 3 channels, height 1, width 0x82 = 130,
  // depth 8, mode 3.
  EXPECT_EQ(bytes.substr(0, 26), std::string("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\1\0\0\0\x82\0\x08\0\x03", 26));
  // Twelve zero bytes are the three empty sections, then come compression 1 and a row count of 4
  // for each plane. A code above 0x80 repeats the next byte 257 - code times: 0x81 gives 128, the
  // longest run, and 0xFF the remaining 2.
  EXPECT_EQ(bytes.substr(26), std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\1"
                                          "\0\4\0\4\0\4"
                                          "\x81\x10\xFF\x10\x81\x20\xFF\x20\x81\x30\xFF\x30",
                                          32))
      << "130 equal bytes are runs of 128 and 2";

  // Literals end where three equal bytes begin; two equal bytes inside one stay literal.
  LImageBuffer mixed(LImageFormat(LPF_B8G8R8, 29, 1));
  // With the 20 zeros that fill the row this codes as 03 and four literals (1 2 2 3), FD 04 for
  // four fours, 00 05 for a single literal, and ED 00 for 257 - 237 = 20 zeros. That is 5 + 2 + 2
  // + 2 = 11 bytes, the 0B in the row counts.
  const uint8_t values[9] = {1, 2, 2, 3, 4, 4, 4, 4, 5};
  memset(mixed.GetPictureRow(0), 0, 29 * 3);
  for (int x = 0; x < 9; ++x) memset(mixed.GetPictureRow(0) + 3 * x, values[x], 3);
  EXPECT_EQ(SavePSD(mixed).substr(kDataStart, 6 + 11),
            std::string("\0\x0B\0\x0B\0\x0B\x03\1\2\2\3\xFD\4\0\5\xED\0", 17));

  // Four pixels or fewer, and data that would not come out smaller, are stored raw.
  LImageBuffer narrow(LImageFormat(LPF_B8G8R8, 4, 2));
  memset(narrow.GetPictureRow(0), 9, 12);
  memset(narrow.GetPictureRow(1), 9, 12);
  // A coded row costs at least a two-byte count and a two-byte run, so four pixels cannot shrink.
  // The two zero bytes in front are the compression code for raw data.
  EXPECT_EQ(SavePSD(narrow).substr(kDataStart - 2), std::string(2, '\0') + std::string(24, '\x09'));
  LImageBuffer noise(LImageFormat(LPF_B8G8R8, 40, 20));
  qmtest::FillPattern(noise, 3);
  const std::string raw = SavePSD(noise);
  EXPECT_EQ(raw.size(), kDataStart + 3 * 40 * 20);
  EXPECT_EQ(raw.substr(kDataStart - 2, 2), std::string(2, '\0'));

  // The sixteen-bit formats widen their channels by repeating the top bits.
  LImageBuffer packed(LImageFormat(LPF_B5G6R5, 5, 1));
  LImageBuffer packedAlpha(LImageFormat(LPF_B5G5R5A1, 5, 1));
  for (int x = 0; x < 5; ++x) {
    // Red 11111 widens to FF, green 100001 to 10000110 = 86, and blue 00001 to 00001000 = 08. In
    // the other word red 10000 becomes 10000100 = 84 and the top bit is the alpha. Five pixels are
    // the narrowest row that may be coded, and FC repeats 257 - 252 = 5 times.
    const uint16_t word565 = uint16_t(0x1F << 11 | 0x21 << 5 | 0x01), word5551 = uint16_t(0x8000 | 0x10 << 10);
    memcpy(packed.GetPictureRow(0) + 2 * x, &word565, 2);
    memcpy(packedAlpha.GetPictureRow(0) + 2 * x, &word5551, 2);
  }
  EXPECT_EQ(SavePSD(packed).substr(kDataStart, 12), std::string("\0\2\0\2\0\2\xFC\xFF\xFC\x86\xFC\x08", 12));
  const std::string withAlpha = SavePSD(packedAlpha);
  LInputStreamBuffer memory(withAlpha.data(), withAlpha.size());
  LImageBuffer back;
  LProcessPSDLoad<LInputStreamBuffer> load(memory, back);
  LProcessInterfaceVoid quiet;
  ASSERT_EQ(Process(quiet, load), kLProcessCompleted);
  std::string expected;
  for (int x = 0; x < 5; ++x) expected += std::string("\x84\0\0\xFF", 4);
  EXPECT_EQ(ImageRGBA(back), expected);

  // Formats without a writer fail; a stop request during the coding stops.
  SavePSD(LImageBuffer(LImageFormat(LPF_R8G8B8A8, 8, 8)), nullptr, kLProcessFailed);
  qmtest::StopAtOnce stop;
  // The same picture saves completely above, so here the stop request alone decides the result.
  SavePSD(flat, &stop, kLProcessStopped);
}

// The composite and, with alpha, the one layer (its blend mode "norm" is ImageMagick's Over).
TEST(PSDSave, ImageMagickReadsOurFilesWithTheSamePixels) {
  qmtest::TempDir dir;
  struct Case {
    const char* name;
    int32_t pf;
    bool bottomUp;
    uint32_t extraStride;
    bool runs;  // else noise, stored raw
  } cases[] = {
      {"24-bit", LPF_B8G8R8, false, 0, true},
      {"32-bit", LPF_B8G8R8A8, false, 0, true},
      {"24-bit with padded rows", LPF_B8G8R8, false, 7, true},
      {"32-bit bottom-up", LPF_B8G8R8A8, true, 0, true},
      {"24-bit bottom-up", LPF_B8G8R8, true, 0, true},
      {"24-bit noise", LPF_B8G8R8, false, 0, false},
      {"32-bit noise", LPF_B8G8R8A8, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LImageFormat format(c.pf, 37, 23, c.bottomUp);
    // Widens the rows after the format has worked out its own stride, so a writer that assumed
    // tightly packed rows would pick up padding as pixels.
    format.stride += c.extraStride;
    LImageBuffer image(format);
    ASSERT_TRUE(image.IsValid());
    qmtest::FillPattern(image, 11);
    // Long runs as well as noise, so both codings appear.
    const size_t pixel = c.pf == LPF_B8G8R8 ? 3 : 4;
    // Sixteen rows get 30 equal pixels of their 37, each row its own value from 4 * 13 = 52 to 19
    // * 13 = 247, which still fits a byte. In the 32-bit cases the alpha takes that value too.
    // Noise cases skip the loop and remain incompressible.
    for (int y = 4; y < 20 && c.runs; ++y) memset(image.GetPictureRow(y), y * 13, 30 * pixel);
    const std::string path = dir.file("out.psd");
    const std::string bytes = SavePSD(image);
    const bool alpha = c.pf == LPF_B8G8R8A8;
    qmtest::WriteFile(path, bytes);
    const std::string expected = ImageRGBA(image);

    // ImageMagick takes the composite as opaque once the file has a layer.
    const std::string flat = qmtest::RunTool({qmtest::MagickConvert(), path + "[0]", "-depth", "8", "rgba:-"}).out;
    EXPECT_TRUE(flat == qmtest::Opaque(expected));
    LImageBuffer back;
    ASSERT_EQ(LoadPSD(path, back), kLProcessCompleted);
    // Unlike ImageMagick, the reader takes the composite's fourth channel as alpha, so the full
    // RGBA has to come back.
    EXPECT_TRUE(ImageRGBA(back) == expected);
    const std::string coding = c.runs ? "RLE" : "None";
    // identify prints one entry an image: scene, alpha, size and coding. A file with alpha lists
    // the layer as a second entry, and both must use the same coding.
    EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%p:%A:%wx%h:%C,", path}).out,
              "0:False:37x23:" + coding + "," + (alpha ? "1:True:37x23:" + coding + "," : ""));
    if (!alpha) continue;
    const qmtest::ToolResult info = qmtest::RunTool({"identify", "-verbose", path});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // The text opens with the first "Image:", so searching from position 1 finds the second one,
    // which starts the layer's description.
    const size_t second = info.out.find("Image:", 1);
    ASSERT_NE(second, std::string::npos);
    const std::string layerInfo = info.out.substr(second);
    for (const char* line : {"Scene: 1 of 2", "Type: TrueColorAlpha", "Compose: Over", "psd:layer.opacity: 65535"})
      EXPECT_NE(layerInfo.find(line), std::string::npos) << line;
    const std::string layer = qmtest::RunTool({qmtest::MagickConvert(), path + "[1]", "-depth", "8", "rgba:-"}).out;
    EXPECT_TRUE(layer == expected);
  }
}

}  // namespace

/*
 * Checks the encoder's output by reading it back: Parse walks the blocks in the bytes, while
 * giftext and Pillow serve as independent readers. Writer drives a whole LGIFEncoder on a
 * temporary file, and GreyFile puts a file together from the single blocks so that a test can
 * choose the exact palette indices. The failure tests write to memory and look at how many bytes
 * and frames got there.
 */
#include "llib/graphics/gif_encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "llib/graphics/image.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/lzw_codec.h"
#include "llib/unix/file_stream.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// The blocks of a GIF file as they lie in the bytes.
struct Frame {
  // These stay -1 when no graphic control block came before the image.
  int gcePacked = -1, delay = -1, transparentIndex = -1;
  int left = 0, top = 0, width = 0, height = 0, packed = 0, tableEntries = 0, codeSize = 0;
  std::vector<int> subblocks;
};
struct Parsed {
  std::string signature;
  int width = 0, height = 0, packed = -1;
  int loop = -1;  // -1: no looping block
  std::vector<Frame> frames;
  bool trailer = false;
};

// Reads beyond the end give -1, which ends the sub-block loops, so a truncated file yields the
// frames found so far. An unknown block stops the walk and leaves trailer false; fewer than 13
// bytes give the defaults.
Parsed Parse(const std::string& s) {
  Parsed p;
  auto u8 = [&](size_t i) { return i < s.size() ? int(uint8_t(s[i])) : -1; };
  auto u16 = [&](size_t i) { return u8(i) | u8(i + 1) << 8; };
  if (s.size() < 13) return p;
  p.signature = s.substr(0, 6);
  p.width = u16(6);
  p.height = u16(8);
  p.packed = u8(10);
  size_t i = 13;
  // Three bytes for each of 2^(field + 1) entries: a field of 7 skips 3 << 8 = 768 bytes.
  if (p.packed & 0x80) i += 3u << ((p.packed & 7) + 1);
  // A graphic control block belongs to the next image, so its values wait here and are reset once
  // a frame has taken them.
  Frame pending;
  while (i < s.size()) {
    const int b = u8(i);
    if (b == 0x3B) {
      // Counts only as the very last byte, so anything written behind it shows up as a failure.
      p.trailer = i + 1 == s.size();
      break;
    }
    if (b == 0x21) {
      const int label = u8(i + 1);
      // j stands on the block's length byte; the fields follow from j + 1.
      size_t j = i + 2;
      if (label == 0xF9) {
        pending.gcePacked = u8(j + 1);
        pending.delay = u16(j + 2);
        pending.transparentIndex = u8(j + 4);
      } else if (label == 0xFF && s.compare(j + 1, 11, "NETSCAPE2.0") == 0) {
        // Behind the length byte come 11 identifying characters, the sub-block's length and its
        // leading 1, which puts the count at j + 14.
        p.loop = u16(j + 14);
      }
      // Steps over the first block, then over the sub-blocks up to the 0 that ends them, so
      // extensions of other kinds are skipped too.
      j += 1 + size_t(u8(j));
      while (u8(j) > 0) j += 1 + size_t(u8(j));
      i = j + 1;
    } else if (b == 0x2C) {
      Frame f = pending;
      pending = Frame();
      f.left = u16(i + 1);
      f.top = u16(i + 3);
      f.width = u16(i + 5);
      f.height = u16(i + 7);
      f.packed = u8(i + 9);
      i += 10;
      if (f.packed & 0x80) {
        f.tableEntries = 1 << ((f.packed & 7) + 1);
        i += size_t(3 * f.tableEntries);
      }
      // The code size byte lies between the table and the first sub-block. Only the sub-blocks'
      // lengths are kept; the codes themselves are left to Pillow.
      f.codeSize = u8(i++);
      while (u8(i) > 0) {
        f.subblocks.push_back(u8(i));
        i += 1 + size_t(u8(i));
      }
      ++i;
      p.frames.push_back(f);
    } else {
      break;
    }
  }
  return p;
}

// Gives exactly the asked number of different colours, as long as it is at most 256 and there are
// that many pixels: red is 255 - c, so no two values of c agree. A transparent corner adds one
// palette entry on top.
LImageBuffer Colours(int width, int height, int colours, bool transparentCorner = false) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.GetPictureRow(y);
    for (int x = 0; x < width; ++x) {
      const int c = (y * width + x) % colours;
      uint8_t* p = row + x * 4;
      p[0] = uint8_t(c * 7);
      p[1] = uint8_t(c * 3 + 10);
      p[2] = uint8_t(255 - c);
      p[3] = transparentCorner && x == 0 && y == 0 ? 0 : 255;
    }
  }
  return image;
}

std::string GifText(const std::string& path) {
  if (!qmtest::RequireTool("giftext")) return {};
  const qmtest::ToolResult r = qmtest::RunTool({"giftext", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The order of the members matters. The path needs the directory, and the encoder is destroyed
// first, while the stream its destructor may write to still exists.
struct Writer {
  qmtest::TempDir dir;
  std::string path = dir.file("out.gif");
  LOutputStreamFile stream;
  LGIFEncoder<LOutputStreamFile> encoder;
  Writer(uint16_t w, uint16_t h, int loop) : encoder(stream, w, h, loop) { EXPECT_TRUE(encoder.OpenStream(path.c_str())); }
  LProcessResult Add(const LImageBuffer& image, unsigned delay = 100, uint16_t left = 0, uint16_t top = 0) {
    LProcessInterfaceVoid process;
    return encoder.AddFrame(process, image, left, top, delay, false, 256);
  }
  // Finalise has to come first, since CloseStream alone leaves the file without a trailer. The
  // file is read only after closing.
  std::string End() {
    EXPECT_TRUE(encoder.Finalise());
    encoder.CloseStream();
    return qmtest::ReadFile(path);
  }
};

// A file of one frame whose pixels are these bytes as they come, against 256 greys.
std::string GreyFile(const std::vector<uint8_t>& pixels, int width, int height) {
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray out(bytes);
  LGIFBlockBuffer start;
  LGIFHeader().Put(start);
  // No global table is declared, so the frame has to bring the local one built below.
  LGIFLogicalScreenDescriptor(uint16_t(width), uint16_t(height), 0, 0).Put(start);
  out.WriteBase(start.GetData(), start.GetSize());
  LGIFColorTable* table = new LGIFColorTable;
  table->colours.SetArrayCapacity(256);
  table->colours.SetSize(256);
  // Entry i is grey i, so an index and the grey it stands for are the same number. PillowIndices
  // relies on this.
  for (int i = 0; i < 256; ++i) table->colours[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
  LGIFImageFrame frame(0, 0, uint16_t(width), uint16_t(height), 256, table);
  LProcessInterfaceVoid process;
  EXPECT_EQ(frame.Encode(process, pixels.data(), pixels.size()), kLProcessCompleted);
  EXPECT_EQ(frame.Write(process, out), kLProcessCompleted);
  // The trailer is written by hand because no LGIFEncoder, and so no Finalise, takes part here.
  out.WriteUInt8(0x3B);
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

// The palette indices of each file as Pillow decodes them, concatenated.
std::string PillowIndices(const std::vector<std::string>& paths) {
  // One run of Python decodes all the files. Pillow may open a file as palette or as greyscale;
  // with GreyFile's table both give the same byte for a pixel, and the assertion rejects other
  // modes, whose bytes would not be indices.
  std::vector<std::string> argv = {"/usr/bin/python3", "-c",
                                   "import sys\nfrom PIL import Image\n"
                                   "for p in sys.argv[1:]:\n"
                                   "    im = Image.open(p)\n"
                                   "    assert im.mode in ('P', 'L'), im.mode\n"
                                   "    sys.stdout.buffer.write(im.tobytes())\n"};
  argv.insert(argv.end(), paths.begin(), paths.end());
  const qmtest::ToolResult r = qmtest::RunTool(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

}  // namespace

TEST(GIFEncoder, BlocksReadBackWithGiftext) {
  struct Case {
    const char* name;
    int colours;
    int loop;
    unsigned delay;
    bool transparent;
    // The table is rounded up to a power of two and the code size is at least 2: one colour gives
    // 2 and 2, 129 give 256 and 8. Five colours and the transparent entry make 6, hence 8 and 3.
    int tableEntries, codeSize;
  } cases[] = {
      {"one colour", 1, -1, 105, false, 2, 2},
      {"three colours, looping", 3, 0, 40, false, 4, 2},
      {"four colours, looping 5 times", 4, 5, 1000, false, 4, 2},
      {"129 colours", 129, -1, 9, false, 256, 8},
      {"transparent pixels", 5, -1, 100, true, 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Writer w(40, 30, c.loop);
    ASSERT_EQ(w.Add(Colours(40, 30, c.colours, c.transparent), c.delay), kLProcessCompleted);
    const Parsed p = Parse(w.End());
    EXPECT_EQ(p.signature, "GIF89a");
    // encoderPalette is left empty, so the screen descriptor announces no table and the frame
    // carries its own.
    EXPECT_EQ(p.packed, 0) << "no global table";
    EXPECT_EQ(p.loop, c.loop);
    ASSERT_EQ(p.frames.size(), 1u);
    const Frame& f = p.frames[0];
    // The delay is rounded down to hundredths of a second: 105 ms reads back as 10 and 9 ms as 0.
    EXPECT_EQ(f.delay, int(c.delay / 10));
    EXPECT_EQ(f.tableEntries, c.tableEntries);
    EXPECT_EQ(f.codeSize, c.codeSize);
    EXPECT_EQ(f.gcePacked & 1, c.transparent ? 1 : 0);
    // The transparent colour is the palette's last entry.
    EXPECT_EQ(f.transparentIndex, c.transparent ? c.colours : 0);
    EXPECT_TRUE(p.trailer);

    const std::string text = GifText(w.path);
    EXPECT_TRUE(Has(text, "Screen Size - Width = 40, Height = 30.")) << text;
    EXPECT_FALSE(Has(text, "Has Global Color Map")) << text;
    EXPECT_TRUE(Has(text, "DelayTime: " + std::to_string(c.delay / 10))) << text;
    EXPECT_TRUE(Has(text, std::string("Transparency on: ") + (c.transparent ? "yes" : "no"))) << text;
    // A loop value of 0 still writes the block, as it means for ever; only a negative one leaves
    // it out.
    EXPECT_EQ(Has(text, "application block (Ext Code = 255"), c.loop >= 0) << text;
    EXPECT_TRUE(Has(text, "GIF file terminated normally.")) << text;
  }
}

TEST(GIFEncoder, CodedBytesGoInSubblocksOf255AndAnEmptyCanvasTakesTheFramesExtent) {
  // Random pixel counts until the coding is exactly one full sub-block.
  std::mt19937 random(7);
  std::vector<uint8_t> pixels;
  size_t coded = 0;
  // The loop ends before the next resize, so pixels still holds the run that coded to 255 bytes.
  // That length is the edge case: a full sub-block must be followed directly by the terminator.
  for (int n = 200; n < 400 && coded != 255; ++n) {
    pixels.resize(size_t(n));
    for (uint8_t& b : pixels) b = uint8_t(random());
    // The frame is never written, only measured, so it needs no table.
    LGIFImageFrame frame(0, 0, uint16_t(n), 1, 256, nullptr);
    LProcessInterfaceVoid process;
    ASSERT_EQ(frame.Encode(process, pixels.data(), pixels.size()), kLProcessCompleted);
    coded = frame.GetCodedSize();
  }
  // Makes sure the search found such a run; without it the checks below would prove nothing.
  ASSERT_EQ(coded, 255u);
  Parsed p = Parse(GreyFile(pixels, int(pixels.size()), 1));
  ASSERT_EQ(p.frames.size(), 1u);
  EXPECT_EQ(p.frames[0].subblocks, std::vector<int>{255});
  EXPECT_TRUE(p.trailer);

  // 100,000 random bytes: 392 full sub-blocks then a shorter one.
  pixels.resize(100000);
  for (uint8_t& b : pixels) b = uint8_t(random());
  p = Parse(GreyFile(pixels, 1000, 100));
  ASSERT_EQ(p.frames.size(), 1u);
  const std::vector<int>& blocks = p.frames[0].subblocks;
  ASSERT_GT(blocks.size(), 2u);
  for (size_t i = 0; i + 1 < blocks.size(); ++i) ASSERT_EQ(blocks[i], 255) << i;
  EXPECT_LT(blocks.back(), 256);

  Writer w(0, 0, -1);
  ASSERT_EQ(w.Add(Colours(10, 5, 2), 100, 0, 0), kLProcessCompleted);
  ASSERT_EQ(w.Add(Colours(4, 4, 2), 100, 20, 3), kLProcessCompleted);
  EXPECT_EQ(w.encoder.GetFrameCount(), 2u);
  p = Parse(w.End());
  // The largest right and bottom edges count, not the largest frame: max(10, 20 + 4) = 24 across
  // and max(5, 3 + 4) = 7 down.
  EXPECT_EQ(p.width, 24);
  EXPECT_EQ(p.height, 7);
  ASSERT_EQ(p.frames.size(), 2u);
  EXPECT_EQ(p.frames[1].left, 20);
  EXPECT_EQ(p.frames[1].top, 3);
  EXPECT_TRUE(Has(GifText(w.path), "Screen Size - Width = 24, Height = 7.")) << GifText(w.path);
}

TEST(GIFEncoder, BadInputFailsWithoutWriting) {
  LProcessInterfaceVoid process;
  const LImageBuffer image = Colours(10, 10, 3);
  struct Case {
    const char* name;
    uint16_t left, top;
    size_t encoderPalette;  // entries; 0 for a palette made from the frame
    bool closed;
  } cases[] = {
      {"beyond 65535 across", 65530, 0, 0, false}, {"beyond 65535 down", 0, 65526, 0, false},
      {"a closed encoder", 0, 0, 0, true},         {"an encoder palette of 1", 0, 0, 1, false},
      {"an encoder palette of 257", 0, 0, 257, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray stream(bytes);
    LGIFEncoder<LOutputStreamByteArray> encoder(stream, 0, 0, 0);
    if (c.closed) encoder.CloseStream();
    encoder.encoderPalette.Resize(c.encoderPalette);
    EXPECT_EQ(encoder.AddFrame(process, image, c.left, c.top, 100, c.encoderPalette > 0, 256), kLProcessFailed);
    // These refusals come before the file's start is written, so not even the signature may be
    // there. It has to be checked inside the loop body, because the encoder's destructor ends the
    // file when it is still open.
    EXPECT_EQ(bytes.GetSize(), 0u);
    EXPECT_EQ(encoder.GetFrameCount(), 0u);
  }

  // A stop request: no frame.
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray stream(bytes);
  LGIFEncoder<LOutputStreamByteArray> encoder(stream, 10, 10, -1);
  qmtest::StopAtOnce stop;
  EXPECT_EQ(encoder.AddFrame(stop, image, 0, 0, 100, false, 256), kLProcessStopped);
  EXPECT_EQ(encoder.GetFrameCount(), 0u);
  // Frames are counted here instead of bytes, since the start is written before the stop request
  // is seen.
  EXPECT_EQ(Parse(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize())).frames.size(), 0u);

  // An encoder already open on an open file refuses to open another and is closed.
  qmtest::TempDir dir;
  LOutputStreamFile file;
  LGIFEncoder<LOutputStreamFile> fileEncoder(file, 10, 10, -1);
  ASSERT_TRUE(fileEncoder.OpenStream(dir.file("a.gif").c_str()));
  EXPECT_FALSE(fileEncoder.OpenStream(dir.file("b.gif").c_str()));
  EXPECT_EQ(fileEncoder.AddFrame(process, image, 0, 0, 100, false, 256), kLProcessFailed);
}

TEST(GIFEncoder, PillowDecodesTheCodesToTheInput) {
  qmtest::TempDir dir;
  std::mt19937 random(11);
  std::vector<std::string> paths;
  std::string expected;
  // The pixels are appended in the order of the paths, so that one comparison covers all the
  // files' decoded bytes. The assertion leaves only this lambda, not the test.
  auto add = [&](const std::vector<uint8_t>& pixels, int width, int height) {
    paths.push_back(dir.file(std::to_string(paths.size()) + ".gif"));
    ASSERT_TRUE(qmtest::WriteFile(paths.back(), GreyFile(pixels, width, height)));
    expected.append(pixels.begin(), pixels.end());
  };
  std::vector<uint8_t> pixels(100000);
  for (uint8_t& b : pixels) b = uint8_t(random());  // the dictionary fills and resets dozens of times
  add(pixels, 1000, 100);
  // A single value is the opposite extreme: the matches keep getting longer, and a decoder meets
  // codes it has not yet completed.
  std::fill(pixels.begin(), pixels.end(), uint8_t(77));
  add(pixels, 1000, 100);
  // Short runs over few values cross every width change, also at the very end.
  for (int n = 1; n < 700; n += 3) {
    // Lengths 1, 4, 7 and so on up to 697 make 233 files, so the final code falls at many
    // different points of the dictionary's growth.
    std::vector<uint8_t> small(static_cast<size_t>(n));
    for (uint8_t& b : small) b = uint8_t(random() % 3);
    add(small, n, 1);
  }
  const std::string decoded = PillowIndices(paths);
  ASSERT_EQ(decoded.size(), expected.size());
  // Compared as a plain truth value so that a mismatch doesn't print hundreds of thousands of raw
  // bytes.
  EXPECT_TRUE(decoded == expected);
}

TEST(GIFEncoder, EmptyInputAndShortMemoryFailTheFrameAndWriteNothing) {
  LProcessInterfaceVoid process;
  LSizedArray<unsigned char> out;
  const unsigned char byte = 1;
  // Null pixels and a count of 0 are each refused on their own, whatever the other argument is.
  EXPECT_EQ(LLZWCodec(8).Encode(process, out, nullptr, 10, true), kLProcessFailed);
  EXPECT_EQ(LLZWCodec(8).Encode(process, out, &byte, 0, true), kLProcessFailed);

  std::mt19937 random(3);
  LImageBuffer image(LImageFormat(LPF_B8G8R8, 400, 300));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400 * 3; ++x) image.GetPictureRow(y)[x] = uint8_t(random());
  LSizedArray<unsigned char> bytes;
  LOutputStreamByteArray stream(bytes);
  LGIFEncoder<LOutputStreamByteArray> encoder(stream, 400, 300, -1);
  // A shared palette spares the frame the palette search and puts a global table into the file's
  // start, which the byte count below includes.
  encoder.encoderPalette.Resize(256);
  for (int i = 0; i < 256; ++i) {
    LPFB8G8R8& grey = encoder.encoderPalette[i];
    grey.b = grey.g = grey.r = uint8_t(i);
  }
  size_t before = 0;
  {
    // Random pixels code to more than a whole frame of bytes; the limit lets only 64 KiB grow.
    LQuantiseAllocationLimit limit(65536);
    EXPECT_EQ(encoder.AddFrame(process, image, 0, 0, 100, true, 256), kLProcessFailed);
    // Taken before the encoder is destroyed, as its destructor still appends a trailer.
    before = bytes.GetSize();
  }
  const Parsed p = Parse(std::string(reinterpret_cast<const char*>(bytes.GetData()), before));
  EXPECT_EQ(p.frames.size(), 0u);
  // 6 bytes of signature, 7 of screen descriptor and 256 * 3 of global table; a loop of -1 adds no
  // looping block. A graphic control block written ahead of the failure would make it 8 more.
  EXPECT_EQ(before, 13u + 768u) << "the file's start, nothing of the frame";
  EXPECT_EQ(encoder.GetFrameCount(), 0u);
}

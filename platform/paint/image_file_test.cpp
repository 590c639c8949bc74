/*
 * Feeds the decoder small files whose headers claim far more than they hold, and ordinary files
 * beside them. A Python script and image tools make the files in a temporary directory, a memory
 * source serves their bytes, and a recording target notes how much memory for rows was requested.
 * The tests check that such files are refused before that request, that the header checks single
 * out the right files, and that the byte limit grows with the file or at the caller's wish. The
 * tools must be installed for them to pass.
 */
#include "platform/paint/image_file.h"
#include "platform/paint/image_file_claims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "testsupport/camera_raw_fixture.h"
#include "testsupport/test_support.h"

namespace {

using platform::paint::DecodeImageFile;
using platform::paint::ImageDecodeByteLimit;
using platform::paint::ImageFileProperties;
using platform::paint::ImageFileType;

// Serves a copy of the bytes it is given, so a temporary string may be passed in.
class MemorySource : public platform::paint::ImageByteSource {
public:
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  uint64_t GetSize() override { return bytes_.size(); }
  size_t GetBytesAt(uint64_t position, void* destination, size_t count) override {
    // Also keeps the subtraction in the next line from wrapping.
    if (position >= bytes_.size()) return 0;
    size_t n = std::min<size_t>(count, bytes_.size() - size_t(position));
    memcpy(destination, bytes_.data() + position, n);
    return n;
  }

private:
  std::string bytes_;
};

// Notes the largest picture asked for; gives memory only for small ones, so that a
// decoder without a bound never gets a bomb's memory here either.
class RecordingTarget : public platform::paint::ImageDecodeTarget {
public:
  // A limit of 0 means the default of the base class, not a limit of no bytes.
  explicit RecordingTarget(uint64_t limit = 0) : limit_(limit) {}
  uint8_t* PrepareBGRA(int width, int height, size_t& stride) override {
    // Widened first: 30000 x 30000 x 4 is 3600000000, too much for an int.
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    // Noted before the refusal below, so that a refused request still shows up in the test.
    largest = std::max(largest, bytes);
    if (bytes > (uint64_t(64) << 20)) return nullptr;
    rows.assign(size_t(bytes), 0);
    stride = size_t(width) * 4;
    return rows.data();
  }
  uint64_t GetByteLimit(uint64_t fileBytes) override {
    return limit_ ? limit_ : platform::paint::ImageDecodeTarget::GetByteLimit(fileBytes);
  }

  uint64_t largest = 0;
  std::vector<uint8_t> rows;

private:
  uint64_t limit_;
};

// Small files that claim huge pictures (or huge parts): made whole by python, or small
// pictures of ImageMagick and OpenJPEG with the sizes in their headers changed.
const char* kBombs = R"PY(
import struct, sys, zlib
kind, path = sys.stdin.read().split()
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
def png(w, h, rows):
    idat = zlib.compress((b'\0' * (1 + w * 4)) * rows, 9)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', idat) + chunk(b'IEND', b''))
if kind == 'png':
    out = png(30000, 30000, 0)
elif kind == 'pngrows':
    out = png(16000, 16000, 16)
elif kind == 'pngchunk':
    # A small picture, then a chunk that claims 2 GiB the file does not have.
    whole = png(16, 16, 16)
    out = whole[:33] + struct.pack('>I', 0x7FFFFFF0) + b'tEXt' + whole[33:]
else:
    d = bytearray(open(path, 'rb').read())
    if kind == 'jpeg':
        at = d.index(b'\xff\xc0')
        d[at + 5:at + 9] = struct.pack('>HH', 30000, 30000)
    elif kind == 'gif':
        d[6:10] = struct.pack('<HH', 65535, 65535)
        at = d.index(b'\x2c', 13)
        d[at + 5:at + 9] = struct.pack('<HH', 65535, 65535)
    elif kind in ('tiff', 'tiffsamples'):
        # 30000 x 30000, or 8000 x 8 pixels of 65535 samples each.
        size = {256: 30000, 257: 30000} if kind == 'tiff' else {256: 8000, 257: 8, 278: 8, 277: 65535}
        ifd = struct.unpack('<I', d[4:8])[0]
        for i in range(struct.unpack('<H', d[ifd:ifd + 2])[0]):
            e = ifd + 2 + 12 * i
            tag, typ = struct.unpack('<HH', d[e:e + 4])
            if tag in size:
                d[e + 8:e + 12] = struct.pack('<HH', size[tag], 0) if typ == 3 else struct.pack('<I', size[tag])
    elif kind == 'j2k':
        at = d.index(b'\xff\x51')
        d[at + 6:at + 14] = struct.pack('>II', 30000, 30000)
        d[at + 22:at + 30] = struct.pack('>II', 30000, 30000)
    elif kind == 'j2ktiles':
        # A picture within the bound, in 62500 tiles that the decoder keeps a record of each.
        at = d.index(b'\xff\x51')
        d[at + 6:at + 14] = struct.pack('>II', 8000, 8000)
        d[at + 22:at + 30] = struct.pack('>II', 32, 32)
    out = bytes(d)
open(path, 'wb').write(out)
)PY";

// The name is both the kind the script is asked for and the label in failure messages.
struct Bomb {
  const char* name;
  ImageFileType hint;
  std::string bytes;
};

// Makes one file of each kind and reads it back. The png kinds are written from nothing; the
// others change a file in place, so that file has to exist before made is called for it.
std::vector<Bomb> MakeBombs(const qmtest::TempDir& dir) {
  std::vector<Bomb> bombs;
  auto made = [&](const char* name, ImageFileType hint, const std::string& path) {
    // The script splits its input at white space, so the path must contain none.
    qmtest::PythonLines(kBombs, std::string(name) + " " + path);
    bombs.push_back({name, hint, qmtest::ReadFile(path)});
  };
  made("png", ImageFileType::kPNG, dir.file("bomb.png"));
  made("pngrows", ImageFileType::kPNG, dir.file("rows.png"));
  made("pngchunk", ImageFileType::kPNG, dir.file("chunk.png"));
  for (const auto& [name, hint, file] : {std::tuple{"jpeg", ImageFileType::kJPEG, "small.jpg"},
                                         std::tuple{"gif", ImageFileType::kGIF, "small.gif"},
                                         std::tuple{"tiff", ImageFileType::kTIFF, "small.tif"}}) {
    const std::string path = dir.file(file);
    qmtest::ToolResult r = qmtest::RunTool(
        {"convert", "-size", "16x16", "gradient:red-blue", "-compress", "none", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    made(name, hint, path);
  }
  // A second TIFF, because small.tif has already been changed by the loop above.
  qmtest::RunTool({"convert", "-size", "16x16", "gradient:red-blue", "-compress", "none",
                   dir.file("samples.tif")});
  made("tiffsamples", ImageFileType::kTIFF, dir.file("samples.tif"));
  const std::string grid = dir.file("grid.png"), j2k = dir.file("small.j2k");
  EXPECT_EQ(qmtest::RunTool({"convert", "-size", "16x16", "gradient:red-blue", grid}).exitCode, 0);
  qmtest::ToolResult r = qmtest::RunTool({"opj_compress", "-n", "2", "-i", grid, "-o", j2k});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Copied before the next line overwrites small.j2k, as both kinds need the unchanged file.
  qmtest::WriteFile(dir.file("tiles.j2k"), qmtest::ReadFile(j2k));
  made("j2k", ImageFileType::kJPEG2000, j2k);
  made("j2ktiles", ImageFileType::kJPEG2000, dir.file("tiles.j2k"));
  const std::string raw = dir.file("claim.dng");
  // 15000 x 15000 pixels would take 900000000 bytes as BGRA, well over the 256 MiB default.
  qmtest::PythonLines(qmtest::kLinearDNG, raw + " 1 15000 15000");
  bombs.push_back({"dng", ImageFileType::kCameraRaw, qmtest::ReadFile(raw)});
  return bombs;
}

TEST(ImageFile, SmallFilesClaimingHugePicturesAreRefusedBeforeTheirMemoryIsTaken) {
  qmtest::TempDir dir;
  for (Bomb& bomb : MakeBombs(dir)) {
    // Files this small leave the limit at its default: 16384 bytes times 128 is only 2 MiB.
    ASSERT_LT(bomb.bytes.size(), 16384u) << bomb.name;
    MemorySource source(bomb.bytes);
    RecordingTarget target;
    ImageFileProperties properties;
    EXPECT_FALSE(DecodeImageFile(source, bomb.hint, target, properties)) << bomb.name;
    // 0 shows that PrepareBGRA was not called at all, which the false result alone would not
    // prove.
    EXPECT_EQ(target.largest, 0u) << bomb.name << ": rows were asked for";
  }
}

// The claims that the PNG and TIFF libraries would take memory for are judged first;
// ordinary files of both kinds pass.
TEST(ImageFile, ChunksAndStripsAreJudgedBeforeTheLibrariesBelieveThem) {
  qmtest::TempDir dir;
  // The limit for an empty file is the plain default, 268435456 bytes.
  const uint64_t limit = ImageDecodeByteLimit(0);
  for (const Bomb& bomb : MakeBombs(dir)) {
    MemorySource source(bomb.bytes);
    // Only the file with the false chunk length fails. The other PNG bombs claim too many pixels,
    // but their chunks are intact, and files that are no PNG pass.
    EXPECT_EQ(platform::paint::PngChunksFitTheFile(source), std::string(bomb.name) != "pngchunk")
        << bomb.name;
    // The raw file claims one strip of 1.35 GB.
    const bool hugeParts =
        std::string(bomb.name) == "tiffsamples" || std::string(bomb.name) == "dng";
    // The plain tiff bomb passes, since its strip height is left as the tool wrote it and one
    // strip stays small. In tiffsamples, 8000 x 8 pixels of 65535 samples need over 4 GB even at 8
    // bits each.
    EXPECT_EQ(platform::paint::TiffPartsFitTheLimit(source, limit), !hugeParts) << bomb.name;
  }
  for (const char* name : {"plain.png", "plain.tif", "tiles.tif"}) {
    const std::string path = dir.file(name);
    std::vector<std::string> argv = {"convert", "-size", "300x200", "gradient:red-blue"};
    if (std::string(name) == "tiles.tif")
      argv.insert(argv.end(), {"-define", "tiff:tile-geometry=64x64"});
    // The output path has to be the last argument, after any options.
    argv.push_back(path);
    ASSERT_EQ(qmtest::RunTool(argv).exitCode, 0) << name;
    MemorySource source(qmtest::ReadFile(path));
    EXPECT_TRUE(platform::paint::PngChunksFitTheFile(source)) << name;
    EXPECT_TRUE(platform::paint::TiffPartsFitTheLimit(source, limit)) << name;
    const bool tiff = std::string(name) != "plain.png";
    // 8192 bytes are too few for one part: a 64 x 64 tile of three 8-bit samples takes 12288, and
    // a strip 300 pixels wide passes the mark at its tenth row. The PNG passes, being no TIFF.
    EXPECT_EQ(platform::paint::TiffPartsFitTheLimit(source, 64 * 64 * 2), !tiff)
        << name << ": a part needs more";
    RecordingTarget target;
    ImageFileProperties properties;
    EXPECT_TRUE(DecodeImageFile(source, ImageFileType::kAny, target, properties)) << name;
    EXPECT_EQ(properties.width, 300) << name;
  }
}

TEST(ImageFile, TheBoundIsQtsDefaultUnlessTheFileOrTheCallerAsksForMore) {
  constexpr uint64_t kDefault = uint64_t(256) << 20;
  EXPECT_EQ(ImageDecodeByteLimit(0), kDefault);
  // 1 MiB times 128 is 128 MiB, still under the default, so the default stands.
  EXPECT_EQ(ImageDecodeByteLimit(1 << 20), kDefault);
  // 32 pixels a byte at 4 bytes each make the factor 128; 30 MiB then allow 3840 MiB.
  EXPECT_EQ(ImageDecodeByteLimit(uint64_t(30) << 20), (uint64_t(30) << 20) * 128)
      << "a 120-megapixel photograph";
  // Multiplying this size by 128 would wrap in 64 bits; the limit must not drop below the default
  // because of it.
  EXPECT_GE(ImageDecodeByteLimit(UINT64_MAX), kDefault);

  // A caller that expects a huge picture from a small file is asked.
  qmtest::TempDir dir;
  const std::string path = dir.file("bomb.png");
  qmtest::PythonLines(kBombs, "png " + path);
  MemorySource source(qmtest::ReadFile(path));
  // Lifts the byte limit, so that the decoder goes on to ask for the rows.
  RecordingTarget target(UINT64_MAX);
  ImageFileProperties properties;
  // Still false, because the target itself gives no more than 64 MiB. The size noted below proves
  // that the request was made this time.
  EXPECT_FALSE(DecodeImageFile(source, ImageFileType::kPNG, target, properties));
  EXPECT_EQ(target.largest, uint64_t(30000) * 30000 * 4);
}

}  // namespace

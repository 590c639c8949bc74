// Still pictures prepared once into the render cache: the raw entry checked against
// ImageMagick's own fit of the same file, the reuse of an entry, keys that follow the
// file, and entries that went bad on disk.
#include "engine/image_video_source_base.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

using namespace qmtest;

// The output size of all sources here. Its 4:3 shape leaves bars beside most of the test pictures,
// so the centring is tested too.
constexpr int kW = 160, kH = 120;

// Each test starts with an empty folder and its own cache manager, so an entry found in a test was
// made by that test.
class CachedStillImage : public ::testing::Test {
protected:
  void SetUp() override {
    QMSetPreviewResolution(kW, kH);
    ASSERT_TRUE(RequireTool("convert"));
    ASSERT_TRUE(RequireTool("compare"));
    root = TestRoot() + "/still_image_source";
    // Entries left by an earlier run would otherwise be found under the same keys and hide a
    // failure to prepare.
    RunTool({"rm", "-rf", root});
    RunTool({"mkdir", "-p", root + "/cache"});
    manager = std::make_unique<QMCacheManager>((root + "/cache").c_str(), (root + "/cache/cache.cmdt").c_str());
  }

  // Runs convert with the arguments and the path last. ImageMagick picks the file type from the
  // extension in name.
  std::string Make(const std::string& name, std::vector<std::string> args) {
    const std::string path = root + "/" + name;
    args.insert(args.begin(), "convert");
    args.push_back(path);
    EXPECT_EQ(RunTool(args).exitCode, 0) << path;
    return path;
  }

  // The constructor prepares the picture, so the cache entry can be inspected as soon as this
  // returns. The one flip argument turns on both the horizontal and the vertical flip.
  std::unique_ptr<QMImageVideoSourceBase> Open(const std::string& path, int rotation = 0,
                                               stereoformat_t stereoIn = kStereoNone, stereoformat_t stereoOut = 0,
                                               LAspectRatio crop = LAspectRatio(), bool flip = false) {
    LVideoFormat format(LImageFormat(LPF_B8G8R8A8, kW, kH), 25);
    return std::make_unique<QMImageVideoSourceBase>(manager.get(), path.c_str(), format, 4000, stereoIn, stereoOut,
                                                    false, rotation, LAspectRatio(), crop, flip, flip);
  }

  // Finds the entry by building the key the same way as GetImageBufferFromCache. The text comes
  // from the source itself, so its settings are part of the key.
  bool Entry(QMImageVideoSourceBase& source, const std::string& path, QMCacheFile& entry) {
    QMClipState state;
    source.GetStateStringForFormat(state.text, path.c_str(), source.GetFormat().imageFormat);
    QMCacheID id;
    QMCacheManager::GetCacheID(state, kQMCacheTypeImage, id);
    return manager->GetCacheFile(id, entry);
  }

  // Pixels of the entry, read back by ImageMagick, that differ from its own fit of the
  // file by more than the fuzz.
  long DifferingPixels(const std::string& raw, const std::string& file, std::vector<std::string> before = {}) {
    const std::string size = std::to_string(kW) + "x" + std::to_string(kH);
    const std::string got = root + "/got.png", want = root + "/want.png";
    // The entry is bare pixels, so size, depth and channel order have to be given on the command
    // line.
    EXPECT_EQ(RunTool({"convert", "-size", size, "-depth", "8", "bgra:" + raw, got}).exitCode, 0);
    std::vector<std::string> fit = {"convert", file};
    // Steps such as a rotation or crop go before the resize, in the same order as in Prepare.
    fit.insert(fit.end(), before.begin(), before.end());
    for (const char* arg : {"-resize", "", "-background", "none", "-gravity", "center", "-extent", ""}) fit.push_back(arg);
    // The loop added eight arguments, two of them empty places for the size. Index size() - 7 is
    // the second of the eight, the value of -resize; the last is the value of -extent.
    fit[fit.size() - 7] = size;
    fit.back() = size;
    fit.push_back(want);
    EXPECT_EQ(RunTool(fit).exitCode, 0);
    ToolResult diff = RunTool({"compare", "-metric", "AE", "-fuzz", "12%", got, want, "null:"});
    // The compare tool prints its count to the error stream. No output becomes -1, which the
    // caller's check for at least 0 rejects.
    return std::stol(diff.err.empty() ? "-1" : diff.err);
  }

  std::string root;
  std::unique_ptr<QMCacheManager> manager;
  LProcessInterfaceVoid process;
};

// Each case compares the stored bytes with the same steps done by ImageMagick.
TEST_F(CachedStillImage, CachedPixelsMatchTheFittedPicture) {
  struct Case {
    const char* name;
    std::vector<std::string> make;
    int rotation;
    std::vector<std::string> expected;
    LAspectRatio crop = LAspectRatio();
    bool flip = false;
  };
  // The turned.jpg case passes rotation 0 but expects -auto-orient, so the loader itself must
  // apply the orientation tag. In cropped.png, the 1:1 ratio must cut the middle 100x100 out of
  // 200x100. In flipped.png, -flop and -flip mirror both directions.
  const std::vector<Case> cases = {
      {"alpha.png",
       {"-size", "200x100", "xc:none", "-fill", "red", "-draw", "rectangle 10,10 120,80", "-fill", "blue", "-draw",
        "circle 150,50 150,90"},
       0,
       {}},
      {"portrait.jpg", {"-size", "90x160", "gradient:yellow-navy", "-fill", "white", "-draw", "rectangle 5,5 40,60"},
       0,
       {}},
      {"turned.jpg",
       {"-size", "160x90", "gradient:orange-teal", "-fill", "black", "-draw", "rectangle 5,5 60,40", "-orient",
        "RightTop"},
       0,
       {"-auto-orient"}},
      {"rotated.png", {"-size", "200x100", "gradient:red-green", "-fill", "white", "-draw", "rectangle 5,5 60,40"},
       90,
       {"-rotate", "90"}},
      {"cropped.png", {"-size", "200x100", "gradient:navy-pink", "-fill", "white", "-draw", "rectangle 55,5 90,40"},
       0,
       {"-gravity", "center", "-crop", "100x100+0+0", "+repage"},
       LAspectRatio(1, 1)},
      {"flipped.png", {"-size", "200x100", "gradient:lime-black", "-fill", "white", "-draw", "rectangle 5,5 60,40"},
       0,
       {"-flop", "-flip"},
       LAspectRatio(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(c.name, c.make);
    auto source = Open(path, c.rotation, kStereoNone, 0, c.crop, c.flip);
    QMCacheFile entry;
    // No frame has been read yet: the entry must exist from the constructor alone.
    ASSERT_TRUE(Entry(*source, path, entry));
    EXPECT_EQ(LFile::GetFileSizeBytes64(entry.dataFilePath.GetString()), uint64_t(kW) * kH * 4);
    const long differing = DifferingPixels(entry.dataFilePath.GetString(), path, c.expected);
    EXPECT_GE(differing, 0);
    // Two scalers differ a little along edges, so up to 2% is tolerated: fewer than 160 * 120 / 50
    // = 384 pixels.
    EXPECT_LT(differing, kW * kH / 50);
  }
  // A full turn changes nothing but the key.
  const std::string path = root + "/rotated.png";
  // The key prints the rotation as given, so 0 and 360 make two entries, while Prepare skips the
  // turn for both. The bytes must therefore be equal.
  auto straight = Open(path, 0), turned = Open(path, 360);
  QMCacheFile a, b;
  ASSERT_TRUE(Entry(*straight, path, a));
  ASSERT_TRUE(Entry(*turned, path, b));
  EXPECT_EQ(ReadFile(a.dataFilePath.GetString()), ReadFile(b.dataFilePath.GetString()));
}

// The file is changed behind the cache's back, first without a trace in size or time, then with a
// new time. The first change must leave the entry in use, the second must lead to a new one.
TEST_F(CachedStillImage, ASecondSourceReadsTheEntryAndAChangedFileGetsANewKey) {
  const std::string path = Make("one.png", {"-size", "40x30", "xc:red"});
  auto first = Open(path);
  QMCacheFile entry;
  ASSERT_TRUE(Entry(*first, path, entry));
  // Same size and time, other pixels: a second source that decoded the file would show green.
  struct stat info;
  // The times are taken before the overwrite, which would change them.
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  const std::string green = root + "/green.png";
  RunTool({"convert", "-size", "40x30", "xc:lime", green});
  const std::string red = ReadFile(path);
  std::string greenBytes = ReadFile(green);
  // Both pictures must have the same file size, or the overwrite would change more than the pixels
  // and the test would prove nothing.
  ASSERT_EQ(greenBytes.size(), red.size());
  ASSERT_TRUE(WriteFile(path, greenBytes));
  const timespec times[2] = {info.st_atim, info.st_mtim};
  // Puts back the full-precision times, so that ModifiedTime in the key stays the same.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  auto second = Open(path);
  LVideoFrame frame;
  ASSERT_TRUE(second->ReadFrame(process, frame, 0));
  const LPixelColour middle = frame.image.GetPictureRowAs<LPixelColour>(kH / 2)[kW / 2];
  // The file now holds green, so red can only come from the stored entry.
  EXPECT_GT(middle.red, 200);
  EXPECT_LT(middle.green, 50);

  LStringLongTemplate<char> before, after;
  second->GetStateStringForFormat(before, path.c_str(), second->GetFormat().imageFormat);
  ASSERT_EQ(RunTool({"touch", "-d", "2001-02-03 04:05:06", path}).exitCode, 0);
  second->GetStateStringForFormat(after, path.c_str(), second->GetFormat().imageFormat);
  // The modification time is part of the key text, so touching the file is enough to change it.
  EXPECT_FALSE(before.Equals(after));
  auto third = Open(path);
  ASSERT_TRUE(third->ReadFrame(process, frame, 0));
  // The new key has no entry yet, so the file is decoded again and its green pixels appear.
  EXPECT_GT(frame.image.GetPictureRowAs<LPixelColour>(kH / 2)[kW / 2].green, 200);
}

TEST_F(CachedStillImage, DeliversOneFramePerSeek) {
  auto source = Open(Make("frame.png", {"-size", "160x120", "xc:blue"}));
  LVideoFrame frame;
  ASSERT_TRUE(source->ReadFrame(process, frame, 0));
  EXPECT_EQ(frame.position, 0);
  // The picture has exactly the output size, so there are no bars and the corner pixel is picture,
  // not background.
  EXPECT_EQ(frame.image.GetPictureRowAs<LPixelColour>(0)[0].blue, 255);
  // This failed read is what sets the end; the one after it checks that the source stays there.
  EXPECT_FALSE(source->ReadFrame(process, frame, 0));
  EXPECT_TRUE(source->IsEnd());
  EXPECT_FALSE(source->ReadFrame(process, frame, 0));
  EXPECT_TRUE(source->Seek(1234));
  EXPECT_FALSE(source->IsEnd());
  // The target 1234 is ignored, and the source goes back to its only frame at 0.
  EXPECT_EQ(source->GetPosition(), 0);
  EXPECT_TRUE(source->ReadFrame(process, frame, 0));
}

TEST_F(CachedStillImage, RebuildsAShortEntryAndShowsAnUnreadableFileTransparent) {
  const std::string path = Make("short.png", {"-size", "160x120", "xc:red"});
  auto first = Open(path);
  QMCacheFile old;
  ASSERT_TRUE(Entry(*first, path, old));
  // Leaves 1000 of the 76800 bytes, so the size check has to turn the entry down.
  ASSERT_EQ(truncate(old.dataFilePath.GetString(), 1000), 0);

  auto second = Open(path);
  QMCacheFile rebuilt;
  ASSERT_TRUE(Entry(*second, path, rebuilt));
  // The rebuilt pixels must go to a new data file, with the short one removed from disk.
  EXPECT_FALSE(rebuilt.dataFilePath.Equals(old.dataFilePath));
  EXPECT_FALSE(LFile::TestFileExists(old.dataFilePath.GetString()));
  LVideoFrame frame;
  ASSERT_TRUE(second->ReadFrame(process, frame, 0));
  // The last pixel of the last row lies far beyond the 1000 bytes that were left, so it proves
  // that the whole picture was restored.
  EXPECT_EQ(frame.image.GetPictureRowAs<LPixelColour>(kH - 1)[kW - 1].red, 255);

  const std::string broken = root + "/broken.png";
  ASSERT_TRUE(WriteFile(broken, "not a picture"));
  auto bad = Open(broken);
  QMCacheFile none;
  // A picture that fails to decode must leave nothing in the cache, or later opens would take the
  // entry for a finished picture.
  EXPECT_FALSE(Entry(*bad, broken, none));
  // The frame's memory starts out dirty so that unfilled pixels would show.
  frame.SetFrame(bad->GetFormat().imageFormat, 0);
  frame.image.Clear(LPixelColour(9, 9, 9, 9));
  // The read still succeeds for a picture that cannot be decoded; the pixels carry the result.
  ASSERT_TRUE(bad->ReadFrame(process, frame, 0));
  // Reading a pixel as one 32-bit value checks colour and alpha together. The steps of 7 and 5
  // sample the frame instead of testing each pixel.
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 5) ASSERT_EQ(frame.image.GetPictureRowAs<uint32_t>(y)[x], 0u);
}

// Both files are 8x6 and their paths differ in one character near the end. A key text cut off
// earlier could give them the same entry, and the second source would show the first one's red.
TEST_F(CachedStillImage, PathsThatDifferOnlyPastTheOldLimitKeepTheirOwnEntries) {
  // The length is split over a folder and a file name because Linux file systems commonly limit a
  // single name to 255 bytes.
  const std::string folder = root + "/" + std::string(200, 'd');
  RunTool({"mkdir", "-p", folder});
  const std::string stem = folder + "/" + std::string(100, 'f');
  ASSERT_GT(stem.size(), 259u);
  const std::string red = Make(std::string(200, 'd') + "/" + std::string(100, 'f') + "1.png", {"-size", "8x6", "xc:red"});
  const std::string blue = Make(std::string(200, 'd') + "/" + std::string(100, 'f') + "2.png", {"-size", "8x6", "xc:blue"});
  LVideoFrame frame;
  auto a = Open(red);
  ASSERT_TRUE(a->ReadFrame(process, frame, 0));
  EXPECT_EQ(frame.image.GetPictureRowAs<LPixelColour>(kH / 2)[kW / 2].red, 255);
  auto b = Open(blue);
  ASSERT_TRUE(b->ReadFrame(process, frame, 0));
  EXPECT_EQ(frame.image.GetPictureRowAs<LPixelColour>(kH / 2)[kW / 2].blue, 255);
  EXPECT_EQ(frame.image.GetPictureRowAs<LPixelColour>(kH / 2)[kW / 2].red, 0);
}

// The right view is 160x120, exactly the output size, so no resampling blurs it and the colours
// can be checked for exact values. A fit done first would shrink the whole 320x120 picture to
// 160x60.
TEST_F(CachedStillImage, ConvertsStereoLayoutsBeforeTheFit) {
  // Left half red, right half blue; side by side, left first, shown as the right view.
  const std::string path =
      Make("sbs.png", {"-size", "320x120", "xc:red", "-fill", "blue", "-draw", "rectangle 160,0 319,119"});
  auto source = Open(path, 0, kStereoSideBySideLeftFirst, kStereoFlatRight);
  LVideoFrame frame;
  ASSERT_TRUE(source->ReadFrame(process, frame, 0));
  const LPixelColour middle = frame.image.GetPictureRowAs<LPixelColour>(kH / 2)[kW / 2];
  EXPECT_EQ(middle.blue, 255);
  EXPECT_EQ(middle.red, 0);
}

}  // namespace

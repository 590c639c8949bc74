/*
 * Checks loading and saving WebP against the real dwebp and cwebp, then against tools that are
 * missing or write nothing. Pictures mostly pass through LImage, while the 0-byte load hands its
 * job straight to Process. The tool folder is shared state, so a scoped guard swaps it and puts it
 * back. Counting the temporary folder's entries before and after shows whether a job left its own
 * folder behind.
 */
#include "llib/graphics/webp_codec.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "llib/gen/output_stream.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"
#include "llib/unix/file_stream.h"

namespace {

namespace fs = std::filesystem;

// The entries of the temporary folder, where the jobs make their own folders.
size_t TempEntries() {
  // Counts the top level alone, so a left-over job folder adds one whatever it holds. The tests
  // make their own TempDir before the first count, which keeps it out of the comparison.
  LFilePathBuffer folder;
  if (!LFile::GetTempFolder(folder)) return 0;
  return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Restores the default in its destructor because a failing ASSERT leaves the test early, and later
// tests would then look for the tools in this test's folder.
class ToolFolder {
public:
  explicit ToolFolder(const std::string& folder) { LWEBPSetToolFolder(folder.c_str()); }
  ~ToolFolder() { LWEBPSetToolFolder(nullptr); }
};

TEST(WebP, FilesOfTheWebPToolsLoadUprightAndOursDecodeWithThem) {
  ASSERT_TRUE(LWEBPIsRequiredComponentInstalled()) << "the webp package";
  qmtest::TempDir dir;
  const std::string png = dir.file("in.png"), webp = dir.file("in.webp");
  ASSERT_TRUE(qmtest::Magick({"-size", "24x10", "gradient:red-blue", "(", "-size", "24x10", "gradient:white-black",
                              ")", "-alpha", "off", "-compose", "copy_opacity", "-composite", "-depth", "8",
                              "PNG32:" + png}));
  ASSERT_EQ(qmtest::RunTool({"cwebp", "-quiet", "-lossless", png, "-o", webp}).exitCode, 0);
  const size_t entries = TempEntries();
  LImageBuffer image;
  EXPECT_EQ(LImage::Load(image, webp.c_str(), 0), 32);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetPixelFormat(), LPF_B8G8R8A8);
  // The encoder drops the colours under transparent pixels.
  EXPECT_EQ(qmtest::Premultiplied(qmtest::ImageRGBA(image)), qmtest::Premultiplied(qmtest::MagickRGBA(png)))
      << "a lossless file, alpha and all";
  EXPECT_EQ(TempEntries(), entries) << "the job's folder is gone";

  // The encoder's arguments carry no -lossless, so even quality 100 loses a little and gets a
  // tolerance of 24 instead of equality.
  for (int quality : {10, 100}) {
    const std::string out = dir.file("q" + std::to_string(quality) + ".webp");
    LImageEncodeSettings settings;
    settings.webp = LCODEC_WEBP_EncodeSettings(quality);
    ASSERT_TRUE(LImage::Save(image, out.c_str(), settings, 0));
    const std::string decoded = dir.file("back.png");
    ASSERT_EQ(qmtest::RunTool({"dwebp", "-quiet", out, "-o", decoded}).exitCode, 0);
    EXPECT_LE(qmtest::MaxDifference(qmtest::Premultiplied(qmtest::MagickRGBA(decoded)),
                                    qmtest::Premultiplied(qmtest::ImageRGBA(image))),
              quality == 100 ? 24 : 128);
  }
  EXPECT_LT(fs::file_size(dir.file("q10.webp")), fs::file_size(dir.file("q100.webp")));
  EXPECT_EQ(TempEntries(), entries);
}

TEST(WebP, MissingToolsAndEmptyResultsFail) {
  qmtest::TempDir dir, tools;
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 4, 4));
  qmtest::FillPattern(image, 1);
  const size_t entries = TempEntries();
  {
    // The folder exists but is still empty here, so both the check and the save have to notice the
    // missing tools.
    ToolFolder none(tools.path());
    EXPECT_FALSE(LWEBPIsRequiredComponentInstalled());
    EXPECT_FALSE(LImage::Save(image, dir.file("x.webp").c_str()));
  }
  // Tools that run and write nothing.
  for (const char* tool : {"dwebp", "cwebp"}) {
    qmtest::WriteFile(tools.file(tool), "#!/bin/sh\nexit 0\n");
    // Without the execute bit the installed check below would fail before a save could be tried.
    fs::permissions(tools.file(tool), fs::perms::owner_all);
  }
  ToolFolder silent(tools.path());
  ASSERT_TRUE(LWEBPIsRequiredComponentInstalled());
  // An exit code of 0 is not enough: the save has to notice that no output appeared, and must
  // leave no file at the destination.
  EXPECT_FALSE(LImage::Save(image, dir.file("x.webp").c_str()));
  EXPECT_FALSE(fs::exists(dir.file("x.webp")));
  // A 0-byte input still runs the decoder, whose missing output fails the load.
  LInputStreamBuffer empty(reinterpret_cast<const unsigned char*>(""), 0);
  LImageBuffer target;
  LProcessWEBPLoad<LInputStreamBuffer> job(empty, target);
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, job), kLProcessFailed);
  EXPECT_EQ(TempEntries(), entries);
}

TEST(WebP, EncoderArguments) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(LWEBPEncodeArguments(90, 1000, "a.png", "b.webp"), (Args{"-quiet", "-q", "90", "a.png", "-o", "b.webp"}));
  // Index 2 is the value after -q: 0 is raised to 1 and 150 lowered to 100.
  EXPECT_EQ(LWEBPEncodeArguments(0, 1000, "a", "b")[2], "1");
  EXPECT_EQ(LWEBPEncodeArguments(150, 1000, "a", "b")[2], "100");
  EXPECT_EQ(LWEBPEncodeArguments(50, 30000000, "a", "b").size(), 6u) << "exactly the limit: the short form";
  EXPECT_EQ(LWEBPEncodeArguments(50, 30000001, "a", "b"),
            (Args{"-quiet", "-q", "50", "-segments", "1", "a", "-o", "b"}));
}

}  // namespace

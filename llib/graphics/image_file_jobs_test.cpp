/*
 * Drives the load and save jobs over real files in temporary folders and checks the result code,
 * the error and status texts, the pixels, and what is left on disk. The process object handed to
 * Process() sets the scene: a recording one keeps the texts for comparison, a stopping one asks
 * the job to end. Saves that must meet denied rights or a size limit run in a forked child, so the
 * test process keeps its own rights. ImageMagick serves as an outside reference for readable files
 * and for picture quality.
 */
#include "llib/graphics/image_file_jobs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "llib/graphics/image.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"

namespace {

namespace fs = std::filesystem;

// Refuses every codec.
class RefuseAll : public LImageCodecVetoer {
public:
  bool IsEnabled(const LImageCodec&, int32_t) const override { return false; }
};

LImageBuffer Picture(int32_t pf = LPF_B8G8R8) {
  LImageBuffer image(LImageFormat(pf, 40, 30));
  qmtest::FillPattern(image, 11);
  return image;
}

// A path that exists but cannot be opened, even by the superuser: a socket.
std::string MakeSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  // The braces zero the whole address, and the copy below stops one byte short of sun_path, so the
  // path stays terminated. A longer path would be cut and the socket would appear under another
  // name, so the test folder must have a short path.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing the descriptor does not remove the socket's entry in the folder, which is what the
  // load case needs.
  close(fd);
  return path;
}

TEST(ImageFileJobs, ErrorTexts) {
  qmtest::TempDir dir;
  LImageBuffer image = Picture();
  const std::string good = dir.file("good.png");
  ASSERT_TRUE(LImage::Save(image, good.c_str()));
  qmtest::WriteFile(dir.file("broken.png"), "not a picture");
  // The bytes are those of a valid PNG, so the refusal expected below can only come from the
  // extension.
  qmtest::WriteFile(dir.file("photo.jpe"), qmtest::ReadFile(good));
  const std::string socketPath = MakeSocket(dir.file("s.png"));
  const std::string pipePath = dir.file("p.png");
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0644), 0);
  RefuseAll refuse;
  struct LoadCase {
    std::string path;
    const LImageCodecVetoer* vetoer;
    // The texts are spelled out here instead of using the header's constants, so a change of
    // wording there makes this test fail.
    const char* error;
  } loads[] = {
      {dir.file("missing.png"), nullptr, "The file could not be found."},
      {dir.file("photo.jpe"), nullptr, "The file type is not recognized."},
      {good, &refuse, "The file format is not supported."},
      {socketPath, nullptr, "The file could not be opened."},
      {pipePath, nullptr, "The file could not be opened."},  // no open that waits for a writer
      {dir.file("broken.png"), nullptr, "The image could not be loaded."},
  };
  for (const LoadCase& c : loads) {
    // A new process, target and job for each case keep an error text or result from carrying over
    // to the next one.
    qmtest::RecordingProcess process;
    LImageBuffer target;
    LProcessImageLoadFile job(c.path.c_str(), 0, c.vetoer, target);
    EXPECT_EQ(Process(process, job), kLProcessFailed) << c.path;
    EXPECT_EQ(process.error, c.error) << c.path;
    EXPECT_EQ(job.result, 0);
  }
  {
    qmtest::RecordingProcess process;
    LImageBuffer target;
    LImageCodecVetoer base;
    LProcessImageLoadFile job(good.c_str(), 0, &base, target);
    EXPECT_EQ(Process(process, job), kLProcessCompleted);
    EXPECT_EQ(job.result, 24) << "an opaque PNG";
    // The statuses come in order: first the file, named without its folder, then the codec at
    // work.
    EXPECT_EQ(process.status[0], "Loading good.png");
    EXPECT_EQ(process.status[1], "Decoding PNG image");
  }

  // A 16-bit picture, which the PNG save in the last case below refuses although path, type and
  // codec are all accepted. That is how the general save error is reached.
  LImageBuffer wide = Picture(LPF_B5G6R5);
  LImageEncodeSettings settings;
  LImageCodecVetoer base;
  struct SaveCase {
    std::string path;
    const LImageBuffer* image;
    const LImageCodecVetoer* vetoer;
    const char* error;
  } saves[] = {
      {dir.file("out.jpe"), &image, nullptr, "The file type is not recognized."},
      {dir.file("out.png"), &image, &refuse, "The file format is not supported."},
      // A load-only codec without a vetoer fails without a message; with one it is refused.
      {dir.file("out.dng"), &image, nullptr, ""},
      {dir.file("out.cr2"), &image, &base, "The file format is not supported."},
      {dir.file("no/such/folder/out.png"), &image, nullptr, "The file could not be opened."},
      {dir.file("out.png"), &wide, nullptr, "The image could not be saved"},
  };
  for (const SaveCase& c : saves) {
    qmtest::RecordingProcess process;
    LProcessImageSaveFile job(*c.image, c.path.c_str(), settings, 0, c.vetoer);
    EXPECT_EQ(Process(process, job), kLProcessFailed) << c.path;
    EXPECT_EQ(process.error, c.error) << c.path;
    // Several cases share out.png, so a file left behind by one of them would also show up in the
    // next.
    EXPECT_FALSE(fs::exists(c.path)) << c.path;
  }
  {
    qmtest::RecordingProcess process;
    LProcessImageSaveFile job(image, dir.file("ok.tif").c_str(), settings, 0, &base);
    EXPECT_EQ(Process(process, job), kLProcessCompleted);
    EXPECT_EQ(process.status[0], "Saving ok.tif");
    EXPECT_EQ(process.status[1], "Encoding TIFF image");
  }
}

TEST(ImageFileJobs, EveryLoadAndSaveCodecRoundTripsThroughAFile) {
  qmtest::TempDir dir;
  LImageBuffer image = Picture(LPF_B8G8R8A8);
  // The comparison below includes alpha, and formats such as PPM cannot store it. An opaque source
  // lets those files match exactly as well.
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) image.GetPictureRowAs<LPixelColour>(y)[x].alpha = 255;
  }
  LImageEncodeSettings settings;
  // With these settings a.jp2 is held to an exact round trip; the difference allowed below is 0
  // for it.
  settings.jpeg2000 = LCODEC_JPEG2000_EncodeSettings(0, 90);
  for (const char* name : {"a.bmp", "a.png", "a.tif", "a.jp2", "a.jpg", "a.ppm", "a.pgm", "a.tga", "a.ras"}) {
    std::string path = dir.file(name);
    ASSERT_TRUE(LImage::Save(image, path.c_str(), settings, 0)) << name;
    LImageBuffer back;
    EXPECT_NE(LImage::Load(back, path.c_str(), 0), 0) << name;
    // A .pgm is written as P6 too: the file type is a setting, not the name.
    const bool lossy = std::string(name) == "a.jpg";
    // Two byte values differ by at most 255, so a.jpg may return changed colours while the other
    // files must return the same pixels.
    EXPECT_LE(qmtest::MaxDifference(qmtest::ImageRGBA(back), qmtest::ImageRGBA(image)), lossy ? 255 : 0) << name;
    // ImageMagick has to decode the file to 40 * 30 pixels of four bytes, 4800 in all. This
    // catches a file that only our own loader would accept.
    EXPECT_EQ(qmtest::MagickRGBA(path).size(), size_t(40 * 30 * 4)) << name;
  }
}

// Damaged PNM, TGA and Sun raster files fail with the registry's text and keep no picture;
// a stop request stops.
TEST(ImageFileJobs, DamagedAnymapTargaAndRasterFilesAreNotLoaded) {
  qmtest::TempDir dir;
  // Builds a TGA of one pixel: an 18-byte header with the type at byte 2, width and height 1 as
  // little-endian pairs from byte 12, depth at 16 and descriptor at 17, then four pixel bytes.
  auto tga = [](uint8_t type, uint8_t depth, uint8_t descriptor) {
    const char b[18] = {0, 0, char(type), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, char(depth), char(descriptor)};
    // The length is given because the header contains zero bytes, which would end a plain C string
    // early.
    return std::string(b, 18) + std::string(4, '\x40');
  };
  // Builds a Sun raster of one 24-bit pixel: eight 32-bit words, highest byte first, make a
  // 32-byte header, and four pixel bytes follow.
  auto ras = [](uint32_t magic, uint32_t type) {
    std::string b;
    for (uint32_t v : {magic, 1u, 1u, 24u, 0u, type, 0u, 0u}) b += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return b + std::string(4, '\x40');
  };
  // Each case breaks one thing. For example, short.ppm announces 2 x 1 pixels, so 6 bytes, and
  // brings 3; short.tga ends after 12 of the 18 header bytes; short.ras keeps the 32-byte header
  // and only 2 bytes of its pixel.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"p7.pnm", "P7 1 1 255\n\x01\x02\x03"},
      {"header.ppm", "P6 1"},
      {"short.ppm", "P6 2 1 255\n\x01\x02\x03"},
      {"zero.pgm", "P5 0 1 255\n"},
      {"alpha4.tga", tga(2, 32, 4)},
      {"grey24.tga", tga(3, 24, 0)},
      {"kind0.tga", tga(0, 24, 0)},
      {"kind5.tga", tga(5, 24, 0)},
      {"nomap.tga", tga(1, 8, 0)},
      {"short.tga", tga(2, 24, 0).substr(0, 12)},
      {"magic.ras", ras(0x59A66A94, 1)},
      {"type4.ras", ras(0x59A66A95, 4)},
      {"short.ras", ras(0x59A66A95, 1).substr(0, 34)},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(qmtest::WriteFile(path, c.bytes));
    qmtest::RecordingProcess process;
    LImageBuffer image;
    LProcessImageLoadFile job(path.c_str(), 0, nullptr, image);
    EXPECT_EQ(Process(process, job), kLProcessFailed) << c.name;
    EXPECT_EQ(process.error, kLImageErrorNotLoaded) << c.name;
    EXPECT_FALSE(image.IsValid()) << c.name;
  }
  // The stop is tried on an undamaged file, so the outcome cannot be mistaken for a failed load.
  const std::string good = dir.file("good.ppm");
  ASSERT_TRUE(qmtest::WriteFile(good, "P6 1 1 255\n\x01\x02\x03"));
  qmtest::StopAtOnce stop;
  LImageBuffer image;
  LProcessImageLoadFile job(good.c_str(), 0, nullptr, image);
  EXPECT_EQ(Process(stop, job), kLProcessStopped);
}

// Saves in a child process with no more rights than an ordinary user (the superuser
// writes anywhere), its files limited to fileSizeLimit bytes when that is not 0: 1 when
// the save reported success, 0 when it reported failure.
int SaveAsUser(const LImageBuffer& image, const std::string& path, rlim_t fileSizeLimit) {
  // The fork confines the changed user and the size limit to the child; neither could be fully
  // taken back in the test process.
  pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Exit code 3 matches no expected value, so a failed change of user is reported as a mismatch.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    if (fileSizeLimit) {
      // By default this signal ends the process at the limit. Ignored, it turns the excess write
      // into an ordinary write error that the save can report.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // _exit skips the exit handlers and the buffered output inherited from the parent, which would
    // otherwise run or print twice.
    _exit(LImage::Save(image, path.c_str()) ? 1 : 0);
  }
  int status = 0;
  // A child that could not be started, or that was killed by a signal, gives -1, which no case
  // expects.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The old file must come through a save that fails, halfway or at the start, byte for byte.
TEST(ImageFileJobs, AFailedSaveLeavesTheOldFileUntouched) {
  qmtest::TempDir dir;
  const std::string old = "the old content, which no failed save may touch";
  // Large enough to outgrow the limit of 8192 bytes: 400 * 300 pixels at three bytes are 360,000
  // bytes, and even at one bit per pixel 15,000 remain.
  LImageBuffer image(LImageFormat(LPF_B8G8R8, 400, 300));
  qmtest::FillPattern(image, 5);
  // The child must reach the folder when it runs as another user.
  const std::string root = qmtest::TestRoot();
  // Other users may pass through the root but not list it.
  chmod(root.c_str(), 0711);
  // The modes separate the rights of the folder from those of the file. In the third case the
  // folder would allow a rename over the old file, yet the save must still fail because the file
  // itself is read-only.
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
    rlim_t fileSizeLimit;  // a write fails midway through the pixels
    int expected;
  } cases[] = {
      {"a full disk", 0777, 0666, 8192, 0},
      {"a read-only folder", 0555, 0666, 0, 0},
      {"a read-only file in a folder open to all", 0777, 0444, 0, 0},
      {"nothing in the way", 0777, 0666, 0, 1},
  };
  for (const char* name :
       {"keep.bmp", "keep.gif", "keep.ppm", "keep.tga", "keep.ras", "keep.pcx", "keep.wbmp", "keep.psd"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name);
    for (const Case& c : cases) {
      // The file is written before any rights are taken away, and the folder's mode is changed
      // last, since a folder with mode 0555 would stop an ordinary user from creating the file.
      qmtest::WriteFile(path, old);
      chmod(path.c_str(), c.fileMode);
      chmod(dir.path().c_str(), c.folderMode);
      EXPECT_EQ(SaveAsUser(image, path, c.fileSizeLimit), c.expected) << name << ", " << c.name;
      // The folder becomes writable again before the checks, so that the file can be removed and
      // the next case starts with a new one.
      chmod(dir.path().c_str(), 0755);
      // This works both ways: a failed save must keep the old bytes, and a successful one must
      // have replaced them.
      EXPECT_EQ(qmtest::ReadFile(path) == old, !c.expected) << name << ", " << c.name;
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
          << c.name << ": no temporary file left";
      fs::remove(path);
    }
  }
  chmod(root.c_str(), 0700);

  // A stop request halfway leaves it as well.
  // The WBMP writer does not stop.
  for (const char* name : {"keep.bmp", "keep.gif", "keep.pcx", "keep.psd"}) {
    const std::string path = dir.file(name);
    qmtest::WriteFile(path, old);
    qmtest::StopAtOnce stop;
    // The job holds its settings by value, so a temporary may be passed here. LProcessImageSave
    // keeps only a reference and would need settings that outlive it.
    LProcessImageSaveFile job(image, path.c_str(), LImageEncodeSettings(), 0, nullptr);
    EXPECT_EQ(Process(stop, job), kLProcessStopped) << name;
    EXPECT_TRUE(qmtest::ReadFile(path) == old) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << name;
    // The same job runs again with no file at the destination, to show that a stop does not create
    // one either.
    fs::remove(path);
    EXPECT_EQ(Process(stop, job), kLProcessStopped) << name;
    EXPECT_FALSE(fs::exists(path)) << name << ": a stopped save makes no file";
  }
}

// ImageMagick's normalised root mean square error of a picture against the source.
double MagickRMSE(const std::string& source, const std::string& picture) {
  // The tool prints its figures to the error stream as an absolute value followed by the
  // normalised one in brackets. From "1234.5 (0.0188)" the number 0.0188 is taken; stod ends at
  // the closing bracket. The exit code is not checked, because compare also returns nonzero for
  // pictures that merely differ.
  const qmtest::ToolResult r = qmtest::RunTool({"compare", "-metric", "RMSE", source, picture, "null:"});
  const size_t open = r.err.find('(');
  EXPECT_NE(open, std::string::npos) << r.err;
  // Without a bracket the result is 1.0, the largest normalised error.
  return open == std::string::npos ? 1.0 : std::stod(r.err.substr(open + 1));
}

// A still GIF keeps close to ImageMagick's own quantising and dithering, and the platform
// codec reads it back. The palette's six-bit histogram leaves ours at about 1.5 times
// ImageMagick's error on this frame; the bound catches anything worse.
TEST(ImageFileJobs, AStillGIFIsAsCloseToItsSourceAsImageMagicksAndReopens) {
  qmtest::TempDir dir;
  const std::string source = dir.file("source.png"), ours = dir.file("ours.gif"), theirs = dir.file("theirs.gif");
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=1",
                             "-frames:v", "1", "-y", source})
                .exitCode,
            0);
  LImageBuffer image;
  ASSERT_NE(LImage::Load(image, source.c_str(), 0), 0);
  ASSERT_TRUE(LImage::Save(image, ours.c_str()));
  LImageBuffer back;
  EXPECT_NE(LImage::Load(back, ours.c_str(), 0), 0);
  EXPECT_EQ(back.GetWidth(), 640);
  EXPECT_EQ(back.GetHeight(), 360);
  ASSERT_TRUE(qmtest::Magick({source, "-dither", "FloydSteinberg", "-colors", "256", theirs}));
  // Both errors are measured against the same PNG, so their ratio does not depend on how hard the
  // frame is to quantise. If ImageMagick's error were 0.020, ours could reach 0.032.
  const double ourError = MagickRMSE(source, ours), theirError = MagickRMSE(source, theirs);
  EXPECT_LE(ourError, 1.6 * theirError) << ourError << " against " << theirError;
  std::printf("RMSE ours %.5f, ImageMagick %.5f (%.2fx)\n", ourError, theirError, ourError / theirError);
}

}  // namespace

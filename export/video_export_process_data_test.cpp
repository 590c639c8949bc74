// The export run of files and image sequences, checked with ffprobe, ImageMagick and
// soxi; and that no failed, stopped or refused run touches what the user had before.
#include "export/video_export_process_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "export/export_test_support.h"
#include "llib/media/convert_video_format.h"

namespace {

using exporttest::Listing;

// The file's picture and sound as the main window would hand them over, the picture
// fitted to width x height.
struct Sources {
  // Every run needs a fresh pair, because Convert closes the sources it was given.
  Sources(const std::string& path, int width = 320, int height = 240) {
    LProcessInterfaceVoid process;
    LVideoFile::OpenSource(process, path.c_str(), video, sound, nullptr);
    video = LConvertVideoFormat(video, exporttest::Format(width, height), false);
  }
  LVideoSource video;
  LSoundSource sound;
};

// Each Run builds new sources and a new job record, while the settings stay in the fixture, so a
// test can change one setting and run again.
class ExportRun : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing tool shows up here
    // and not as a puzzling export error.
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
    // One second of pictures, two of sound.
    ASSERT_TRUE(mediatest::MakeMedia(
        media, mediatest::Join({mediatest::Pattern("320x240", "25", 1), mediatest::Tone(44100, 2),
                                {"-ac", "2", "-c:v", "rawvideo", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le"}})));
    outputSettings.SetType(kLOutputTypeMP4);
  }
  LProcessResult Run(LProcessInterface& process, int width = 320, int height = 240) {
    Sources sources(media, width, height);
    LVideoExportProcessData data(sources.video, sources.sound, exportSettings, outputSettings);
    data.waitForFrames = true;
    const LProcessResult result = Process(process, data);
    // The record dies with this call, so its message is kept in the fixture for the test to
    // compare.
    error = data.errorText;
    return result;
  }
  LProcessResult Run() {
    exporttest::RecordingProcess process;
    return Run(process);
  }
  // Knows two path fields only: any type but the image sequence goes to Computer.FilePath, so an
  // upload type has to set its own path, as the last test does.
  void ExportTo(int type, const std::string& path) {
    exportSettings.Type = type;
    LFilePathBuffer* field = type == kLExportImageSequence ? &exportSettings.ImageSequence.FilePath
                                                           : &exportSettings.Computer.FilePath;
    // field points to the whole array, so sizeof *field is the size of the buffer and not that of
    // a pointer.
    snprintf(*field, sizeof *field, "%s", path.c_str());
  }

  // Has to stay above media, whose initialiser calls dir.file: members are initialised in the
  // order of their declaration.
  qmtest::TempDir dir;
  const std::string media = dir.file("media.nut");
  LVideoExportSettings exportSettings;
  LVideoOutputSettings outputSettings;
  std::string error;
};

TEST_F(ExportRun, TypesThatWriteNoFileAreRefused) {
  // A usable path is set on purpose: a refused type must not fall back to the computer file's
  // path.
  snprintf(exportSettings.Computer.FilePath, sizeof exportSettings.Computer.FilePath, "%s",
           dir.file("out.mp4").c_str());
  // Each of these falls to the default of the switch in LVideoExportGetOutputPath and is no
  // upload, so the path is null and nothing is opened.
  for (int type : std::initializer_list<int>{kLExportDVDMovieDisc, kLExportDVDDataDisc, kLExportUnused, kLExportBlurayMovieDisc,
                   kLExportBlurayDataDisc, 14, -1}) {
    exportSettings.Type = type;
    EXPECT_EQ(Run(), kLProcessFailed) << type;
    EXPECT_EQ(error, "Invalid export type.") << type;
  }
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"media.nut"});
}

TEST_F(ExportRun, SinksThatCannotOpenSayWhyAndKeepTheOldFile) {
  // A null message marks the case that must succeed. The last case keeps aviType 1 with another
  // output type, which shows that AVI.Type alone does not bring up the compressor message:
  // ExportFile asks for the AVI output type as well.
  struct Case {
    int outputType, aviType;
    const char* message;
  } cases[] = {
      {kLOutputTypeAVI, 1, "Unable to use selected video compressor. Please select a different video compressor."},
      {kLOutputTypeAVI, 0, nullptr},
      {kLOutputTypeNone, 1, "Could not initialize video output."},
  };
  const std::string path = dir.file("out.avi");
  ExportTo(kLExportComputerFile, path);
  for (const Case& c : cases) {
    // Written anew in each pass, because the successful second case replaces it and the third must
    // again find an old file to keep.
    ASSERT_TRUE(qmtest::WriteFile(path, "previous"));
    outputSettings.SetType(c.outputType);
    outputSettings.AVI.Type = c.aviType;
    outputSettings.AVI.FFMPEG.Type = 0;
    if (c.message == nullptr) {
      EXPECT_EQ(Run(), kLProcessCompleted);
      EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "codec_name"), "mpeg4");
    } else {
      EXPECT_EQ(Run(), kLProcessFailed);
      EXPECT_EQ(error, c.message);
      EXPECT_EQ(qmtest::ReadFile(path), "previous");
    }
    // The exact listing also catches a work file left beside the target, after success and failure
    // alike.
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"media.nut", "out.avi"}));
  }
}

TEST_F(ExportRun, ALockedOrReadOnlyTargetFailsBeforeAnySinkOpens) {
  const std::string path = dir.file("held.mp4");
  ExportTo(kLExportComputerFile, path);
  ASSERT_TRUE(qmtest::WriteFile(path, "previous"));
  // Spelled out in full instead of taken from the constant, so that a change to the text the user
  // reads is noticed.
  const std::string locked = "The specified file path appears to be locked:\n" + path +
                             "\n\nPlease check that this file is not open in another application, and that the "
                             "destination media is not read-only.";
  {
    // The block ends the hold before the mode is changed, so the second half can fail only through
    // the read-only file.
    exporttest::HeldByAnotherProcess holder(path);
    ASSERT_TRUE(holder.held);
    EXPECT_EQ(Run(), kLProcessFailed);
    EXPECT_EQ(error, locked);
  }
  // Read-only for an ordinary user; the superuser writes anywhere, so the run goes to one.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The other user has to get through both folders to reach the file: 0711 lets it pass through
  // the root without listing it, 0755 lets it read the test's own folder.
  chmod(qmtest::TestRoot().c_str(), 0711);
  chmod(dir.path().c_str(), 0755);
  const int answer = qmtest::RunUnderFileSizeLimit(RLIM_INFINITY, [&] {
    // The group is changed first, since after setuid to an ordinary user setgid would be refused.
    // The answer 3 tells a failed switch of user apart from 1, a run that did not fail as
    // expected.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
    return Run() == kLProcessFailed && error == locked ? 0 : 1;
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(qmtest::ReadFile(path), "previous");
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"held.mp4", "media.nut"}));
}

TEST_F(ExportRun, AFileIsReplacedOnlyByACompleteExport) {
  const std::string path = dir.file("movie.mp4");
  ExportTo(kLExportComputerFile, path);
  ASSERT_TRUE(qmtest::WriteFile(path, "previous"));
  const std::vector<std::string> before = {"media.nut", "movie.mp4"};
  {
    // The argument makes this process stop the run part way; without it the run goes to its end.
    exporttest::RecordingProcess stopping(8);
    EXPECT_EQ(Run(stopping), kLProcessStopped);
  }
  EXPECT_EQ(qmtest::ReadFile(path), "previous");
  EXPECT_EQ(Listing(dir.path()), before);
  // The writer runs out of room half way.
  EXPECT_EQ(qmtest::RunUnderFileSizeLimit(20000, [&] { return Run(); }), kLProcessFailed);
  EXPECT_EQ(qmtest::ReadFile(path), "previous");
  EXPECT_EQ(Listing(dir.path()), before);

  // The same path now completes, so neither the stopped nor the failed run left anything that
  // hinders a later export.
  ASSERT_EQ(Run(), kLProcessCompleted) << error;
  EXPECT_EQ(Listing(dir.path()), before);
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "width"), "320");
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "r_frame_rate"), "25/1");
  // The sound lasts two seconds, yet the file ends with its one second of pictures; only the image
  // sequence keeps the longer sound.
  EXPECT_NEAR(std::atof(exporttest::ProbeFormat(path, "duration").c_str()), 1.0, 0.1);
}

// A file that grows beyond what one file may hold (here the process's size limit, as FAT32's
// 4 GB would) is named as the reason, in the library writer, the AVI writer and the GIF
// writer alike, and the old file stays.
TEST_F(ExportRun, AFileBeyondItsSizeLimitIsTheReasonGiven) {
  const std::string path = dir.file("movie.mp4");
  const std::string expected = "The file grew larger than its drive can hold in one file:\n" + path +
                               "\n\nDrives formatted as FAT32 hold at most 4 GB a file: choose another drive, a lower "
                               "bitrate or a shorter export.";
  ExportTo(kLExportComputerFile, path);
  ASSERT_TRUE(qmtest::WriteFile(path, "previous"));
  // The path keeps its .mp4 ending throughout: the output type comes from the settings, not from
  // the file name.
  for (int type : {kLOutputTypeMP4, kLOutputTypeAVI, kLOutputTypeGIF}) {
    SCOPED_TRACE(type);
    outputSettings.SetType(type);
    const int answer = qmtest::RunUnderFileSizeLimit(20000, [&] {
      // The codes tell two mistakes apart: 1 for a run that did not fail, 2 for one that failed
      // with another message.
      if (Run() != kLProcessFailed) return 1;
      return error == expected ? 0 : 2;
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(qmtest::ReadFile(path), "previous");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"media.nut", "movie.mp4"}));
  }
}

// A small file system of its own, where the test may mount one (here: as the superuser).
class SmallVolume {
public:
  // A refused mount is only remembered, so that the tests can skip themselves where the user has
  // no right to mount.
  SmallVolume(const std::string& path, const char* size) : path_(path) {
    mkdir(path.c_str(), 0755);
    const std::string options = std::string("size=") + size;
    mounted_ = mount("qmtest", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallVolume() {
    // MNT_DETACH takes the mount out of the tree even while a file in it is still open. The volume
    // is a local of the test body, so it is gone before the fixture's dir is destroyed.
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool IsMounted() const { return mounted_; }

private:
  std::string path_;
  bool mounted_ = false;
};

// A disk that fills up on the way is named as the reason, and the old file stays whole: a
// 2 MiB disk, and 4 s of 1280 x 720 pictures at the H.264 settings' 5000 kbit/s.
TEST_F(ExportRun, AFullDiskIsTheReasonGiven) {
  // Four seconds at 5000 kbit/s make 20000 kbit, about 2.5 million bytes, while 2 MiB hold
  // 2097152: the disk has to fill before the end. The source clip lies outside the volume and
  // takes none of its room.
  SmallVolume volume(dir.file("volume"), "2m");
  if (!volume.IsMounted()) GTEST_SKIP() << "no file system may be mounted here";
  const std::string big = dir.file("big.mkv");
  ASSERT_TRUE(mediatest::MakeMedia(big, mediatest::Join({mediatest::Pattern("1280x720", "25", 4),
                                                         mediatest::Tone(44100, 4),
                                                         {"-ac", "2", "-c:v", "libx264", "-preset",
                                                          "ultrafast", "-c:a", "pcm_s16le"}})));
  const std::string path = dir.file("volume/movie.mp4");
  ASSERT_TRUE(qmtest::WriteFile(path, "previous"));
  ExportTo(kLExportComputerFile, path);
  // Run opens the fixture's small clip, so this test builds its sources and record by hand.
  Sources sources(big, 1280, 720);
  LVideoExportProcessData data(sources.video, sources.sound, exportSettings, outputSettings);
  data.waitForFrames = true;
  exporttest::RecordingProcess process;
  EXPECT_EQ(Process(process, data), kLProcessFailed);
  EXPECT_STREQ(data.errorText,
               ("There is not enough space on the disk to write:\n" + path).c_str());
  EXPECT_EQ(qmtest::ReadFile(path), "previous");
  EXPECT_EQ(Listing(dir.file("volume")), std::vector<std::string>{"movie.mp4"});
}

// An animated GIF that fills the disk names the full disk as the reason too, and ffprobe
// finds the old file whole: 4 s of 1280 x 720 pictures on a 1 MiB disk.
TEST_F(ExportRun, AFullDiskIsTheReasonGivenForAnAnimatedGIF) {
  SmallVolume volume(dir.file("volume"), "1m");
  if (!volume.IsMounted()) GTEST_SKIP() << "no file system may be mounted here";
  // The old file is a real GIF, 32 pixels wide, where the new one would be 1280: the width alone
  // tells which of the two is at the path afterwards.
  const std::string big = dir.file("big.nut"), old = dir.file("old.gif");
  ASSERT_TRUE(mediatest::MakeMedia(big, mediatest::Join({mediatest::Pattern("1280x720", "25", 4),
                                                         {"-c:v", "rawvideo", "-pix_fmt", "yuv420p"}})));
  ASSERT_TRUE(mediatest::MakeMedia(old, mediatest::Join({mediatest::Pattern("32x24", "10", 1), {}})));
  const std::string path = dir.file("volume/movie.gif");
  ASSERT_EQ(qmtest::RunTool({"cp", old, path}).exitCode, 0);
  ExportTo(kLExportComputerFile, path);
  outputSettings.SetType(kLOutputTypeGIF);
  Sources sources(big, 1280, 720);
  LVideoExportProcessData data(sources.video, sources.sound, exportSettings, outputSettings);
  data.waitForFrames = true;
  exporttest::RecordingProcess process;
  EXPECT_EQ(Process(process, data), kLProcessFailed);
  EXPECT_STREQ(data.errorText, ("There is not enough space on the disk to write:\n" + path).c_str());
  EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "width"), "32");
  EXPECT_EQ(Listing(dir.file("volume")), std::vector<std::string>{"movie.gif"});
}

// A picture source that opens with a length and a format but ends before its first frame
// (as clips no source could open did): the file would hold no picture at all.
class EndsAtOnce : public LVideoSourceBase {
public:
  // Format and length look like those of a usable clip, so the sinks open and the run gets as far
  // as the loop.
  EndsAtOnce() {
    format = exporttest::Format();
    length = 1000;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame&, unsigned) override { return false; }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return true; }
};

TEST_F(ExportRun, AnExportWithoutASinglePictureFailsAndKeepsTheOldFile) {
  const std::string path = dir.file("movie.mp4");
  ExportTo(kLExportComputerFile, path);
  ASSERT_TRUE(qmtest::WriteFile(path, "previous"));
  Sources sources(media);
  LVideoSource nothing(new EndsAtOnce);
  // The sound is real and two seconds long: a file with sound but no picture must not count as a
  // movie either.
  LVideoExportProcessData data(nothing, sources.sound, exportSettings, outputSettings);
  data.waitForFrames = true;
  exporttest::RecordingProcess process;
  EXPECT_EQ(Process(process, data), kLProcessFailed);
  // The loop itself completes here; Convert makes it a failure because framesWritten is 0, and
  // with no writer error to name the general message is used.
  EXPECT_STREQ(data.errorText, "The export could not be completed.");
  EXPECT_EQ(qmtest::ReadFile(path), "previous");
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"media.nut", "movie.mp4"}));
}

TEST_F(ExportRun, AnImageSequenceWritesPicturesAndTheWholeSound) {
  ASSERT_TRUE(qmtest::RequireTool("identify"));
  ASSERT_TRUE(qmtest::RequireTool("soxi"));
  // A quality of 150 has to come out as 100, and 70 unchanged. The PNG case asks for opacity
  // instead, because the quality setting is meant for JPEG.
  struct Case {
    int format, quality;
    const char* first;
    const char* identifyFormat;
    const char* expected;
  } cases[] = {
      {0, 150, "000000.jpg", "%m %wx%h %Q", "JPEG 160x120 100"},
      {0, 70, "000000.jpg", "%m %wx%h %Q", "JPEG 160x120 70"},
      {1, 0, "000000.png", "%m %wx%h %[opaque]", "PNG 160x120 true"},
  };
  const std::string folder = dir.file("frames");
  ExportTo(kLExportImageSequence, folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The folder is made anew for each case, or the pictures of the format before would be counted
    // as well. The run must replace the older picture under its first name and leave notes.txt
    // alone.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(qmtest::WriteFile(folder + "/notes.txt", "the user's own"));
    ASSERT_TRUE(qmtest::WriteFile(folder + "/" + c.first, "an older picture"));
    exportSettings.ImageSequence.Format = c.format;
    exportSettings.ImageSequence.JPGQuality = c.quality;
    exporttest::RecordingProcess process;
    ASSERT_EQ(Run(process, 160, 120), kLProcessCompleted) << error;
    const std::vector<std::string> files = Listing(folder);
    ASSERT_EQ(files.size(), 27u);  // 25 pictures, the sound and the user's file
    // Digits sort before letters, so the pictures take places 0 to 24, followed by notes.txt and
    // sound.wav.
    EXPECT_EQ(files.back(), "sound.wav");
    EXPECT_EQ(files[files.size() - 2], "notes.txt");
    EXPECT_EQ(qmtest::ReadFile(folder + "/notes.txt"), "the user's own");
    for (const std::string& name : {files[0], files[24]})
      EXPECT_EQ(qmtest::RunTool({"identify", "-format", c.identifyFormat, folder + "/" + name}).out, c.expected);
    // One second at 25 frames a second gives 25 pictures, numbered from 0, so the last is 000024;
    // one more would mean a frame repeated at the end.
    EXPECT_EQ(files[24].substr(0, 6), "000024");
    const std::string wave = folder + "/sound.wav";
    EXPECT_EQ(qmtest::RunTool({"soxi", "-r", wave}).out, "44100\n");
    EXPECT_EQ(qmtest::RunTool({"soxi", "-c", wave}).out, "2\n");
    EXPECT_EQ(qmtest::RunTool({"soxi", "-b", wave}).out, "16\n");
    // Two seconds of sound beside one second of pictures: paceSound is false for sequences, so the
    // sound is not cut where the pictures end.
    EXPECT_NEAR(std::atof(qmtest::RunTool({"soxi", "-D", wave}).out.c_str()), 2.0, 0.03);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"frames", "media.nut"}));
  }
}

TEST_F(ExportRun, AFailedImageSequenceLeavesThePreviousFolderAsItWas) {
  const std::string folder = dir.file("frames");
  ExportTo(kLExportImageSequence, folder);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_TRUE(qmtest::WriteFile(folder + "/000000.jpg", "an older picture"));
  ASSERT_TRUE(qmtest::WriteFile(folder + "/sound.wav", "an older sound"));
  // The two old files carry names the export writes itself, so their content is compared too; the
  // listing alone would not show that they had been replaced.
  auto unchanged = [&] {
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"000000.jpg", "sound.wav"}));
    EXPECT_EQ(qmtest::ReadFile(folder + "/000000.jpg"), "an older picture");
    EXPECT_EQ(qmtest::ReadFile(folder + "/sound.wav"), "an older sound");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"frames", "media.nut"}));
  };
  {
    exporttest::RecordingProcess stopping(8);
    EXPECT_EQ(Run(stopping, 160, 120), kLProcessStopped);
  }
  unchanged();
  // The pictures fit, the sound does not.
  EXPECT_EQ(qmtest::RunUnderFileSizeLimit(60000, [&] {
              // Two seconds of 16-bit stereo at 44100 Hz take 2 x 44100 x 4 = 352800 bytes, far
              // above the limit of 60000, which holds for each file. The failure thus comes from
              // the sound while pictures are already in the work folder.
              exporttest::RecordingProcess process;
              return Run(process, 160, 120);
            }),
            kLProcessFailed);
  unchanged();
}

TEST_F(ExportRun, AnUploadToAServiceNotSetUpKeepsItsFileAndSaysSo) {
  const std::string path = dir.file("upload.mp4");
  exportSettings.Type = kLExportYouTube;
  snprintf(exportSettings.Upload.FilePath, sizeof exportSettings.Upload.FilePath, "%s", path.c_str());
  // Both types write to the same path, so the two passes differ only in whether an upload follows
  // the rendering.
  for (int type : std::initializer_list<int>{kLExportYouTube, kLExportComputerFile}) {
    exportSettings.Type = type;
    snprintf(exportSettings.Computer.FilePath, sizeof exportSettings.Computer.FilePath, "%s", path.c_str());
    Sources sources(media);
    LVideoExportProcessData data(sources.video, sources.sound, exportSettings, outputSettings);
    exporttest::RecordingProcess process;
    const LProcessResult result = LVideoExportNonInteractive(data, process);
    // Checked for both types: the file is rendered and in place before the upload stage starts, so
    // a refused upload does not cost the user the movie.
    EXPECT_EQ(mediatest::ProbeStream(path, "v:0", "width"), "320") << type;
    if (type == kLExportYouTube) {
      EXPECT_EQ(result, kLProcessFailed);
      EXPECT_STREQ(data.errorText, "Uploading to YouTube needs its Client ID: enter it under Preferences > Uploads.");
      EXPECT_TRUE(data.keepFile);
    } else {
      // For a type that uploads nothing the second stage succeeds at once, so the result is that
      // of the rendering and keepFile stays false.
      EXPECT_EQ(result, kLProcessCompleted);
      EXPECT_FALSE(data.keepFile);
    }
    EXPECT_STREQ(data.outputPath, path.c_str());
  }
}

}  // namespace

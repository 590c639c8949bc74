/*
 * Runs the conversion and the image check on small pictures made with ImageMagick and reads the
 * results back with ffprobe and ffmpeg. The pictures' colours follow from their index, so a
 * decoded frame can be traced to its image. Folder listings before and after a run show whether a
 * work file was left behind. The conversion takes its encoder settings from the saved section, not
 * from the job.
 */
#include "export/image_sequence_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "export/image_sequence_check.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_output_settings.h"
#include "testsupport/test_support.h"

namespace {

// Image i has red i * 37 and green i * 91, both modulo 256, and a constant blue: image 3 is (111,
// 17, 128). NImagesGiveNFramesAtEveryRate computes the same values again, so the two must change
// together.
std::vector<std::string> MakeImages(const qmtest::TempDir& dir, int count, const std::string& size,
                                    const std::string& prefix = "img") {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    char name[64], colour[48];
    std::snprintf(name, sizeof name, "%s%03d.png", prefix.c_str(), i);
    std::snprintf(colour, sizeof colour, "xc:rgb(%d,%d,%d)", (i * 37) % 256, (i * 91) % 256, 128);
    paths.push_back(dir.file(name));
    // The PNG24 prefix makes ImageMagick write plain RGB; a flat picture could otherwise be stored
    // with a palette.
    EXPECT_EQ(qmtest::RunTool({"convert", "-size", size, colour, "PNG24:" + paths.back()}).exitCode, 0);
  }
  return paths;
}

// The directory iterator also returns names that begin with a dot, so a hidden work file would
// show up in the comparisons.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Returns bare values, one per line when several streams match. The frame count needs countFrames,
// because ffprobe fills nb_read_frames only when it reads the frames through.
std::string Probe(const std::string& path, const std::string& entries, bool countFrames = false) {
  std::vector<std::string> argv = {"ffprobe", "-v", "error"};
  if (countFrames) argv.push_back("-count_frames");
  for (const char* a : {"-show_entries", entries.c_str(), "-of", "default=nw=1:nk=1"}) argv.push_back(a);
  argv.push_back(path);
  std::string out = qmtest::RunTool(argv).out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

LImageSequenceSaveData Job(const std::vector<std::string>& images, const std::string& output) {
  LImageSequenceSaveData data;
  data.images = images;
  std::snprintf(data.outputPath, sizeof data.outputPath, "%s", output.c_str());
  data.frameRate = 25;
  return data;
}

TEST(ImageSequenceConversion, ImagesBecomeAnAviWithOneFrameEach) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir images, out;
  LVideoOutputSettings settings(kLOutputTypeAVI, LImageSequenceSaveData::kSettingsSection);
  settings.AVI.FFMPEG.Type = 0;
  settings.AVI.FFMPEG.CustomBitrate = true;
  settings.AVI.FFMPEG.AverageBitrate = 2048;
  // Saved before the run because Process builds its own settings from this section.
  settings.Save();

  LImageSequenceSaveData data = Job(MakeImages(images, 13, "320x240"), out.file("Image Sequence.avi"));
  LProcessInterfaceVoid process;
  ASSERT_EQ(Process(process, data), kLProcessCompleted);
  EXPECT_EQ(Listing(out.path()), std::set<std::string>{"Image Sequence.avi"});
  const std::string avi = out.file("Image Sequence.avi");
  EXPECT_EQ(Probe(avi, "stream=nb_read_frames", true), "13");
  EXPECT_EQ(mediatest::ProbeStream(avi, "v:0", "r_frame_rate"), "25/1");
  EXPECT_EQ(mediatest::ProbeStream(avi, "v:0", "codec_name"), "mpeg4");
  EXPECT_EQ(mediatest::ProbeStream(avi, "v:0", "width") + "x" + mediatest::ProbeStream(avi, "v:0", "height"),
            "320x240");
  // A sound stream would add a second line to this text.
  EXPECT_EQ(Probe(avi, "stream=codec_type"), "video");  // no sound stream
}

// No frame more for the end: the last image lasts one frame like the others, at rates
// whose frame duration is not a whole number of milliseconds too.
TEST(ImageSequenceConversion, NImagesGiveNFramesAtEveryRate) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  qmtest::TempDir images, out;
  const std::vector<std::string> list = MakeImages(images, 13, "64x48");
  // The rates include frames of 33.33 ms (30), 16.67 ms (60) and, written as 1000 / duration, of
  // 60 ms and 33 ms. The single image covers a sequence whose first frame is also its last.
  const struct {
    size_t count;
    double rate;
  } cases[] = {{13, 25}, {3, 30}, {7, 60}, {2, 10}, {13, 1000.0 / 60}, {5, 1000.0 / 33}, {1, 25}};
  for (const auto& c : cases) {
    // Takes the first count images. All cases write to the same name, so from the second one on
    // the commit also has to replace an existing file.
    LImageSequenceSaveData data = Job({list.begin(), list.begin() + long(c.count)}, out.file("count.avi"));
    data.frameRate = c.rate;
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, data), kLProcessCompleted) << c.count << " at " << c.rate;
    EXPECT_EQ(Probe(out.file("count.avi"), "stream=nb_read_frames", true), std::to_string(c.count))
        << c.count << " at " << c.rate;
    // Frame k shows image k (flat colours, compared loosely for the encoder's loss).
    const std::string pixels =
        qmtest::RunTool({"ffmpeg", "-v", "error", "-i", out.file("count.avi"), "-vf", "crop=2:2", "-pix_fmt", "rgb24",
                         "-f", "rawvideo", "-"})
            .out;
    // A frame is cropped to 2 x 2 pixels of 3 bytes, which makes 12 bytes: 13 images give 156. The
    // assertion stops the test here, as the loop below would otherwise index past the end.
    ASSERT_EQ(pixels.size(), c.count * 12) << c.count << " at " << c.rate;
    for (size_t k = 0; k < c.count; ++k) {
      const int red = (int(k) * 37) % 256, green = (int(k) * 91) % 256;
      // The cast to uint8_t is needed because char may be signed, and a red of 222 would read as
      // -34. Neighbouring images differ by at least 37 in red and 91 in green, so a tolerance of
      // 12 still exposes a repeated or skipped frame.
      EXPECT_NEAR(int(uint8_t(pixels[k * 12])), red, 12) << "frame " << k << " of " << c.count << " at " << c.rate;
      EXPECT_NEAR(int(uint8_t(pixels[k * 12 + 1])), green, 12)
          << "frame " << k << " of " << c.count << " at " << c.rate;
    }
  }
}

TEST(ImageSequenceConversion, TallPicturesAreFittedInto1080LinesAtAnEvenWidth) {
  const struct {
    // 1001 x 1500 scales to a width of 720.72 and is cut to 720; 999 x 1081 is one line too tall
    // and gives 998.07, so 998. Exactly 1080 lines is still left alone.
    int width, height, outWidth, outHeight;
  } cases[] = {{1920, 1440, 1440, 1080}, {1920, 1080, 1920, 1080}, {1001, 1500, 720, 1080},
               {999, 1081, 998, 1080},   {320, 240, 320, 240}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    LImageSequenceOutputSize(c.width, c.height, w, h);
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h),
              std::to_string(c.outWidth) + "x" + std::to_string(c.outHeight))
        << c.width << "x" << c.height;
  }
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir images, out;
  // The cases above only check the arithmetic; this run takes the frames through the letterbox and
  // reads the size from the written file.
  LImageSequenceSaveData data = Job(MakeImages(images, 2, "1920x1440"), out.file("tall.avi"));
  LProcessInterfaceVoid process;
  ASSERT_EQ(Process(process, data), kLProcessCompleted);
  EXPECT_EQ(mediatest::ProbeStream(out.file("tall.avi"), "v:0", "width") + "x" +
                mediatest::ProbeStream(out.file("tall.avi"), "v:0", "height"),
            "1440x1080");
}

TEST(ImageSequenceConversion, AStopOrAVanishedImageLeavesTheFolderAsItWas) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir images, out;
  const std::vector<std::string> list = MakeImages(images, 6, "64x48");
  const std::string target = out.file("Image Sequence.avi");
  // A file already stands at the output path, so the test also sees whether an unfinished run
  // touches it before the commit.
  ASSERT_TRUE(qmtest::WriteFile(target, "the user's own file"));
  const std::set<std::string> before = Listing(out.path());

  // Process itself asks before opening the images, before preparing the target, after opening the
  // sinks and then before each frame. Stop 1 therefore ends it at once, stop 3 no later than the
  // opened sinks, and stop 6 no later than the third frame.
  for (int stopAfter : {1, 3, 6}) {
    LImageSequenceSaveData data = Job(list, target);
    exporttest::RecordingProcess stopping(stopAfter);
    EXPECT_EQ(Process(stopping, data), kLProcessStopped) << stopAfter;
    EXPECT_EQ(Listing(out.path()), before) << stopAfter;
  }
  // The fourth image goes missing after the list was made, so the job still names it and has to
  // fail instead of writing a shorter film.
  std::filesystem::remove(list[3]);
  LImageSequenceSaveData data = Job(list, target);
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, data), kLProcessFailed);
  EXPECT_EQ(Listing(out.path()), before);
  EXPECT_EQ(qmtest::ReadFile(target), "the user's own file");

  // An empty list fails before any source or target is opened.
  LImageSequenceSaveData empty = Job({}, target);
  EXPECT_EQ(Process(process, empty), kLProcessFailed);
}

TEST(ImageSequenceCheck, KeepsImagesOfOneSizeAndNamesThoseThatDoNotLoad) {
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir dir;
  const std::vector<std::string> small = MakeImages(dir, 2, "320x240", "small");
  const std::vector<std::string> large = MakeImages(dir, 1, "640x480", "large");
  const std::string damaged = dir.file("damaged.png"), text = dir.file("notes.txt");
  // The PNG signature and header chunk take 33 bytes, so the first 60 still state a size but
  // cannot hold the whole picture: a check of the header alone would accept this file.
  ASSERT_TRUE(qmtest::WriteFile(damaged, qmtest::ReadFile(small[0]).substr(0, 60)));
  ASSERT_TRUE(qmtest::WriteFile(text, "not a picture"));

  const struct {
    int expectedWidth, expectedHeight;
    std::vector<std::string> loaded, mismatched;
    bool mismatch;
  } cases[] = {
      {-1, -1, {small[0], small[1]}, {large[0]}, true},  // the first image that loads sets the size
      {640, 480, {large[0]}, {small[0], small[1]}, true},
      {100, 100, {}, {small[0], large[0], small[1]}, true},
  };
  for (const auto& c : cases) {
    LImageSequenceLoadTestData data;
    // The damaged file comes first to show that it does not set the expected size; small[0] does,
    // at 320 x 240. The result lists keep this input order, as the 100 x 100 case shows.
    data.images = {damaged, small[0], large[0], text, small[1]};
    data.expectedWidth = c.expectedWidth;
    data.expectedHeight = c.expectedHeight;
    LProcessInterfaceVoid process;
    ASSERT_EQ(Process(process, data), kLProcessCompleted);
    EXPECT_EQ(data.loaded, c.loaded) << c.expectedWidth;
    // The same in all cases, because loading is tried before the size is compared.
    EXPECT_EQ(data.failed, (std::vector<std::string>{damaged, text})) << c.expectedWidth;
    EXPECT_EQ(data.mismatched, c.mismatched) << c.expectedWidth;
    EXPECT_EQ(data.sizeMismatch, c.mismatch) << c.expectedWidth;
  }

  // The warning names the skipped images, the first few of a long list.
  const struct {
    std::vector<std::string> paths;
    std::string lines;
  } named[] = {
      {{}, ""},
      {{"/p/a.png", "/p/b.png"}, "    /p/a.png\n    /p/b.png\n"},
      {{"/p/a.png", "/p/b.png", "/p/c.png"}, "    /p/a.png\n    /p/b.png\n    /p/c.png\n"},
      {{"/p/a.png", "/p/b.png", "/p/c.png", "/p/d.png", "/p/e.png"},
       "    /p/a.png\n    /p/b.png\n    /p/c.png\n    and 2 more\n"},
  };
  // Three paths with three shown is the limit: no "more" line appears until a fourth.
  for (const auto& c : named) EXPECT_EQ(LImageSequencePathLines(c.paths, 3), c.lines) << c.paths.size();

  LImageSequenceLoadTestData stopped;
  stopped.images = small;
  // The check asks once before each image, so the second question comes after the first image was
  // sorted and before the second is loaded.
  exporttest::RecordingProcess stopping(2);
  EXPECT_EQ(Process(stopping, stopped), kLProcessStopped);
}

}  // namespace

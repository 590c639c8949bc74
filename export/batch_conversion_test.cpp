// The batch jobs on real files: the input check drops what gives no picture, the
// conversion writes MP4s that ffprobe reads with the input's size and rate and whose
// first picture is ffmpeg's own flip and negative of the input, and its outputs never
// take the place of an input, an earlier output or a locked file.
#include "export/batch_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/media/media_test_support.h"

namespace {

class StatusProcess : public exporttest::RecordingProcess {
public:
  void SetStatus(const char* text, int line) override {
    if (line == 0) statuses.emplace_back(text);
  }
  std::vector<std::string> statuses;
};

std::vector<std::string> Paths(const LList<LStringListable>& list) {
  std::vector<std::string> out;
  for (const LStringListable& item : list) out.emplace_back(item.GetString());
  return out;
}

// ffmpeg's first picture of the file through the filters.
std::string FirstFrame(const std::string& path, const std::string& filters) {
  return qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vf", filters, "-frames:v", "1",
                          "-pix_fmt", "rgb24", "-f", "rawvideo", "-"})
      .out;
}

class BatchJobs : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  }
  // A short pattern with a tone, as a camera would give it.
  std::string Clip(const std::string& name, const std::string& size = "320x240", const std::string& rate = "25",
                   double seconds = 1) {
    const std::string path = dir.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern(size, rate, seconds),
                                                            mediatest::Tone(48000, seconds),
                                                            {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}})));
    return path;
  }
  void Add(const std::string& path) { data.inputFiles.AddBottom(new LStringListable(path.c_str())); }
  void OutputTo(const std::string& folder, const char* extension = ".mp4") {
    std::filesystem::create_directories(folder);
    snprintf(data.outputFolder, sizeof data.outputFolder, "%s", folder.c_str());
    snprintf(data.outputExtension, sizeof data.outputExtension, "%s", extension);
  }

  qmtest::TempDir dir;
  QMBatchWizardData data;
  StatusProcess process;
};

TEST_F(BatchJobs, TheInputCheckDropsAFileThatGivesNoPicture) {
  const std::string cut = dir.file("cut.mp4");
  const std::vector<std::string> good = {Clip("a.mp4"), Clip("b.mkv", "640x360", "30"), Clip("c.mov", "160x120")};
  ASSERT_TRUE(qmtest::WriteFile(cut, qmtest::ReadFile(good[0]).substr(0, 3000)));
  for (const std::string& path : {good[0], cut, good[1], good[2]}) Add(path);
  QMBatchWizardValidateInputFileData check(data.inputFiles);
  EXPECT_EQ(Process(process, check), kLProcessCompleted);
  EXPECT_TRUE(check.someFilesFailed);
  EXPECT_EQ(Paths(data.inputFiles), good);

  QMBatchWizardValidateInputFileData again(data.inputFiles);
  EXPECT_EQ(Process(process, again), kLProcessCompleted);
  EXPECT_FALSE(again.someFilesFailed);
  EXPECT_EQ(Paths(data.inputFiles), good);
}

// A camera's transport stream as ffmpeg writes it, 0.4 s long (its times start at 1.4 s, its
// first picture after its first sound): it passes the check and converts to as many
// pictures as ffprobe counts in it (a seek to its start had found no picture at all).
TEST_F(BatchJobs, AShortTransportStreamPassesTheCheckAndConverts) {
  const std::vector<std::string> inputs = {Clip("clip.mts", "320x240", "25", 0.4), Clip("clip.ts", "320x240", "25", 0.4)};
  for (const std::string& path : inputs) Add(path);
  QMBatchWizardValidateInputFileData check(data.inputFiles);
  EXPECT_EQ(Process(process, check), kLProcessCompleted);
  EXPECT_FALSE(check.someFilesFailed);
  EXPECT_EQ(Paths(data.inputFiles), inputs);
  OutputTo(dir.file("out"));
  EXPECT_EQ(Process(process, data), kLProcessCompleted) << ::testing::PrintToString(process.errors);
  // A transport stream's stream is listed under its program too: the first answer.
  auto frames = [](const std::string& path) {
    const std::string out = qmtest::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                             "-show_entries", "stream=nb_read_frames", "-of", "default=nw=1:nk=1", path})
                                .out;
    return out.substr(0, out.find('\n'));
  };
  EXPECT_EQ(frames(inputs[0]), "10");
  EXPECT_EQ(frames(dir.file("out/clip.mp4")), frames(inputs[0]));
  EXPECT_EQ(Paths(data.outputFiles).size(), 2u);
}

TEST_F(BatchJobs, FilesConvertFlippedAndNegativeToMp4) {
  const std::vector<std::string> inputs = {Clip("in/one.mkv"), Clip("in/two.mp4", "352x288", "30")};
  for (const std::string& path : inputs) Add(path);
  data.flipHorizontal = true;
  data.effects.AddEffectItem(LEffectCreate(3));
  OutputTo(dir.file("out"));
  snprintf(data.batchFileSavePath, sizeof data.batchFileSavePath, "%s", dir.file("saved.qmb").c_str());

  EXPECT_EQ(Process(process, data), kLProcessCompleted) << ::testing::PrintToString(process.errors);
  std::vector<std::string> counted;
  for (const std::string& status : process.statuses)
    if (status.rfind("Processing", 0) == 0) counted.push_back(status);
  EXPECT_EQ(counted, (std::vector<std::string>{"Processing file 1 of 2", "Processing file 2 of 2"}));
  const std::vector<std::string> outputs = {dir.file("out/one.mp4"), dir.file("out/two.mp4")};
  EXPECT_EQ(Paths(data.outputFiles), outputs);
  EXPECT_EQ(exporttest::Listing(dir.file("out")), (std::vector<std::string>{"one.mp4", "two.mp4"}));
  const char* sizes[][3] = {{"320", "240", "25/1"}, {"352", "288", "30/1"}};
  for (size_t i = 0; i < outputs.size(); ++i) {
    SCOPED_TRACE(outputs[i]);
    EXPECT_NE(exporttest::ProbeFormat(outputs[i], "format_name").find("mp4"), std::string::npos);
    EXPECT_EQ(mediatest::ProbeStream(outputs[i], "v:0", "width"), sizes[i][0]);
    EXPECT_EQ(mediatest::ProbeStream(outputs[i], "v:0", "height"), sizes[i][1]);
    EXPECT_EQ(mediatest::ProbeStream(outputs[i], "v:0", "r_frame_rate"), sizes[i][2]);
    const std::string ours = mediatest::DecodeFrame(outputs[i], 0, "rgb24");
    const std::string theirs = FirstFrame(inputs[i], "hflip,negate");
    ASSERT_FALSE(ours.empty());
    EXPECT_GE(effecttest::Psnr(ours, theirs), 30.0);
  }
  QMBatchWizardData saved;
  ASSERT_TRUE(saved.LoadFromFile(data.batchFileSavePath));
  EXPECT_TRUE(saved.flipHorizontal);
  EXPECT_EQ(saved.effects.GetSize(false), 1);
}

// Every type the output settings page offers converts, and so does each input type that
// "Same as input" keeps though the list does not name it (.mov, .dv, .gif, .rm, .swf):
// ffprobe finds the type's container and codec and a picture for each input picture. One
// second of CIF at 25 pictures a second, a size that every type's encoder takes.
TEST_F(BatchJobs, EachOfferedTypeAndEachTypeKeptFromTheInputConverts) {
  const std::vector<std::string> x264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"};
  struct Case {
    const char* input;
    const char* extension;  // empty: the input's own
    std::vector<std::string> encode;
    const char* container;  // within ffprobe's format_name
    const char* codec;
    const char* frames;
  };
  const Case cases[] = {
      {"a.mp4", ".3gp", x264, "3gp", "h263", "25"},
      {"a.mp4", ".asf", x264, "asf", "wmv2", "25"},
      {"a.mp4", ".avi", x264, "avi", "h264", "25"},
      {"a.mp4", ".flv", x264, "flv", "h264", "25"},
      {"a.mp4", ".mkv", x264, "matroska", "h264", "25"},
      {"a.mp4", ".mpg", x264, "mpeg", "mpeg2video", "25"},
      {"a.mp4", ".ogv", x264, "ogg", "theora", "25"},
      {"a.mp4", ".webm", x264, "webm", "vp8", "25"},
      {"a.mp4", ".wmv", x264, "asf", "wmv2", "25"},
      {"b.mov", "", x264, "mov", "h264", "25"},
      // DV's defaults are NTSC's: the PAL second comes out at 29.97 pictures a second.
      {"c.dv",
       "",
       {"-s", "720x576", "-c:v", "dvvideo", "-c:a", "pcm_s16le", "-ac", "2"},
       "dv",
       "dvvideo",
       "30"},
      {"d.gif", "", {"-an", "-c:v", "gif"}, "gif", "gif", "25"},
      {"e.rm", "", {"-c:v", "rv20", "-c:a", "ac3"}, "rm", "rv20", "25"},
      {"f.swf", "", {"-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "44100"}, "swf", "flv1", "25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " to " + (c.extension[0] ? c.extension : "its own type"));
    const std::string input = dir.file(std::string("in/") + c.input);
    std::filesystem::create_directories(dir.file("in"));
    ASSERT_TRUE(
        mediatest::MakeMedia(input, mediatest::Join({mediatest::Pattern("352x288", "25", 1),
                                                     mediatest::Tone(48000, 1), c.encode})));
    QMBatchWizardData one;
    one.inputFiles.AddBottom(new LStringListable(input.c_str()));
    const std::string folder = dir.file(std::string("out") + c.extension);
    std::filesystem::create_directories(folder);
    snprintf(one.outputFolder, sizeof one.outputFolder, "%s", folder.c_str());
    snprintf(one.outputExtension, sizeof one.outputExtension, "%s", c.extension);
    ASSERT_EQ(Process(process, one), kLProcessCompleted)
        << ::testing::PrintToString(process.errors);
    ASSERT_EQ(Paths(one.outputFiles).size(), 1u);
    const std::string output = Paths(one.outputFiles)[0];
    EXPECT_EQ(std::filesystem::path(output).extension(),
              c.extension[0] ? c.extension : std::filesystem::path(c.input).extension().string());
    EXPECT_NE(exporttest::ProbeFormat(output, "format_name").find(c.container), std::string::npos)
        << exporttest::ProbeFormat(output, "format_name");
    EXPECT_EQ(mediatest::ProbeStream(output, "v:0", "codec_name"), c.codec);
    const std::string frames =
        qmtest::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                         "-show_entries", "stream=nb_read_frames", "-of", "default=nw=1:nk=1",
                         output})
            .out;
    EXPECT_EQ(frames.substr(0, frames.find('\n')), c.frames);
  }
}

TEST_F(BatchJobs, AnEmptyListConvertsNothingButSavesTheBatchFile) {
  OutputTo(dir.file("out"));
  snprintf(data.batchFileSavePath, sizeof data.batchFileSavePath, "%s", dir.file("saved.qmb").c_str());
  EXPECT_EQ(Process(process, data), kLProcessCompleted);
  EXPECT_TRUE(data.outputFiles.IsEmpty());
  EXPECT_TRUE(exporttest::Listing(dir.file("out")).empty());
  QMBatchWizardData saved;
  EXPECT_TRUE(saved.LoadFromFile(data.batchFileSavePath));
}

TEST_F(BatchJobs, AnOutputTakesTheNextNameForALockedFile) {
  OutputTo(dir.file("out"));
  const std::string first = dir.file("out/clip.mp4");
  ASSERT_TRUE(qmtest::WriteFile(first, "in use"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("out/clip (1).mp4"), "not in use"));
  LList<LStringListable> none;
  LFilePathBuffer path;
  {
    exporttest::HeldByAnotherProcess lock(first);
    ASSERT_TRUE(lock.held);
    ASSERT_TRUE(QMBatchChooseOutputPath(path, data.outputFolder, "clip", ".mp4", none));
    // The second candidate exists and nobody holds it: it is written over.
    EXPECT_EQ(std::string(path), dir.file("out/clip (1).mp4"));
  }
  ASSERT_TRUE(QMBatchChooseOutputPath(path, data.outputFolder, "clip", ".mp4", none));
  EXPECT_EQ(std::string(path), first);
}

TEST_F(BatchJobs, OutputsNeverReplaceAnInputOrAnEarlierOutput) {
  // Two inputs of one name into one folder, then the same through a link to the folder.
  Add(Clip("a/clip.mp4"));
  Add(Clip("b/clip.mp4"));
  OutputTo(dir.file("out"));
  ASSERT_EQ(Process(process, data), kLProcessCompleted) << ::testing::PrintToString(process.errors);
  EXPECT_EQ(Paths(data.outputFiles), (std::vector<std::string>{dir.file("out/clip.mp4"), dir.file("out/clip (1).mp4")}));

  // "Same as input": beside the input, under its own name, through a link to its folder.
  QMBatchWizardData beside;
  const std::string input = dir.file("a/clip.mp4");
  const std::string before = qmtest::ReadFile(input);
  std::filesystem::create_directory_symlink(dir.file("a"), dir.file("link"));
  beside.inputFiles.AddBottom(new LStringListable(dir.file("link/clip.mp4").c_str()));
  snprintf(beside.outputFolder, sizeof beside.outputFolder, "%s", dir.file("a").c_str());
  ASSERT_EQ(Process(process, beside), kLProcessCompleted) << ::testing::PrintToString(process.errors);
  EXPECT_EQ(Paths(beside.outputFiles), (std::vector<std::string>{dir.file("a/clip (1).mp4")}));
  EXPECT_EQ(qmtest::ReadFile(input), before);
}

TEST_F(BatchJobs, AFailedFileEndsTheRunKeepingEarlierOutputsAndNoWorkFile) {
  Add(Clip("in/one.mp4"));
  Add(Clip("in/two.mp4"));
  OutputTo(dir.file("out"));
  // Nothing can be renamed over a folder of the output's name.
  std::filesystem::create_directories(dir.file("out/two.mp4/inside"));
  EXPECT_EQ(Process(process, data), kLProcessFailed);
  EXPECT_EQ(Paths(data.outputFiles), std::vector<std::string>{dir.file("out/one.mp4")});
  EXPECT_EQ(exporttest::Listing(dir.file("out")), (std::vector<std::string>{"one.mp4", "two.mp4"}));
  EXPECT_FALSE(process.errors.empty());
  EXPECT_EQ(mediatest::ProbeStream(dir.file("out/one.mp4"), "v:0", "width"), "320");
}

// Luma PSNR of two pictures of one size, in dB; 0 when they differ in size or are empty.
double LumaPsnr(const std::string& a, const std::string& b) {
  if (a.empty() || a.size() != b.size()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(uint8_t(a[i])) - double(uint8_t(b[i]));
    sum += d * d;
  }
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(a.size()) / sum);
}

// A frame of a file as ffmpeg shows it: decoded, filtered, in luma.
std::string ShownLuma(const std::string& path, const std::string& filters) {
  return qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vf", "select=eq(n\\,5)," + filters,
                          "-frames:v", "1", "-pix_fmt", "gray", "-f", "rawvideo", "-"})
      .out;
}

// Colour bars (softened, so that the scalers' ways with a hard edge weigh less) of 16:9 and
// 4:3 converted to the two types whose pixels are not square: each file says its kind's
// sample and display aspect, and its picture, scaled to that display size, is ffmpeg's own
// scale of the whole input into it, with bars where the shapes differ. A 16:9 input once
// filled the phone's 4:3 frame, squeezed.
TEST_F(BatchJobs, OutputsOfPixelsNotSquareShowTheWholePictureAtItsOwnShape) {
  struct Case {
    const char* extension;
    const char* size;  // of the input
    const char* sar;
    const char* dar;
    int shownWidth, shownHeight;
    const char* expected;  // ffmpeg's filters from the input to the shown frame
  };
  const Case cases[] = {
      {".dv", "640x360", "8:9", "4:3", 640, 480, "scale=640:360,format=yuv420p,pad=640:480:0:60"},
      {".dv", "640x480", "8:9", "4:3", 640, 480, "scale=640:480"},
      {".3gp", "640x360", "12:11", "4:3", 192, 144, "scale=192:108,format=yuv420p,pad=192:144:0:18"},
      {".3gp", "640x480", "12:11", "4:3", 192, 144, "scale=192:144"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " to " + c.extension);
    const std::string input = dir.file(std::string("bars") + c.size + ".nut");
    ASSERT_TRUE(mediatest::MakeMedia(input, {"-f", "lavfi", "-i",
                                             std::string("smptehdbars=size=") + c.size + ":rate=30:duration=1,gblur=sigma=1.5",
                                             "-c:v", "rawvideo", "-pix_fmt", "yuv420p"}));
    QMBatchWizardData one;
    one.inputFiles.AddBottom(new LStringListable(input.c_str()));
    const std::string folder = dir.file(std::string("out") + c.size + c.extension);
    std::filesystem::create_directories(folder);
    snprintf(one.outputFolder, sizeof one.outputFolder, "%s", folder.c_str());
    snprintf(one.outputExtension, sizeof one.outputExtension, "%s", c.extension);
    ASSERT_EQ(Process(process, one), kLProcessCompleted) << ::testing::PrintToString(process.errors);
    ASSERT_EQ(Paths(one.outputFiles).size(), 1u);
    const std::string output = Paths(one.outputFiles)[0];
    EXPECT_EQ(mediatest::ProbeStream(output, "v:0", "sample_aspect_ratio"), c.sar);
    EXPECT_EQ(mediatest::ProbeStream(output, "v:0", "display_aspect_ratio"), c.dar);
    const std::string size = std::to_string(c.shownWidth) + ":" + std::to_string(c.shownHeight);
    const std::string shown = ShownLuma(output, "scale=" + size + ",setsar=1");
    const std::string wanted = ShownLuma(input, std::string(c.expected) + ",setsar=1");
    ASSERT_EQ(shown.size(), size_t(c.shownWidth) * c.shownHeight);
    const double psnr = LumaPsnr(shown, wanted);
    EXPECT_GE(psnr, 30.0);
    std::printf("%s to %s: SAR %s DAR %s, PSNR %.1f dB\n", c.size, c.extension,
                mediatest::ProbeStream(output, "v:0", "sample_aspect_ratio").c_str(),
                mediatest::ProbeStream(output, "v:0", "display_aspect_ratio").c_str(), psnr);
  }
}

}  // namespace

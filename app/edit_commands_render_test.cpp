// What the transition and effect commands make, rendered through the sequence as the
// previews and exports open it, and measured with ImageMagick.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "engine/engine_source_services.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence_open_source_flags.h"
#include "testsupport/test_support.h"

namespace {

// Opens the clip's file directly, so the rendered pictures come from real decoding of the media
// the tests make.
class FileOpeningServices : public QMEngineSourceServices {
public:
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    LProcessInterfaceVoid process;
    return LVideoFile::OpenSource(process, params.filePath.GetString());
  }
};

// The effects dialog closed with OK on the chain as it was.
class DialogHost : public qmtest::FakeHost {
public:
  bool RunEffectsDialog(uint32_t clip, bool, LEffectChain& result, bool& changed) override {
    // The caller's chain is filled even though nothing was edited; otherwise OK would hand back
    // whatever it held before the call.
    result.CopyFrom(project.GetClip(clip)->GetEffectChain());
    changed = false;
    return true;
  }
};

// The same size as the generated media, so scaling can't blur the colours being measured.
constexpr int kWidth = 160, kHeight = 120;

// The sequence's first frame at or after the position, as raw BGRA bytes in the file.
bool RenderFrame(const QMProject& project, int position, const std::string& path) {
  // Declared before the source and therefore destroyed after it, so the source can't outlive its
  // services.
  FileOpeningServices services;
  QMSequenceOpenSourceFlags flags;
  // The same position is rendered before and after an edit, and a cached picture could hide the
  // change.
  flags.useCache = flags.startCaching = false;
  const QMSequence& sequence = *const_cast<QMProject&>(project).GetSequence();
  LVideoSource source = sequence.OpenSequenceSource(
      project, LVideoFormat(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 25.0), services, &flags);
  if (source.Error()) {
    ADD_FAILURE() << "the sequence opens in error";
    return false;
  }
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  while (source.ReadFrame(process, frame, kLWaitForever)) {
    // There is no seek: the sequence is read from its start and earlier frames are dropped.
    if (frame.position < position) continue;
    // Within the transition frames may sit between the 25 fps steps.
    if (frame.position >= position + 40) {
      ADD_FAILURE() << "no frame at " << position << ", one at " << frame.position;
      return false;
    }
    std::ofstream out(path, std::ios::binary);
    // Writing row by row leaves out any padding between rows. The file holds just the 160 x 120 x
    // 4 = 76800 bytes that the reader expects.
    for (int y = 0; y < kHeight; ++y)
      out.write(reinterpret_cast<const char*>(frame.image.GetPictureRow(y)), kWidth * 4);
    return bool(out);
  }
  ADD_FAILURE() << "the sequence ends before " << position << ": " << source.GetLength();
  return false;
}

// Runs convert on the raw frame and returns the one number that the format in operations prints.
// On failure it returns -1, but the test has already been marked as failed by then, so a
// comparison that -1 would satisfy can't hide it.
double Measure(const std::string& raw, const std::vector<std::string>& operations) {
  // Size and depth come before the input because raw pixels have no header to read them from, and
  // the operations follow it because they work on the loaded image.
  std::vector<std::string> argv = {"convert", "-size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                   "-depth", "8", "bgra:" + raw, "-alpha", "off"};
  argv.insert(argv.end(), operations.begin(), operations.end());
  argv.push_back("info:");
  const qmtest::ToolResult r = qmtest::RunTool(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.exitCode == 0 ? std::stod(r.out) : -1;
}

QMClipVideo& AddFile(QMProject& project, const std::string& path, int length) {
  QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, length, "clip.mp4");
  // The path must name the generated file, since the rendering opens it from there.
  video.SetFilePath(path.c_str());
  return video;
}

// Red fills 0 to 4000 and blue 4000 to 8000, so the fade runs from 3500 to 4500 and is half done
// at the cut. Half of each colour gives means of 0.5 red, 0 green and 0.5 blue, with 0.03 allowed
// for lossy coding and rounding.
TEST(EditCommandsRender, ACrossFadeIsHalfwayAtTheCut) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir dir;
  const std::string red = dir.file("red.mp4"), blue = dir.file("blue.mp4");
  for (const auto& [path, colour] : {std::pair{red, "red"}, std::pair{blue, "blue"}}) {
    ASSERT_TRUE(mediatest::MakeMedia(
        path, {"-f", "lavfi", "-i", std::string("color=") + colour + ":size=160x120:rate=25:duration=4", "-c:v",
               "mpeg4", "-q:v", "2"}));
  }
  DialogHost host;
  QMEditCommands commands(host);
  QMSequence& sequence = *host.project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  const uint32_t a = qmtest::Place(sequence, AddFile(host.project, red, 4000), track, 0, 0, 4000).handle;
  qmtest::Place(sequence, AddFile(host.project, blue, 4000), track, 4000, 0, 4000);
  // The command works on the selection, and only the clip before the cut is selected.
  sequence.SelectClip(a);
  commands.CmTransitionSet(2, 0);  // Cross Fade, 500 ms each side
  const std::string raw = dir.file("cut.bgra");
  ASSERT_TRUE(RenderFrame(host.project, 4000, raw));
  EXPECT_NEAR(Measure(raw, {"-format", "%[fx:mean.r]"}), 0.5, 0.03);
  EXPECT_NEAR(Measure(raw, {"-format", "%[fx:mean.g]"}), 0.0, 0.03);
  EXPECT_NEAR(Measure(raw, {"-format", "%[fx:mean.b]"}), 0.5, 0.03);
  // Before the transition starts, red alone.
  ASSERT_TRUE(RenderFrame(host.project, 3000, raw));
  // The position 3000 lies 500 ms before the fade begins, so a fade that starts too early would
  // lower the red.
  EXPECT_GT(Measure(raw, {"-format", "%[fx:mean.r]"}), 0.9);
}

TEST(EditCommandsRender, BlackAndWhiteLeavesNoSaturation) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("convert"));
  qmtest::TempDir dir;
  const std::string pattern = dir.file("pattern.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(
      pattern, mediatest::Join({mediatest::Pattern("160x120", "25", 2), {"-c:v", "mpeg4", "-q:v", "2"}})));
  DialogHost host;
  QMEditCommands commands(host);
  QMSequence& sequence = *host.project.GetSequence();
  const uint32_t track = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  sequence.SelectClip(qmtest::Place(sequence, AddFile(host.project, pattern, 2000), track, 0, 0, 2000).handle);
  const std::string raw = dir.file("frame.bgra");
  // In HSL the second channel, addressed as G, holds the saturation. Its maximum is taken, not its
  // mean, so that a single coloured pixel is enough to show.
  const std::vector<std::string> saturation = {"-colorspace", "HSL", "-channel", "G", "-separate",
                                               "-format", "%[fx:maxima]"};
  ASSERT_TRUE(RenderFrame(host.project, 1000, raw));
  // Without this check a pattern that was grey from the start would pass the test with no effect
  // at work.
  EXPECT_GT(Measure(raw, saturation), 0.5) << "the pattern is coloured";
  commands.AddVideoEffectAndOpenDialog(1);  // Black and White (1506)
  ASSERT_TRUE(RenderFrame(host.project, 1000, raw));
  EXPECT_LE(Measure(raw, saturation), 0.01);
}

}  // namespace

// A sequence of two video files composed at 1280 x 720 beside ffmpeg's own scale and
// overlay: a 4:3 picture on the upper track over a 16:9 one, which shows in the bars.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_source_services.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence_open_source_flags.h"

namespace {

// Opens each file with LVideoFile inside the call, so both clips pass through the program's own
// decoding before they are composed.
class FileOpeningServices : public QMEngineSourceServices {
public:
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    LProcessInterfaceVoid process;
    return LVideoFile::OpenSource(process, params.filePath.GetString());
  }
};

TEST(SequenceVideoAgainstFfmpeg, AFourThreeClipOverASixteenNineOne) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string wide = dir.file("wide.mp4"), narrow = dir.file("narrow.mp4");
  const std::vector<std::string> codec = {"-c:v", "mpeg4", "-q:v", "2"};
  ASSERT_TRUE(mediatest::MakeMedia(wide, mediatest::Join({mediatest::Pattern("1280x720", "25", 1), codec})));
  // The narrow pattern is negated so that it differs from the wide one at the same spot: a wrong
  // layer order then shows up as a poor match with ffmpeg.
  ASSERT_TRUE(mediatest::MakeMedia(
      narrow, mediatest::Join({mediatest::Pattern("640x480", "25", 1), {"-vf", "negate"}, codec})));

  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  const uint32_t lower = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  const uint32_t upper = sequence.GetTrackAtIndex(1, kQMTrackVideo, true);
  for (const auto& [path, track] : {std::pair{wide, lower}, std::pair{narrow, upper}}) {
    QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project, 1000);
    clip.SetFilePath(path.c_str());
    qmtest::Place(sequence, clip, track, 0, 0, 1000);
  }
  FileOpeningServices services;
  QMSequenceOpenSourceFlags flags;
  flags.region = false;
  flags.startCaching = false;
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 1280, 720), 25.0);
  LVideoSource source = services.OpenSequenceVideoSource(sequence, project, format, flags);
  // At 25 frames a second a frame lasts 40 ms, so 480 ms is frame 12, the one that select=eq(n,12)
  // keeps on ffmpeg's side.
  ASSERT_TRUE(source.Seek(480));
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  ASSERT_EQ(frame.position, 480);

  // A 640x480 picture fitted to a height of 720 is 960 wide, and (1280 - 960) / 2 = 160 centres
  // it, leaving a bar of 160 pixels on either side. Both inputs become gbrp before scaling, so
  // ffmpeg scales and overlays in RGB.
  const qmtest::ToolResult theirs = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", wide, "-i", narrow, "-filter_complex",
       "[0]format=gbrp,scale=1280:720[b];[1]format=gbrp,scale=960:720[t];[b][t]overlay=x=160:"
       "format=gbrp,"
       "select=eq(n\\,12)",
       "-frames:v", "1", "-sws_flags", mediatest::kFilteredChroma, "-f", "rawvideo", "-pix_fmt",
       "bgra", "-"});
  ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
  const std::string ours = effecttest::Bytes(frame.image);
  // Both sides decode the same lossy files, so the encoding loss cancels out and the margin is
  // left for differences in scaling and colour conversion.
  EXPECT_GT(effecttest::Psnr(ours, theirs.out), 35.0);
  // The bars show the lower clip, not black.
  const std::string bar = ours.substr(360 * 1280 * 4 + 40 * 4, 4);
  // The pixel is at x 40, y 360, inside the left bar (x 0..159). Its fourth byte is alpha, which
  // would be 0 where no layer covers the picture.
  EXPECT_EQ(bar[3], char(255));
}

}  // namespace

// What the speed, picture and fade commands make, rendered through the sequence as the
// previews and exports open it, and compared with FFmpeg's own filters on the source frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/edit_commands.h"
#include "app/edit_commands_test_support.h"
#include "engine/engine_source_services.h"
#include "engine/video_file_stages.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence_open_source_flags.h"
#include "testsupport/test_support.h"

namespace {

class FileOpeningServices : public QMEngineSourceServices {
public:
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    LProcessInterfaceVoid process;
    LVideoSource file = LVideoFile::OpenSource(process, params.filePath.GetString());
    return QMFlipSource(QMRotateSource(file, params.rotation), params.flipHorizontal, params.flipVertical);
  }
};

class SpeedHost : public qmtest::FakeHost {
public:
  bool AskClipSpeed(double& value, bool&) override {
    value = speed;
    return true;
  }
  double speed = 1;
};

// Square, so that a quarter turn fills the frame as the source did.
constexpr int kSide = 240;

bool RenderFrame(const QMProject& project, int position, const std::string& path) {
  FileOpeningServices services;
  QMSequenceOpenSourceFlags flags;
  flags.useCache = flags.startCaching = false;
  const QMSequence& sequence = *const_cast<QMProject&>(project).GetSequence();
  LVideoSource source = sequence.OpenSequenceSource(
      project, LVideoFormat(LImageFormat(LPF_B8G8R8A8, kSide, kSide), 25.0), services, &flags);
  if (source.Error()) {
    ADD_FAILURE() << "the sequence opens in error";
    return false;
  }
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  while (source.ReadFrame(process, frame, kLWaitForever)) {
    if (frame.position < position) continue;
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < kSide; ++y)
      out.write(reinterpret_cast<const char*>(frame.image.GetPictureRow(y)), kSide * 4);
    return bool(out);
  }
  ADD_FAILURE() << "the sequence ends before " << position;
  return false;
}

// FFmpeg's frame n of the source through the filter, as raw BGRA.
bool ReferenceFrame(const std::string& source, int n, const std::string& filter, const std::string& path) {
  std::string chain = "select=eq(n\\," + std::to_string(n) + ")";
  if (!filter.empty()) chain += "," + filter;
  const qmtest::ToolResult r = qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source, "-vf", chain,
                                                "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.exitCode == 0;
}

double Psnr(const std::string& a, const std::string& b) {
  const std::string size = std::to_string(kSide) + "x" + std::to_string(kSide);
  const qmtest::ToolResult r = qmtest::RunTool({"compare", "-metric", "PSNR", "-size", size, "-depth", "8",
                                                "bgra:" + a, "-alpha", "off", "-size", size, "-depth", "8", "bgra:" + b,
                                                "-alpha", "off", "null:"});
  // compare writes the figure to stderr, "inf" for equal pictures.
  if (r.err.rfind("inf", 0) == 0) return 1000;
  try {
    return std::stod(r.err);
  } catch (...) {
    ADD_FAILURE() << r.err;
    return 0;
  }
}

struct RenderFixture {
  RenderFixture() {
    source = dir.file("testsrc2.mkv");
    made = mediatest::MakeMedia(source, {"-f", "lavfi", "-i", "testsrc2=size=240x240:rate=25:duration=4", "-c:v",
                                         "ffv1", "-pix_fmt", "bgr0"});
    video = &qmtest::AddMedia<QMClipVideo>(host.project, 4000, "testsrc2.mkv");
    video->SetFilePath(source.c_str());
    QMSequence& sequence = *host.project.GetSequence();
    clip = qmtest::Place(sequence, *video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 4000).handle;
  }
  qmtest::TempDir dir;
  std::string source;
  bool made = false;
  SpeedHost host;
  QMEditCommands commands{host};
  QMClipVideo* video = nullptr;
  uint32_t clip = 0;
};

TEST(EditCommandsSpeedRender, QuarterTurnsAndFlipsMatchFFmpegsFilters) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("compare"));
  struct Case {
    const char* filter;
    int angle;
    bool flipH;
  } cases[] = {{"transpose=1", 90, false}, {"hflip", 0, true}};
  for (const Case& c : cases) {
    RenderFixture f;
    ASSERT_TRUE(f.made);
    QMHandleList one;
    one.AddHandle(f.video->handle);
    if (c.angle) f.commands.EvRotateClips(c.angle, one);
    if (c.flipH) f.commands.EvFlipClips(true, false, one);
    const std::string ours = f.dir.file("ours.bgra"), theirs = f.dir.file("theirs.bgra");
    ASSERT_TRUE(RenderFrame(f.host.project, 1000, ours));
    ASSERT_TRUE(ReferenceFrame(f.source, 25, c.filter, theirs));
    EXPECT_GE(Psnr(ours, theirs), 30.0) << c.filter;
  }
}

// The sequence's frame at 1 s shows the source's frame at the mapped time: at double speed
// the frame showing at 2 s, to the frame; reversed the one that ends there, whose mapped
// time lands on either neighbour.
TEST(EditCommandsSpeedRender, ASpeedAndAReversalShowTheSourcesFrames) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("compare"));
  struct Case {
    double speed;
    int at, sourceFrame;
    bool orNext;
  } cases[] = {{-1.0, 1000, 74, true}, {2.0, 1000, 50, false}};
  for (const Case& c : cases) {
    RenderFixture f;
    ASSERT_TRUE(f.made);
    f.host.speed = c.speed;
    f.commands.EvClipSpeedChange(f.clip);
    const std::string ours = f.dir.file("ours.bgra"), theirs = f.dir.file("theirs.bgra");
    ASSERT_TRUE(RenderFrame(f.host.project, c.at, ours));
    double best = 0;
    for (int n : {c.sourceFrame, c.orNext ? c.sourceFrame + 1 : c.sourceFrame}) {
      ASSERT_TRUE(ReferenceFrame(f.source, n, "", theirs));
      best = std::max(best, Psnr(ours, theirs));
    }
    EXPECT_GE(best, 35.0) << c.speed;
    // Not the unchanged clip's frame at 1 s.
    ASSERT_TRUE(ReferenceFrame(f.source, 25, "", theirs));
    EXPECT_LT(Psnr(ours, theirs), 30.0) << c.speed;
  }
}

// A fade-in dragged onto a clip that touches the one before (no transition between them)
// stays, and the clip rises from black as FFmpeg's fade does: a quarter and three
// quarters of the way through a 1 s fade.
TEST(EditCommandsSpeedRender, AFadeInOnAClipTouchingTheOneBeforeMatchesFfmpegsFade) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("compare"));
  RenderFixture f;
  ASSERT_TRUE(f.made);
  QMSequence& sequence = *f.host.project.GetSequence();
  const uint32_t second =
      qmtest::Place(sequence, *f.video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 4000, 0, 4000).handle;
  f.commands.EvTrackClipFadeInDurationChanged(second, 1000);
  ASSERT_EQ(f.host.project.GetSequence()->GetTrackClip(second)->fadeInDuration, 1000);
  const std::string ours = f.dir.file("ours.bgra"), theirs = f.dir.file("theirs.bgra");
  for (int frame : {6, 19}) {
    ASSERT_TRUE(RenderFrame(f.host.project, 4000 + 40 * frame, ours));
    ASSERT_TRUE(ReferenceFrame(f.source, frame, "fade=t=in:st=0:d=1", theirs));
    EXPECT_GE(Psnr(ours, theirs), 35.0) << "frame " << frame;
    // Not the clip at full strength.
    ASSERT_TRUE(ReferenceFrame(f.source, frame, "", theirs));
    EXPECT_LT(Psnr(ours, theirs), 25.0) << "frame " << frame;
  }
}

// Change Clip Speed on a video chosen after its linked sound (which stays the main
// selection): the video plays at half speed and the clip after it moves on, so at 8.2 s
// the next clip's frame 5 shows, as FFmpeg decodes it (the slowed video had overwritten it).
TEST(EditCommandsSpeedRender, ASpeedChangeOnAVideoWithLinkedSoundMovesTheClipAfterIt) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  ASSERT_TRUE(qmtest::RequireTool("compare"));
  RenderFixture f;
  ASSERT_TRUE(f.made);
  QMSequence& sequence = *f.host.project.GetSequence();
  const uint32_t video = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
  qmtest::Place(sequence, *f.video, video, 4000, 0, 4000);
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(f.host.project, 4000, "testsrc2.mkv");
  sound.SetFilePath(f.source.c_str());
  const uint32_t linked =
      qmtest::Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, true), 0, 0, 4000).handle;
  sequence.GetTrackClip(f.clip)->SetLinkedClip(linked);
  sequence.GetTrackClip(linked)->SetLinkedClip(f.clip);
  sequence.SelectClipAndGroup(f.host.project, linked);
  sequence.SelectClipAndGroup(f.host.project, f.clip);
  ASSERT_EQ(sequence.GetMainSelection(), linked);
  f.host.speed = 0.5;
  f.commands.EvClipSpeedChange(f.commands.GetMainSelectedClip());
  const std::string ours = f.dir.file("ours.bgra"), theirs = f.dir.file("theirs.bgra");
  ASSERT_TRUE(RenderFrame(f.host.project, 8200, ours));
  ASSERT_TRUE(ReferenceFrame(f.source, 5, "", theirs));
  EXPECT_GE(Psnr(ours, theirs), 35.0);
}

}  // namespace

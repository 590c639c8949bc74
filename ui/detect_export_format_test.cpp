/*
 * Runs the export format scan over real media files and checks the picture size and frame rate it
 * settles on. The fixture makes small videos and stills in a temporary directory, puts them as
 * clips on picture tracks of a fresh project, and runs the scan synchronously. Results stay in the
 * fixture's data member, which the tests read after each scan. One test covers visible, hidden and
 * solo tracks, the other a sequence without any readable picture.
 */
#include "ui/detect_export_format.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/media/media_test_support.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

class DetectExportFormat : public ::testing::Test {
protected:
  DetectExportFormat() { project.InitFirstData(); }

  std::string Video(const char* name, const char* size, const char* rate) {
    const std::string path = dir.file(name);
    mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern(size, rate, 0.5), {"-c:v", "mpeg4"}}));
    return path;
  }
  std::string Still(const char* name, const char* size) {
    const std::string path = dir.file(name);
    // A still is a video pattern cut off after its first frame.
    mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern(size, "1", 1), {"-frames:v", "1"}}));
    return path;
  }
  // Kind selects the clip class, so videos and stills share one path: the clip is added to the
  // project, given its file, then placed on the picture track at trackIndex. Clips are 500 long,
  // so offsets 0, 500 and 1000 on one track lie end to end.
  template <class Kind>
  QMTrackClip& Put(const std::string& path, int trackIndex, int offset) {
    QMSequence& sequence = *project.GetSequence();
    Kind& clip = qmtest::AddMedia<Kind>(project, 500, "clip");
    clip.SetFilePath(path.c_str());
    return qmtest::Place(sequence, clip, sequence.GetTrackAtIndex(trackIndex, kQMTrackVideo, true), offset, 0, 500);
  }
  LProcessResult Scan(double from) {
    // Starting from fresh data matters because the scan only raises its values: a 1920 left from
    // an earlier run would hide a smaller result.
    data = QMGetLargestFormatInSequenceData();
    data.frameRate = from;
    data.project = &project;
    data.sequence = project.GetSequence();
    LProcessInterfaceVoid process;
    return Process(process, data);
  }
  // The track must already exist, so Put a clip on it first; the result is dereferenced unchecked.
  QMTrack& Track(int index) {
    QMSequence& sequence = *project.GetSequence();
    return *sequence.GetTrack(sequence.GetTrackAtIndex(index, kQMTrackVideo, false));
  }

  qmtest::TempDir dir;
  QMProject project;
  QMGetLargestFormatInSequenceData data;
};

TEST_F(DetectExportFormat, TheLargestPictureAndTheHighestVideoRateOfTheTracksShown) {
  Put<QMClipVideo>(Video("720p25.avi", "1280x720", "25"), 0, 0);
  const std::string still = Still("still.png", "1920x1080");
  Put<QMClipImage>(still, 0, 500);
  // The smallest picture has the highest rate, so size and rate must come from different clips:
  // 1920x1080 from the still, 30 from here.
  const std::string fastest = Video("small30.avi", "320x240", "30");
  Put<QMClipVideo>(fastest, 0, 1000);
  ASSERT_EQ(Scan(0), kLProcessCompleted);
  EXPECT_EQ(data.width, 1920);
  EXPECT_EQ(data.height, 1080);
  EXPECT_DOUBLE_EQ(data.frameRate, 30);
  // As ffprobe reads the files.
  ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
  const auto probe = [](const std::string& path, const char* entries) {
    return qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", entries, "-of",
                            "csv=p=0", path}).out;
  };
  EXPECT_EQ(probe(still, "stream=width,height"), std::to_string(data.width) + "," + std::to_string(data.height) + "\n");
  EXPECT_EQ(probe(fastest, "stream=r_frame_rate"), "30/1\n");

  // A hidden track counts for nothing; a solo track leaves out the others, larger or not.
  Put<QMClipVideo>(Video("4k60.avi", "3840x2160", "60"), 1, 0);
  Track(1).output = false;
  ASSERT_EQ(Scan(0), kLProcessCompleted);
  EXPECT_EQ(data.width, 1920);
  EXPECT_DOUBLE_EQ(data.frameRate, 30);
  Track(1).output = true;
  Put<QMClipVideo>(Video("film.avi", "640x360", "24000/1001"), 2, 0);
  Track(2).solo = true;
  ASSERT_EQ(Scan(0), kLProcessCompleted);
  EXPECT_EQ(data.width, 640);
  EXPECT_EQ(data.height, 360);
  // 24000/1001 is about 23.976, hence the tolerance.
  EXPECT_NEAR(data.frameRate, 23.976, 0.001);
  // "Detect..." starts at 25 frames a second.
  ASSERT_EQ(Scan(25), kLProcessCompleted);
  // The solo film's 23.976 is below the starting 25, so 25 stays.
  EXPECT_DOUBLE_EQ(data.frameRate, 25);
}

TEST_F(DetectExportFormat, SoundAloneFindsNothingAndUnreadableFilesLeaveThePreviewSize) {
  const std::string tone = dir.file("tone.wav");
  mediatest::MakeMedia(tone, mediatest::Tone(48000, 0.5));
  QMSequence& sequence = *project.GetSequence();
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, 500, "tone");
  sound.SetFilePath(tone.c_str());
  qmtest::Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, true), 0, 0, 500);
  EXPECT_EQ(Scan(0), kLProcessFailed);

  // This file is never created, yet its clip on a picture track is enough to turn the failure into
  // a completed scan.
  Put<QMClipVideo>(dir.file("gone.avi"), 0, 0);
  ASSERT_EQ(Scan(0), kLProcessCompleted);
  int width = 0, height = 0;
  QMGetPreviewResolution(width, height);
  EXPECT_EQ(data.width, width);
  EXPECT_EQ(data.height, height);
  // The scan started at 0 and no file raised it, so the rate becomes 30.
  EXPECT_DOUBLE_EQ(data.frameRate, 30);
}

}  // namespace

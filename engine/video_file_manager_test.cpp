// Clips' files opened through the engine's media opener, checked against ffmpeg's frames.
#include "engine/video_file_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/cache_manager.h"
#include "engine/checkerboard_source.h"
#include "engine/engine.h"
#include "engine/engine_source_services.h"
#include "engine/media_import.h"
#include "engine/playback_source_file.h"
#include "engine/video_index_import.h"
#include "engine/video_index_test_support.h"
#include "engine/video_source_cache.h"
#include "llib/media/media_test_support.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/media_file_release.h"
#include "project/project.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// ffmpeg's frame at 1 s of path, scaled to width x height BGRA after the filter.
std::string FfmpegFrame(const std::string& path, const std::string& filter, int width, int height) {
  // The filter comes before the scaling, so a turned picture is scaled in its turned shape:
  // "transpose=clock,scale=360:640". An empty filter leaves the scale alone, without a stray
  // comma.
  std::string chain = (filter.empty() ? "" : filter + ",") + "scale=" + std::to_string(width) + ":" +
                      std::to_string(height);
  // -ss before -i seeks in the input. One frame comes back on standard output as bare pixels,
  // width * height * 4 bytes without a header; 1280 by 720 makes 3686400.
  qmtest::ToolResult run = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-ss", "1", "-i", path, "-frames:v", "1", "-vf", chain,
       "-sws_flags", mediatest::kFilteredChroma, "-pix_fmt", "bgra", "-f", "rawvideo", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

// Of the colour channels.
double Psnr(const LVideoFrame& frame, const std::string& expected, int width = kWidth, int height = kHeight) {
  // A missing frame or a wrong size scores 0, which fails the callers' thresholds, and the loops
  // below cannot read past either picture. A failed ffmpeg run with too little output ends here
  // too.
  if (!frame.IsValid() || frame.image.GetWidth() != width || frame.image.GetHeight() != height ||
      expected.size() != size_t(width) * height * 4)
    return 0;
  double error = 0;
  for (int y = 0; y < height; ++y) {
    // Rows are asked for one at a time, so nothing is assumed about how the frame lays them out in
    // memory; ffmpeg's rows follow each other without gaps.
    const unsigned char* row = frame.image.GetPictureRow(y);
    const unsigned char* want = reinterpret_cast<const unsigned char*>(expected.data()) + size_t(y) * width * 4;
    for (int x = 0; x < width * 4; ++x) {
      // Byte 3 of a BGRA pixel is alpha. Leaving it out is why the mean below divides by three
      // channels and not four.
      if (x % 4 == 3) continue;
      const double d = double(row[x]) - double(want[x]);
      error += d * d;
    }
  }
  const double mse = error / (double(width) * height * 3);
  // Equal pictures would divide by zero, so they get 99. The 35 dB asked for by most checks stands
  // for a mean squared error of about 20.6, or some 4.5 levels out of 255.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(VideoFileManager, VideoClipsGiveFfmpegsFramesAndLetGoOnRelease) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  const std::string path = dir.file("clip.mp4");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=640x360:rate=25:duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                             "-g", "25", path})
                .exitCode,
            0);
  LVideoFileIndex index;
  LFilePathBuffer buffer;
  // The index build takes a path buffer of fixed size; snprintf keeps within it and ends it with a
  // zero, cutting a longer path.
  std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
  LProcessInterfaceVoid process;
  // Has to come before the sources are opened: opening looks for a saved index but does not build
  // one, and without it the reads below would fail.
  ASSERT_EQ(ProcessBuildVideoIndex(process, index, cache, buffer), kLProcessCompleted);

  QMEngineSourceServices engine;
  engine.SetCacheManager(&cache);
  // Pairs each clip setting with the ffmpeg filter that must give the same picture. A rotation of
  // 90 is a clockwise turn, 270 a counterclockwise one, and the 640 by 360 file then measures 360
  // by 640.
  struct Case {
    const char* name;
    bool flipHorizontal, flipVertical;
    int rotation;
    const char* filter;
    int width, height;
  } cases[] = {
      {"plain", false, false, 0, "", kWidth, kHeight},
      {"hflip", true, false, 0, "hflip", kWidth, kHeight},
      {"vflip", false, true, 0, "vflip", kWidth, kHeight},
      // Turned frames at their own size, so that no scaler blurs the comparison.
      {"quarter turn", false, false, 90, "transpose=clock", 360, 640},
      {"quarter turn back", false, false, 270, "transpose=cclock", 360, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMVideoFileManagerOpenSourceParams params;
    params.filePath = path.c_str();
    params.format = LVideoFormat(LImageFormat(0, c.width, c.height), 25, LAspectRatio(c.width, c.height));
    params.flipHorizontal = c.flipHorizontal;
    params.flipVertical = c.flipVertical;
    params.rotation = c.rotation;
    LVideoSource source = engine.OpenVideoSource(params);
    ASSERT_FALSE(source.Error());
    const std::string expected = FfmpegFrame(path, c.filter, c.width, c.height);
    LVideoFrame frame;
    // Reads at 2 s first, so that the compared frame is reached by a seek backwards, with a
    // decoder that already stands further on. Seek counts in milliseconds, so 1000 matches
    // ffmpeg's -ss 1.
    ASSERT_TRUE(source.Seek(2000));
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    ASSERT_TRUE(source.Seek(1000));
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_GT(Psnr(frame, expected, c.width, c.height), 35.0);
    // Back to the cache as a playback would leave it; deleting the clip lets it go.
    source.ControlMessage(kLVideoMsgReturnDecoder, nullptr);
    // The returned decoder is now the one entry in the process-wide cache. A count left over from
    // an earlier case would show here, which is why the release below must bring it back to 0.
    EXPECT_EQ(QMVideoFileManagerLowLevel::Get().GetCount(), 1);
    QMReleaseMediaFile(path.c_str());
    EXPECT_EQ(QMVideoFileManagerLowLevel::Get().GetCount(), 0);
  }
  // The releaser is global state; clearing it keeps one set during this test from staying in place
  // for the tests that follow.
  QMSetMediaFileReleaser(nullptr);
}

TEST(VideoFileManager, StillImageClipsGiveTheirPicture) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  const std::string path = dir.file("still.png");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=1280x720:rate=1", "-frames:v", "1", path})
                .exitCode,
            0);
  QMVideoFileManagerOpenSourceParams params;
  params.filePath = path.c_str();
  // The same size as the picture, so the comparison measures decoding and not scaling.
  params.format = LVideoFormat(LImageFormat(0, kWidth, kHeight), 25, LAspectRatio(16, 9));
  params.duration = 3000;
  LVideoSource source = QMVideoFileManager::OpenImageSource(cache, params);
  ASSERT_FALSE(source.Error());
  LVideoFrame frame;
  LProcessInterfaceVoid process;
  // Read without a Seek, and no index was built: the image path does not look for one.
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  qmtest::ToolResult run = qmtest::RunTool(
      {"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-pix_fmt", "bgra", "-f", "rawvideo", "-"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_GT(Psnr(frame, run.out), 35.0);
}

// The engine's constructor wants a receiver for notifications; this one drops them.
class NoReceiver : public LQueuedNotifyDataHandler {
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// A clip made by the media import and opened by the project model, as the previews and the
// export open it.
TEST(VideoFileManager, ImportedClipsOpenTheirFilesThroughTheProject) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  // Declared before the engine, which is handed a reference to it, so it is destroyed after the
  // engine.
  NoReceiver handler;
  QMEngine engine(handler, {}, dir.file("cache").c_str(), dir.file("cache/index").c_str());
  QMProject project;
  const std::string movie = dir.file("movie.mp4"), still = dir.file("still.png");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=640x360:rate=25:duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                             "-g", "25", movie})
                .exitCode,
            0);
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=960x720:rate=1", "-frames:v", "1", still})
                .exitCode,
            0);
  LProcessInterfaceVoid process;
  // Imports one file and returns its clip, or null when the import does not complete. The cast is
  // unchecked: it relies on the files being a movie and a still, both handled through QMClipImage,
  // and the callers test GetType. Unlike the first test, this one does not build the index itself.
  auto import = [&](const std::string& path) -> QMClipImage* {
    QMProcessAddMediaFile data(project, engine, path.c_str(), 0, 0, 0);
    if (Process(process, data) != kLProcessCompleted) return nullptr;
    return static_cast<QMClipImage*>(project.GetClip(data.lastAdded));
  };
  QMClipImage* video = import(movie);
  ASSERT_NE(video, nullptr);
  ASSERT_EQ(video->GetType(), kQMClipVideo);

  struct Case {
    const char* name;
    bool flipHorizontal, flipVertical;
    int rotation;
    const char* filter;
    int width, height;
  } cases[] = {
      {"plain", false, false, 0, "", kWidth, kHeight},
      {"hflip", true, false, 0, "hflip", kWidth, kHeight},
      {"vflip", false, true, 0, "vflip", kWidth, kHeight},
      {"quarter turn", false, false, 90, "transpose=clock", 360, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets all three fields, so nothing carries over from the case before. They must be
    // set before OpenSource, which makes the source for the clip as it is then.
    video->flippedHorizontally = c.flipHorizontal;
    video->flippedVertically = c.flipVertical;
    video->rotation = c.rotation;
    LVideoFormat format(LImageFormat(0, c.width, c.height), 25, LAspectRatio(c.width, c.height));
    LVideoSource source = video->OpenSource(project, format, engine.sourceServices, nullptr);
    ASSERT_FALSE(source.Error());
    const std::string expected = FfmpegFrame(movie, c.filter, c.width, c.height);
    LVideoFrame frame;
    // The frame at 1 s is read twice: first with a fresh source, then after a read at 2.5 s, which
    // lies half a second before the end. The messages on the two checks tell which way of reaching
    // it went wrong.
    ASSERT_TRUE(source.Seek(1000));
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_GT(Psnr(frame, expected, c.width, c.height), 35.0) << "first read";
    ASSERT_TRUE(source.Seek(2500));
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    ASSERT_TRUE(source.Seek(1000));
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_GT(Psnr(frame, expected, c.width, c.height), 35.0) << "after a seek";
    // Hands the decoder back before the source goes, so the cache has something to let go of when
    // the clip is deleted.
    source.ControlMessage(kLVideoMsgReturnDecoder, nullptr);
  }
  // Without this check the count of 0 after the deletion would prove nothing, as the cache might
  // have been empty all along.
  EXPECT_GT(QMVideoFileManagerLowLevel::Get().GetCount(), 0);
  // Deleting the clip is the last use of video; the pointer should not be used afterwards.
  ASSERT_TRUE(project.DeleteClip(video->handle));
  EXPECT_EQ(QMVideoFileManagerLowLevel::Get().GetCount(), 0) << "deleting the clip let its decoders go";

  // A 4:3 still fitted into 16:9, black at the sides; no scaler blurs the comparison.
  QMClipImage* image = import(still);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->GetType(), kQMClipImage);
  LVideoSource picture = image->OpenSource(
      project, LVideoFormat(LImageFormat(0, kWidth, kHeight), 25, LAspectRatio(16, 9)), engine.sourceServices, nullptr);
  ASSERT_FALSE(picture.Error());
  LVideoFrame frame;
  ASSERT_TRUE(picture.ReadFrame(process, frame, kLWaitForever));
  // At full height the 960 by 720 still leaves 1280 - 960 = 320 columns, 160 on either side, hence
  // the pad offset of 160:0. Padding does not touch the picture's own pixels.
  qmtest::ToolResult fitted =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", still, "-vf", "pad=1280:720:160:0",
                       "-pix_fmt", "bgra", "-f", "rawvideo", "-"});
  ASSERT_EQ(fitted.exitCode, 0) << fitted.err;
  EXPECT_GT(Psnr(frame, fitted.out), 35.0);
}

}  // namespace

// Raw RGB and grey video, some of it stored bottom-up, shows in a preview over its
// checkerboard as ffmpeg decodes it: read through the clip's index or as a file preview
// reads it, at the file's size and scaled (where an alpha channel comes out not quite opaque).
TEST(VideoFileManager, RawVideoShowsOverTheCheckerboard) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  QMEngineSourceServices engine;
  engine.SetCacheManager(&cache);
  LProcessInterfaceVoid process;
  for (const char* pixels : {"bgra", "rgba", "bgr24", "rgb24", "gray"}) {
    // A file name for each pixel format matters, because the index is looked up by path: with a
    // shared name one format could meet the index of another.
    const std::string path = dir.file(std::string(pixels) + ".nut");
    ASSERT_TRUE(indextest::MakeVideo(path, 2, {"-c:v", "rawvideo", "-pix_fmt", pixels}));
    LVideoFileIndex index;
    LFilePathBuffer buffer;
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    ASSERT_EQ(ProcessBuildVideoIndex(process, index, cache, buffer), kLProcessCompleted);
    // The index is built in both cases; the plain one opens the file through QMPlaybackSourceFile
    // instead of the engine's services.
    for (const bool indexed : {true, false}) {
      for (const int width : {160, 320}) {
        SCOPED_TRACE(testing::Message() << pixels << (indexed ? " indexed " : " plain ") << width);
        // Keeps 4:3: 160 gives 120 and 320 gives 240.
        const int height = width * 3 / 4;
        const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, width, height), 25, LAspectRatio(4, 3));
        QMVideoFileManagerOpenSourceParams params;
        params.filePath = path.c_str();
        params.format = format;
        // Both ways of opening go under the same checkerboard, so a picture that came out partly
        // transparent would let it through and lower the score. The QMPlaybackSourceFile is a
        // temporary that ends with this statement, so the source has to work without it.
        LVideoSource source = QMCheckerboardSource::OpenSource(
            indexed ? engine.OpenVideoSource(params)
                    : QMPlaybackSourceFile(cache, path.c_str(), QMPlaybackSourceFileFlags()).OpenSource(format));
        ASSERT_FALSE(source.Error());
        LVideoFrame frame;
        ASSERT_TRUE(source.Seek(1000));
        ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
        // Exact at the file's size; scaled, within what bilinear scaling and ffmpeg's bicubic
        // part by on the pattern's sharp edges.
        EXPECT_GT(Psnr(frame, FfmpegFrame(path, "", width, height), width, height), width == 160 ? 60.0 : 24.0);
      }
    }
  }
  // The sources above have gone out of scope by now, so no playback is running when the shared
  // decoders are dropped. It also comes before the temporary folder with their files is destroyed.
  QMVideoFileManager::ReleaseAllSources();
  QMSetMediaFileReleaser(nullptr);
}

// The project model's clip chains through the engine's services: a track clip over a
// media file against ffmpeg's own cut, and what each stage operation gives.
#include "engine/engine_source_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_render_test_support.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/gen/md5.h"
#include "llib/graphics/stereo_format.h"
#include "llib/media/media_test_support.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_blank.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "project/sequence_open_source_flags.h"
#include "project/track.h"

namespace {

// Opens files through the media file facade, in place of the shared media opener.
class FileOpeningServices : public QMEngineSourceServices {
public:
  // The base class answers an empty source when it has no render cache, and these tests set none,
  // so the file named in the parameters is opened directly.
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    LProcessInterfaceVoid process;
    return LVideoFile::OpenSource(process, params.filePath.GetString());
  }
};

// The picture hashes of ffmpeg's framemd5 output, in order.
std::vector<std::string> FrameHashes(const std::string& framemd5) {
  // Each picture is one line of comma-separated fields with its hash last.
  std::vector<std::string> hashes;
  std::istringstream lines(framemd5);
  for (std::string line; std::getline(lines, line);) {
    // Header lines start with '#' and carry no picture.
    if (line.empty() || line[0] == '#') continue;
    // The +2 steps over the last comma and the space after it: in "0, 0, 0, 1, 28800, abc" the
    // result is "abc".
    hashes.push_back(line.substr(line.rfind(',') + 2));
  }
  return hashes;
}

std::string Hash(const std::string& bytes) {
  // An MD5 is 32 hex digits, and the last byte is for the terminating zero.
  char text[33];
  LMD5::GetMD5(bytes.data(), bytes.size(), text);
  return text;
}

// Places the span from 2000 to 6000 ms of a six-second file at the start of a track, then compares
// the hash of each frame with those of the same cut made by ffmpeg.
TEST(EngineSourceServices, ATrackClipOverAFileRegionGivesFfmpegsCut) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string path = dir.file("pattern.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("160x120", "25", 6),
                                                          {"-c:v", "mpeg4", "-q:v", "3"}})));

  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 6000);
  video.SetFilePath(path.c_str());
  QMTrackClip& placed = qmtest::Place(
      sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 2000, 6000);
  FileOpeningServices services;
  QMClipOpenSourceFlags flags;
  // The size, rate and pixel format match the file and the ffmpeg command below. A scaling or
  // colour conversion on one side alone would change the bytes and so every hash.
  const LVideoFormat format(LImageFormat(LPF_YUV420P, 160, 120), 25.0);
  LVideoSource clip = placed.OpenSource(project, format, services, &flags);
  ASSERT_FALSE(clip.Error());
  EXPECT_EQ(clip.GetLength(), 4000);

  std::vector<std::string> ours;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  // ReadFrame answers false past the last frame, which ends the loop.
  while (clip.ReadFrame(process, frame, kLWaitForever)) {
    // Positions count in ms from the start of the placed clip, not of the file: at 25 frames a
    // second they are 40 apart, so the first is 0 although it shows the file at 2000, and the last
    // of 100 is 3960.
    ASSERT_EQ(frame.position, int(ours.size()) * 40);
    ASSERT_EQ(frame.image.GetPixelFormat(), LPF_YUV420P);
    ours.push_back(Hash(mediatest::I420Bytes(frame.image)));
  }
  // With -ss before -i ffmpeg seeks in the input, and -t 4 then takes four seconds, the same span
  // as the placed clip.
  const qmtest::ToolResult cut =
      qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-ss", "2", "-t", "4", "-i", path,
                       "-pix_fmt", "yuv420p", "-f", "framemd5", "-"});
  ASSERT_EQ(cut.exitCode, 0) << cut.err;
  const std::vector<std::string> theirs = FrameHashes(cut.out);
  // 4 s at 25 frames a second make 100. Without this check two empty lists would compare equal.
  ASSERT_EQ(theirs.size(), 100u);
  EXPECT_EQ(ours, theirs);
}

// Every frame a track clip over the file gives, as BGRA bytes.
std::vector<LImageBuffer> ClipFrames(const QMTrackClip& placed, const QMProject& project) {
  // The clip is opened anew on each call, so a change made to its effect chain between two calls
  // shows in the frames.
  FileOpeningServices services;
  QMClipOpenSourceFlags flags;
  LVideoSource clip =
      placed.OpenSource(project, LVideoFormat(LImageFormat(LPF_B8G8R8A8, 160, 120), 25.0), services, &flags);
  // EXPECT is used in this helper because ASSERT returns without a value and so compiles only in
  // functions returning void.
  EXPECT_FALSE(clip.Error());
  std::vector<LImageBuffer> frames;
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  while (clip.ReadFrame(process, frame, kLWaitForever)) {
    EXPECT_EQ(frame.position, int(frames.size()) * 40);
    // The same frame object is filled again by the next read, so each picture is first turned into
    // a buffer of its own.
    frames.push_back(effecttest::FromBytes(effecttest::Bytes(frame.image), 160, 120));
  }
  return frames;
}

// Renders one clip three times: without effects, with sepia and with a keyed opacity. The plain
// frames are the input for both expected results, so decoding and colour conversion cancel out and
// only the effect is measured.
TEST(EngineSourceServices, ATrackClipRendersItsEffectChain) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string path = dir.file("pattern.mp4");
  ASSERT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("160x120", "25", 2),
                                                          {"-c:v", "mpeg4", "-q:v", "3"}})));
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 2000);
  video.SetFilePath(path.c_str());
  QMTrackClip& placed =
      qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0, 0, 2000);
  // Has to run before an effect joins the chain, as both later comparisons start from these
  // frames.
  const std::vector<LImageBuffer> plain = ClipFrames(placed, project);
  ASSERT_EQ(plain.size(), 50u);

  placed.GetEffectChain().AddEffectItem(LEffectCreate(2));  // Sepia, 100
  const std::vector<LImageBuffer> sepia = ClipFrames(placed, project);
  ASSERT_EQ(sepia.size(), 50u);
  // The first, a middle and the last of the 50 frames.
  for (size_t i : {0, 23, 49}) {
    // At k = 1 the result is the target itself, cut to a whole number: a white pixel gives B 0.71
    // * 255 = 181.05, so 181, G 244.8, so 244, and R 277.95, held at 255. Alpha stays as it was,
    // since the loop covers three channels only.
    const std::string theirs = effecttest::PythonReference(R"(
k = 100 * 0.01
f = img[..., :3].astype(np.float64)
B, G, R = f[..., 0], f[..., 1], f[..., 2]
target = [np.minimum(255.0, 0.237 * R + 0.394 * G + 0.079 * B),
          np.minimum(255.0, 0.24 * R + 0.56 * G + 0.16 * B),
          np.minimum(255.0, 0.311 * R + 0.623 * G + 0.156 * B)]
out = img.copy()
for c in range(3): out[..., c] = np.trunc(f[..., c] + (target[c] - f[..., c]) * k).astype(np.uint8))",
                                                           plain[i]);
    const std::string ours = effecttest::Bytes(sepia[i]);
    // Comparing inside EXPECT_TRUE keeps the raw picture bytes out of a failure message, which
    // gives the first difference instead.
    EXPECT_TRUE(ours == theirs) << i << ": " << effecttest::FirstDifference(ours, theirs, 160);
  }

  // Opacity keyed from 0 at the first frame to 100 at the last: alpha follows r = p / 1960.
  placed.GetEffectChain().RemoveEffectItemAtIndex(0);
  // AddKey belongs to LEffectOpacity and the pointer is to LEffectItem, hence the casts. Both keys
  // must be set before the pointer is moved into the chain.
  auto opacity = LPtr<LEffectItem>(new LEffectOpacity());
  static_cast<LEffectOpacity&>(*opacity).AddKey(0, 0);
  static_cast<LEffectOpacity&>(*opacity).AddKey(1, 100);
  placed.GetEffectChain().AddEffectItem(std::move(opacity));
  const std::vector<LImageBuffer> fading = ClipFrames(placed, project);
  ASSERT_EQ(fading.size(), 50u);
  for (size_t i = 0; i < fading.size(); ++i) {
    // The last frame starts at 49 * 40 = 1960, not at 2000, so dividing by 1960 makes it fully
    // opaque. Frame 24 gives 255 * 960 / 1960 = 124.9, cut to 124.
    const int alpha = int(255 * (i * 40 / 1960.0));
    // Steps of 17 and 13 take 8 rows and 13 columns, 104 pixels a frame, spread over the whole
    // picture.
    for (int y = 0; y < 120; y += 17)
      for (int x = 0; x < 160; x += 13) {
        const LPFB8G8R8A8& p = fading[i].GetPictureRowAs<LPFB8G8R8A8>(y)[x];
        ASSERT_EQ(p.a, alpha) << i;
        // The first three bytes are the colour, which opacity must leave as in the plain frame;
        // only the fourth, alpha, may change.
        ASSERT_EQ(std::memcmp(&p, &plain[i].GetPictureRowAs<LPFB8G8R8A8>(y)[x], 3), 0) << i;
      }
  }
}

// The stages run here on services without a render cache, each checked by the length or format it
// reports.
TEST(EngineSourceServices, TheStagesWork) {
  QMEngineSourceServices services;
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 8, 4), 25.0);
  LVideoSource blank =
      services.OpenBlankFrameAlpha(format, LGuiColorAlpha(1, 2, 3, 255), 1000, false);
  ASSERT_FALSE(blank.Error());
  // Start after end still gives a length: 800 - 200 = 600.
  LVideoSource region = services.OpenRegion(blank, 800, 200);
  EXPECT_EQ(region.GetLength(), 600);
  EXPECT_EQ(services.OpenTransparent(format, 500, true).GetLength(), 500);
  EXPECT_EQ(services.OpenFixedFramerate(blank, 50).GetFormat().frameRate, 50);
  // Half speed doubles the 1000 ms to 2000, and the pixel format comes from the requested format,
  // not from the BGRA source.
  LVideoSource slow =
      services.OpenSpeedChange(blank, 0.5, LVideoFormat(LImageFormat(LPF_YUV420P, 16, 8), 25.0));
  EXPECT_EQ(slow.GetLength(), 2000);
  EXPECT_EQ(slow.GetFormat().imageFormat.pf, LPF_YUV420P);
  EXPECT_EQ(
      services.ConvertVideoFormat(blank, LVideoFormat(LImageFormat(LPF_B8G8R8, 4, 2), 25.0), false)
          .GetFormat()
          .imageFormat.width,
      4);
  // A default LVideoSource is in error, and each of these stages must hand that on.
  for (const LVideoSource& failed :
       {services.OpenRegion(LVideoSource(), 0, 10), services.OpenFixedFramerate(LVideoSource(), 25),
        services.OpenSpeedChange(LVideoSource(), 2, format)})
    EXPECT_TRUE(failed.Error());
}

// No render cache is set, so the four openers, the cached video and the clip sound stop at their
// check for one and never look at the empty parameters or the path.
TEST(EngineSourceServices, OperationsNotBuiltYetAnswerErrorSources) {
  QMEngineSourceServices services;
  QMProject project(true);
  QMVideoFileManagerOpenSourceParams params;
  const LVideoFormat format(LImageFormat(LPF_B8G8R8A8, 8, 4), 25.0);
  // A bare clip that belongs to no project will do, because the cached video is refused before the
  // clip's state is read.
  const QMClipVideo clip;
  for (const LVideoSource& source :
       {services.OpenImageSource(params), services.OpenVideoSource(params),
        services.Open3DImageSource(params), services.Open3DVideoSource(params),
        services.OpenFullyCachedVideo(clip, project),
        // An empty sequence has no picture to give.
        services.OpenSequenceVideoSource(*project.GetSequence(), project, format,
                                         QMSequenceOpenSourceFlags())})
    EXPECT_TRUE(source.Error());
  LEffectChain chain;
  for (const LSoundSource& sound :
       {services.OpenClipSound(1, "/x.wav", 0, 10, chain),
        services.OpenSoundRegion(LSoundSource(), 0, 1)})
    EXPECT_TRUE(sound->Error());
  EXPECT_FALSE(services.IsConvert2DToPseudo3D());
  // The setting is static and outlives the services, so it is put back below. EXPECT rather than
  // ASSERT lets the test reach that line even after a failure.
  QMStereoFormat::Convert2DToPseudo3D(true);
  EXPECT_TRUE(services.IsConvert2DToPseudo3D());
  QMStereoFormat::Convert2DToPseudo3D(false);
}

TEST(EngineSourceServices, SoundStagesOfClipsAndTracks) {
  QMEngineSourceServices services;
  LEffectChain chain;
  chain.speed = 2;
  // The speed change wraps the sound: half the length at twice the speed, in output time.
  LSoundSource sound(new LSoundSourceError(kLSoundErrorNone));
  // The sound is an LSoundSourceError with the code for no error, so the stages can be tested
  // without a sound file.
  for (const LSoundSource& changed :
       {services.ApplySoundSpeedChange(sound, chain), services.ApplySoundSpeedChangeForScrubbing(sound, chain)}) {
    // Sources compare by identity here: a different one means that the speed change was put around
    // the sound.
    EXPECT_NE(changed, sound);
    EXPECT_EQ(changed.GetSampleRate(), sound.GetSampleRate());
  }
  chain.speed = 1;
  // At speed 1 there is nothing to change, and the very same source comes back without a stage
  // around it.
  EXPECT_EQ(services.ApplySoundSpeedChange(sound, chain), sound);
  // A track is the engine's track source: one without sound clips fails with code 2.
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  const QMTrack& audio = *sequence.GetTrack(sequence.GetTrackAtIndex(0, kQMTrackAudio, false));
  EXPECT_EQ(audio.OpenSoundSource(project, services, false).GetErrorCode(), kLSoundErrorInputFailed);
}

}  // namespace

// The two points are fractions of the picture, so {0, 0} to {1, 0} runs from the left edge to the
// right: red at stop 0 turns into blue at stop 1.
TEST(EngineSourceServices, AGradientBlankClipRendersItsStops) {
  QMEngineSourceServices services;
  QMProject project(true);
  QMClipBlank blank;
  blank.gradient = true;
  blank.gradientFrom = {0, 0};
  blank.gradientTo = {1, 0};
  LList<QMClipBlankGradientStopColor> stops;
  stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(255, 0, 0), 0));
  stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(0, 0, 255), 1));
  blank.SetGradientColors(stops);
  LVideoSource source = blank.OpenSource(project, LVideoFormat(LImageFormat(LPF_B8G8R8A8, 100, 2), 25.0), services, nullptr);
  ASSERT_FALSE(source.Error());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  // The gradient runs across, so the second row shows the same colours as the first would.
  const LPFB8G8R8A8* row = frame.image.GetPictureRowAs<LPFB8G8R8A8>(1);
  // The margins of 5 leave room for where in a pixel the gradient is sampled: at the middle of the
  // first one red is already 255 * 0.995 = 253.7.
  EXPECT_GE(row[0].r, 250);
  EXPECT_LE(row[0].b, 5);
  EXPECT_LE(row[99].r, 5);
  EXPECT_GE(row[99].b, 250);
  // Half way between the stops red is at about half of 255, and nothing of alpha is lost.
  EXPECT_NEAR(row[50].r, 127, 3);
  EXPECT_EQ(row[50].a, 255);
}

// A sequence placed inside itself (a damaged file) opens and plays: inside itself it is
// nothing, where it used to open itself until the stack ran out.
TEST(EngineSourceServices, ASequenceInsideItselfOpensAsNothingThere) {
  // The blank clip gives the outer sequence a picture of its own, while the audio track holds
  // nothing but the sequence itself. Both must still open without an error.
  QMEngineSourceServices services;
  QMProject project(true);
  QMSequence& sequence = *project.GetSequence();
  QMClipBlank& blank = qmtest::AddMedia<QMClipBlank>(project, 1000);
  qmtest::Place(sequence, blank, sequence.AddTrack(kQMTrackVideo), 0);
  qmtest::Place(sequence, sequence, sequence.AddTrack(kQMTrackVideo), 0, 0, 1000);
  qmtest::Place(sequence, sequence, sequence.AddTrack(kQMTrackAudio), 0, 0, 1000);

  LSoundSource sound = sequence.OpenSequenceSoundSource(project, services, false);
  ASSERT_FALSE(sound.Error());
  // Room for 2000 sample frames of two channels.
  std::vector<int> samples(2000 * 2);
  // Reading follows opening for sound and picture alike, so a nested opening put off until the
  // first read is covered too.
  sound.Get()->Read(samples.data(), 2000);

  LVideoSource video = sequence.OpenSequenceSource(project, LVideoFormat(LImageFormat(LPF_B8G8R8A8, 32, 18), 25.0),
                                                   services, nullptr);
  ASSERT_FALSE(video.Error());
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  EXPECT_TRUE(video.ReadFrame(process, frame, kLWaitForever));
}

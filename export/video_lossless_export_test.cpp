// The lossless copy: which stretches of a sequence may be copied from their H.264 files
// (the part list for each kind of sequence), and the copy itself checked with ffprobe's
// packet hashes against the source.
#include "export/video_lossless_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/video_index_import.h"
#include "export/codec_presets.h"
#include "export/export_test_support.h"
#include "export/sequence_lossless_region.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/sys/settings_store.h"
#include "llib/effects/transition_catalogue.h"
#include "platform/main_queue/test_main_loop.h"
#include "project/subtitle_clip.h"

namespace {

// The engine wants a handler for its queued notifications; this one drops them, since the tests
// read return values, part lists and written files instead.
class NoReports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// At 25 fps a picture lasts 40 ms, so a fixture has 100 pictures, with key frames at 0, 1000, 2000
// and 3000 ms. The expected stretches and packet counts below all follow from these numbers.
constexpr int kLength = 4000;  // ms of every fixture: 25 fps, a key frame each second

// bFrames is handed to -bf as text: "0" gives files stored in display order, "2" allows pictures
// stored in another order than shown. -g 25 sets the one-second key frame distance that the
// expected stretches rely on.
std::vector<std::string> H264(const char* bFrames) {
  return {"-c:v", "libx264", "-bf", bFrames, "-g", "25", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"};
}

// Gives one MD5 per video packet in the order the file stores them, which with B-frames is not
// display order. No output from ffprobe gives an empty list, and two empty lists compare equal, so
// the tests check counts as well as hashes.
std::vector<std::string> PacketHashes(const std::string& path) {
  qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_packets",
                                          "-show_data_hash", "MD5", "-show_entries", "packet=data_hash", "-of",
                                          "csv=p=0", path});
  std::vector<std::string> hashes;
  // Splits at line ends: a last line without a newline still counts, and empty lines are skipped.
  for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    if (end > at) hashes.push_back(r.out.substr(at, end - at));
  }
  return hashes;
}

// "copy 2000-4000 at 700-2700" or "encode 0-700" for each part.
std::vector<std::string> Stretches(const QMVideoLosslessExportProcessData& data) {
  std::vector<std::string> stretches;
  for (const auto& item : data.GetItems()) {
    char text[80];
    // A copied part has a range in its file besides the one on the timeline, and the two differ by
    // the clip's in point and offset: with in point 1300 at offset 0, file time 2000 lies at 700.
    // An encoded part is described by its timeline range alone.
    if (item.IsCopied())
      snprintf(text, sizeof text, "copy %d-%d at %d-%d", item.start, item.end, item.timelineStart, item.timelineEnd);
    else
      snprintf(text, sizeof text, "encode %d-%d", item.timelineStart, item.timelineEnd);
    stretches.push_back(text);
  }
  return stretches;
}

// The source files are encoded once for the suite and shared, so a test that changes one must work
// on its own copy. Project, engine, preset and output folder are made anew for each test.
class LosslessExport : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    folder_ = new qmtest::TempDir;
    const auto source = [](const char* size) {
      return mediatest::Join({mediatest::Pattern(size, "25", kLength / 1000.0), mediatest::Tone(48000, kLength / 1000.0)});
    };
    ASSERT_TRUE(mediatest::MakeMedia(File("clip.mp4"), mediatest::Join({source("320x240"), H264("0")})));
    ASSERT_TRUE(mediatest::MakeMedia(File("clip.mkv"), mediatest::Join({source("320x240"), H264("0")})));
    ASSERT_TRUE(mediatest::MakeMedia(File("reordered.mp4"), mediatest::Join({source("320x240"), H264("2")})));
    // The Baseline profile allows no B-frames, hence "0". This source makes the encoded part of a
    // mixed export join a stream of another profile than the other fixtures have.
    ASSERT_TRUE(mediatest::MakeMedia(File("baseline.mp4"),
                                     mediatest::Join({source("320x240"), H264("0"), {"-profile:v", "baseline"}})));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::string File(const char* name) { return folder_->file(name); }

  LosslessExport() : engine(reports, {}, dir.file("cache").c_str(), dir.file("cache.cmdt").c_str()) {}
  void SetUp() override {
    // Importing media puts its index into the render cache, so the cache folder must exist before
    // the first call of Media().
    ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
    LVideoOutputSettings mp4(kLOutputTypeMP4, "VideoOutput");
    mp4.MP4.VideoCodec = kLCodecH264;
    // Size and rate equal those of the fixtures, so the output settings do not stand in the way of
    // copying; OtherOutputsAndSizesFallBack shows that a width of 640 is enough to refuse it.
    mp4.EditOutput.Resize = true;
    mp4.EditOutput.Width = 320;
    mp4.EditOutput.Height = 240;
    mp4.EditOutput.ChangeFramerate = true;
    mp4.EditOutput.Framerate = 25;
    ASSERT_TRUE(LCodecPresetsList("ComputerPresets").SavePreset(kPreset, mp4));
    settings.Type = kLExportComputerFile;
    // The export settings hold the preset by name. A test can therefore change the output by
    // saving other settings under kPreset, without touching this structure.
    snprintf(settings.Computer.Preset, sizeof settings.Computer.Preset, "%s", kPreset);
    Target("out.mp4");
  }
  // Presets and the "VideoOutput" section live outside the test's own folder and would leak into
  // the next test. XDG_DATA_HOME must be set, because a std::string cannot be built from a null
  // pointer, and the removal below it is recursive.
  void TearDown() override {
    std::filesystem::remove_all(std::string(getenv("XDG_DATA_HOME")) + "/Qumara/ComputerPresets");
    LUserSettingDeleteSection("VideoOutput");
  }

  void Target(const char* name) {
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", dir.file(name).c_str());
  }
  // The file as the import leaves it: its index in the render cache.
  QMClipVideo& Media(const std::string& path) {
    // The calculation works from the index in the cache, so the index is built before the clip
    // joins the project; this local object is needed just for the call. The returned clip belongs
    // to the current project and must not be used after that project is replaced.
    LVideoFileIndex index;
    LFilePathBuffer indexed;
    snprintf(indexed, sizeof indexed, "%s", path.c_str());
    exporttest::RecordingProcess process;
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // cannot stand in a function that returns a reference.
    EXPECT_EQ(ProcessBuildVideoIndex(process, index, engine.GetCacheManager(), indexed), kLProcessCompleted);
    QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(*project, kLength, "clip");
    video.SetFilePath(path.c_str());
    return video;
  }
  // The offset is timeline time, while in and out are times in the file: offset 2000 with 2000 to
  // 4000 puts a file's second half right behind its first. Callers use the returned clip to set
  // effects or speed.
  QMTrackClip& Place(const QMClipVideo& video, int track, int offset, int in, int out) {
    QMSequence& sequence = *project->GetSequence();
    return qmtest::Place(sequence, video, sequence.GetTrackAtIndex(track, kQMTrackVideo, true), offset, in, out);
  }
  // Fills the part list without writing the output; the tests then hand the same data to Process()
  // for that.
  LProcessResult Calculate(QMVideoLosslessExportProcessData& data, int stopAfter = 0) {
    exporttest::RecordingProcess process(stopAfter);
    return QMCalculateSequenceLosslessExportData(process, data, *project, project->GetSelectedSequence(), &engine,
                                                 settings);
  }

  static constexpr const char* kPreset = "Lossless Test";
  static inline qmtest::TempDir* folder_ = nullptr;
  // Members are built in this order and destroyed in reverse. The engine's constructor takes the
  // handler and paths from dir, so both must stand above it, and the project below it is gone
  // before the engine is.
  TestMainLoop loop;
  qmtest::TempDir dir;
  NoReports reports;
  QMEngine engine;
  std::unique_ptr<QMProject> project = std::make_unique<QMProject>(true);
  LVideoExportSettings settings;
};

TEST(LosslessProfiles, FFmpegNumbersMapToTheEncoderSettings) {
  const std::pair<int, int> profiles[] = {{66, 66}, {77, 77}, {100, 100}, {110, 110}, {122, 122},
                                          {144, 244}, {244, 0}, {88, 0}, {-99, 0}};
  // 0 means that there is no matching setting. The mapping is not the identity: 144 becomes 244,
  // while an incoming 244 gives 0.
  for (auto [ffmpeg, ours] : profiles) EXPECT_EQ(LFFmpegProfileToLVideoProfile(ffmpeg), ours) << ffmpeg;
  for (int level : {9, 10, 11, 12, 13, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52})
    EXPECT_EQ(LFFmpegLevelToLVideoLevel(level), level);
  // 14, 45 and 53 lie beside or between valid levels, so a plain check of lowest and highest value
  // would not pass this.
  for (int level : {0, 14, 45, 53, 60, -99}) EXPECT_EQ(LFFmpegLevelToLVideoLevel(level), 0) << level;
}

TEST(LosslessParameterSets, AnAvcCRecordReadsAsStartCodesAndADamagedOneIsRefused) {
  // Each parameter set stands behind a two-byte length: 0, 3 before the three bytes from 0x67 and
  // 0, 2 before the two from 0x68. In the result each length gives way to the start code 0, 0, 0,
  // 1 and the bytes ahead of the sets are gone.
  const std::vector<uint8_t> avcc = {1, 100, 0, 30, 0xFF, 0xE1, 0, 3, 0x67, 0xAA, 0xBB, 1, 0, 2, 0x68, 0xCC};
  std::vector<uint8_t> out;
  bool lengthPrefixed = false;
  ASSERT_TRUE(QMH264ParameterSetsAsStartCodes(avcc.data(), int(avcc.size()), out, lengthPrefixed));
  EXPECT_TRUE(lengthPrefixed);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 1, 0x67, 0xAA, 0xBB, 0, 0, 0, 1, 0x68, 0xCC}));

  // Data that already has start codes passes through unchanged. out and lengthPrefixed still hold
  // the first call's results here, so this also shows that both are overwritten, not appended to
  // or left alone.
  const std::vector<uint8_t> annexB = {0, 0, 0, 1, 0x67, 0xAA, 0, 0, 0, 1, 0x68, 0xCC};
  ASSERT_TRUE(QMH264ParameterSetsAsStartCodes(annexB.data(), int(annexB.size()), out, lengthPrefixed));
  EXPECT_FALSE(lengthPrefixed);
  EXPECT_EQ(out, annexB);

  // Every shorter piece of the record must be refused, including the one of 11 bytes that ends
  // exactly behind a complete first set.
  for (size_t cut = 1; cut < avcc.size(); ++cut)
    EXPECT_FALSE(QMH264ParameterSetsAsStartCodes(avcc.data(), int(cut), out, lengthPrefixed)) << cut;
  EXPECT_FALSE(QMH264ParameterSetsAsStartCodes(nullptr, 0, out, lengthPrefixed));
}

TEST_F(LosslessExport, OnlyUntouchedStretchesOfOneStreamAreCopied) {
  struct Case {
    const char* name;
    std::function<void(LosslessExport&)> build;
    LProcessResult result;
    // Compared just when the calculation completes; the refused cases leave it empty.
    std::vector<std::string> stretches;
  };
  // A copy has to begin at a key frame, because the pictures after it refer back to it. With in
  // point 1300 the next one is at 2000, so the first 2000 - 1300 = 700 ms are encoded and the copy
  // starts at timeline 700. The same rule sets where copying resumes after something covers the
  // picture.
  const std::vector<Case> cases = {
      {"one whole MP4 clip", [](LosslessExport& t) { t.Place(t.Media(File("clip.mp4")), 0, 0, 0, kLength); },
       kLProcessCompleted, {"copy 0-4000 at 0-4000"}},
      {"one whole MKV clip", [](LosslessExport& t) { t.Place(t.Media(File("clip.mkv")), 0, 0, 0, kLength); },
       kLProcessCompleted, {"copy 0-4000 at 0-4000"}},
      {"in point between key frames",
       [](LosslessExport& t) { t.Place(t.Media(File("clip.mp4")), 0, 0, 1300, kLength); },
       kLProcessCompleted, {"encode 0-700", "copy 2000-4000 at 700-2700"}},
      {"second video track over a segment",
       [](LosslessExport& t) {
         // The upper clip covers 1000 to 2000, and its end falls on a key frame of the lower clip,
         // so copying resumes there at once.
         QMClipVideo& video = t.Media(File("clip.mp4"));
         t.Place(video, 0, 0, 0, kLength);
         t.Place(t.Media(File("reordered.mp4")), 1, 1000, 0, 1000);
       },
       kLProcessCompleted, {"copy 0-1000 at 0-1000", "encode 1000-2000", "copy 2000-4000 at 2000-4000"}},
      {"subtitle over a segment",
       [](LosslessExport& t) {
         t.Place(t.Media(File("clip.mp4")), 0, 0, 0, kLength);
         auto* subtitle = new QMSubtitleClip;
         // The subtitle covers 1500 to 2500. Without B-frames the copy may stop between key
         // frames, at 1500, but it can resume only at the key frame at 3000, so encoding runs 500
         // ms past the subtitle.
         subtitle->startOffset = 1500;
         subtitle->SetDuration(1000);
         t.project->GetSequence()->subtitleTrack.clips.AddTop(subtitle);
       },
       kLProcessCompleted, {"copy 0-1500 at 0-1500", "encode 1500-3000", "copy 3000-4000 at 3000-4000"}},
      {"transition over a cut",
       [](LosslessExport& t) {
         // The second clip continues the file exactly where the first ends. The transition takes
         // 500 ms on either side of the cut at 2000, thus 1500 to 2500, and encoding goes on to
         // the key frame at 3000.
         QMClipVideo& video = t.Media(File("clip.mp4"));
         QMTrackClip& first = t.Place(video, 0, 0, 0, 2000);
         t.Place(video, 0, 2000, 2000, kLength);
         LPtr<QMTransitionBase> transition = QMTransitionCreate(1);
         transition->durationa = 500;
         transition->durationb = 500;
         QMSequence& sequence = *t.project->GetSequence();
         sequence.GetTrack(sequence.GetTrackForClip(first.handle))->SetTransition(first.handle, transition);
       },
       kLProcessCompleted, {"copy 0-1500 at 0-1500", "encode 1500-3000", "copy 3000-4000 at 3000-4000"}},
      {"effect", [](LosslessExport& t) {
         // The effect covers the whole clip, so nothing is left to copy and the calculation fails
         // instead of completing. Rotation and speed below do the same.
         t.Place(t.Media(File("clip.mp4")), 0, 0, 0, kLength).GetEffectChain().effects.AddBottom(new LEffectItem(7));
       }, kLProcessFailed, {}},
      {"rotation", [](LosslessExport& t) {
         QMClipVideo& video = t.Media(File("clip.mp4"));
         video.rotation = 90;
         t.Place(video, 0, 0, 0, kLength);
       }, kLProcessFailed, {}},
      {"speed 0.5", [](LosslessExport& t) {
         t.Place(t.Media(File("clip.mp4")), 0, 0, 0, kLength).GetEffectChain().speed = 0.5;
       }, kLProcessFailed, {}},
      {"B-frames", [](LosslessExport& t) { t.Place(t.Media(File("reordered.mp4")), 0, 0, 0, kLength); },
       kLProcessCompleted, {"copy 0-4000 at 0-4000"}},
      {"B-frames, out point between key frames",
       [](LosslessExport& t) { t.Place(t.Media(File("reordered.mp4")), 0, 0, 0, 2500); },
       kLProcessCompleted, {"copy 0-2000 at 0-2000", "encode 2000-2500"}},
      {"below a tenth of the sequence",
       [](LosslessExport& t) {
         // The untouched clip gives 300 ms of a 4300 ms sequence, about 7 %. It could be copied
         // from its key frame at 0, but so small a share makes the calculation fail.
         t.Place(t.Media(File("clip.mp4")), 0, 0, 0, 300);
         t.Place(t.Media(File("clip.mkv")), 0, 300, 0, kLength).GetEffectChain().effects.AddBottom(new LEffectItem(7));
       },
       kLProcessFailed, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new project for each case, or the clips of earlier cases would still lie on the tracks.
    project = std::make_unique<QMProject>(true);
    Target("out.mp4");
    c.build(*this);
    QMVideoLosslessExportProcessData data;
    EXPECT_EQ(Calculate(data), c.result);
    // For a refused sequence the list is compared with itself, so there the result alone decides.
    EXPECT_EQ(Stretches(data), c.result == kLProcessCompleted ? c.stretches : Stretches(data));
  }
}

TEST_F(LosslessExport, OtherOutputsAndSizesFallBack) {
  // This sequence is copied whole under the preset from SetUp(), so each refusal below comes from
  // the output settings or the target name.
  Place(Media(File("clip.mp4")), 0, 0, 0, kLength);
  struct Case {
    int type, width;
    const char* target;
  } cases[] = {{kLOutputTypeMPG, 320, "out.mpg"}, {kLOutputTypeMP4, 640, "out.mp4"},
               {kLOutputTypeWEBM, 320, "out.webm"}, {kLOutputTypeMKV, 320, "out.ts"}};
  for (const Case& c : cases) {
    Target(c.target);
    LVideoOutputSettings output(c.type, "VideoOutput");
    output.MP4.VideoCodec = output.MKV.VideoCodec = kLCodecH264;
    output.EditOutput.Resize = true;
    output.EditOutput.Width = c.width;
    output.EditOutput.Height = 240;
    // Replaces the preset that the settings name, so the next calculation sees this output.
    ASSERT_TRUE(LCodecPresetsList("ComputerPresets").SavePreset(kPreset, output));
    QMVideoLosslessExportProcessData data;
    EXPECT_EQ(Calculate(data), kLProcessFailed) << c.type << " " << c.width << " " << c.target;
  }
}

TEST_F(LosslessExport, TheCopyHoldsTheSourcePacketsUnchanged) {
  for (const char* source : {"clip.mp4", "clip.mkv", "reordered.mp4"}) {
    SCOPED_TRACE(source);
    project = std::make_unique<QMProject>(true);
    Place(Media(File(source)), 0, 0, 0, kLength);
    QMVideoLosslessExportProcessData data;
    ASSERT_EQ(Calculate(data), kLProcessCompleted);
    exporttest::RecordingProcess process;
    ASSERT_EQ(Process(process, data), kLProcessCompleted);
    const std::string out = dir.file("out.mp4");
    const std::vector<std::string> copied = PacketHashes(out);
    // 4 s at 25 fps. The fixed count keeps two empty lists from passing as equal.
    EXPECT_EQ(copied.size(), 100u);
    EXPECT_EQ(copied, PacketHashes(File(source)));
    // Every picture shown when the source shows it, counted from the first.
    const auto fromFirst = [](std::vector<int> times) {
      // front() on an empty vector is undefined, so a probe without times stays an empty list.
      // Taking off the first time allows the two files to start at different times.
      const int first = times.empty() ? 0 : times.front();
      for (int& t : times) t -= first;
      return times;
    };
    EXPECT_EQ(fromFirst(mediatest::ProbeFrameTimes(out)), fromFirst(mediatest::ProbeFrameTimes(File(source))));
    // The tolerance is one picture, 40 ms.
    EXPECT_NEAR(std::atof(exporttest::ProbeFormat(out, "duration").c_str()), kLength / 1000.0, 0.04);
    // Decodes the whole file to nowhere; at this log level ffmpeg prints errors alone, so empty
    // error output means that none were reported.
    EXPECT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-i", out, "-f", "null", "-"}).err, "");
    std::filesystem::remove(out);
  }
}

TEST_F(LosslessExport, AStopLeavesNothingBehind) {
  // In point 1300 gives an encoded and a copied part, so the run being stopped contains both kinds
  // of work.
  Place(Media(File("clip.mp4")), 0, 0, 1300, kLength);
  // Taken after the import, so the index in the cache is already counted. It is compared after
  // Calculate() and Process(), so neither may leave a file, be it a partial output or a temporary
  // one.
  const std::vector<std::string> before = exporttest::Listing(dir.path());
  for (int stopAfter : {2, 5, 30}) {
    QMVideoLosslessExportProcessData data;
    ASSERT_EQ(Calculate(data), kLProcessCompleted);
    exporttest::RecordingProcess process(stopAfter);
    EXPECT_EQ(Process(process, data), kLProcessStopped) << stopAfter;
    EXPECT_EQ(exporttest::Listing(dir.path()), before);
  }
}

// 0.7 s encoded, then the file from its key frame at 2 s copied: the whole decodes, has
// every frame, and the copied stretch is the source's; also from Constrained Baseline.
TEST_F(LosslessExport, AStretchBeforeTheNextKeyFrameIsEncodedAndTheRestCopied) {
  for (const char* source : {"clip.mp4", "clip.mkv", "baseline.mp4", "reordered.mp4"}) {
    SCOPED_TRACE(source);
    project = std::make_unique<QMProject>(true);
    Place(Media(File(source)), 0, 0, 1300, kLength);
    QMVideoLosslessExportProcessData data;
    ASSERT_EQ(Calculate(data), kLProcessCompleted);
    exporttest::RecordingProcess process;
    ASSERT_EQ(Process(process, data), kLProcessCompleted);
    const std::string out = dir.file("out.mp4");
    // Decoding across the join shows that the encoded start and the copied rest work as one
    // stream.
    EXPECT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-i", out, "-f", "null", "-"}).err, "");
    // 2700 ms at 40 ms a picture is 67.5, which makes 68 pictures.
    EXPECT_EQ(qmtest::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                               "stream=nb_read_frames", "-of", "csv=p=0", out})
                  .out,
              "68\n");
    const std::vector<std::string> written = PacketHashes(out), original = PacketHashes(File(source));
    // The sizes must hold before the iterators below are moved by 18 and 50, which would be
    // undefined on shorter lists.
    ASSERT_EQ(written.size(), 68u);
    ASSERT_EQ(original.size(), 100u);
    // The key frame at 2000 ms is packet 50 of the source, leaving 50 to copy; the 700 ms before
    // it take 17.5, rounded up to 18 encoded packets.
    EXPECT_EQ(std::vector<std::string>(written.begin() + 18, written.end()),
              std::vector<std::string>(original.begin() + 50, original.end()));
    std::filesystem::remove(out);
  }
}

// B-frames cut 0.5 s after a key frame: the stretch up to it is copied, the rest encoded,
// so no copied picture lacks the one it refers to.
TEST_F(LosslessExport, AReorderedStretchEndsAtAKeyFrameAndTheRestIsEncoded) {
  Place(Media(File("reordered.mp4")), 0, 0, 0, 2500);
  QMVideoLosslessExportProcessData data;
  ASSERT_EQ(Calculate(data), kLProcessCompleted);
  exporttest::RecordingProcess process;
  ASSERT_EQ(Process(process, data), kLProcessCompleted);
  const std::string out = dir.file("out.mp4");
  EXPECT_EQ(qmtest::RunTool({"ffmpeg", "-v", "error", "-i", out, "-f", "null", "-"}).err, "");
  const std::vector<int> times = mediatest::ProbeFrameTimes(out);
  // 2500 / 40 = 62.5 makes 63 pictures, the last at 62 * 40 = 2480 ms.
  ASSERT_EQ(times.size(), 63u);
  // Exact times, with no offset taken off: the encoded pictures must follow the copied ones
  // without a gap or overlap at 2000 ms.
  for (size_t k = 0; k < times.size(); ++k) EXPECT_EQ(times[k], int(k) * 40) << k;
  const std::vector<std::string> written = PacketHashes(out), original = PacketHashes(File("reordered.mp4"));
  ASSERT_EQ(original.size(), 100u);
  // The first 2 s are 50 packets, copied up to the key frame at 2000; the 13 after them are
  // encoded and so are not compared.
  EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 50),
            std::vector<std::string>(original.begin(), original.begin() + 50));
}

TEST_F(LosslessExport, ASourceDamagedAfterTheCalculationFailsAndLeavesNothing) {
  // A copy of its own, because the suite's clip.mp4 is shared and is cut in half below.
  const std::string copy = dir.file("copy.mp4");
  std::filesystem::copy_file(File("clip.mp4"), copy);
  Place(Media(copy), 0, 0, 0, kLength);
  QMVideoLosslessExportProcessData data;
  ASSERT_EQ(Calculate(data), kLProcessCompleted);
  // The part list was made from the full file and still asks for all 4000 ms, so the loss has to
  // be noticed while copying, and must end in a failure instead of a shorter output.
  std::filesystem::resize_file(copy, std::filesystem::file_size(copy) / 2);
  const std::vector<std::string> before = exporttest::Listing(dir.path());
  exporttest::RecordingProcess process;
  EXPECT_EQ(Process(process, data), kLProcessFailed);
  EXPECT_EQ(exporttest::Listing(dir.path()), before);
}

}  // namespace

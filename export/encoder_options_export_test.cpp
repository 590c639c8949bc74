// What the encoder option dialogs choose reaches the exported file: an MP4 set up in its
// dialog (H.264 at the lowest quality, an average of 800 kbit/s, a key frame at least every
// 12 frames) and a WebM at 512 kbit/s, exported from a 4 s testsrc2 picture and sine tone
// and read back by ffprobe; a Blu-ray stream at the highest quality step, and an AVI with
// the MP3 format chosen in its dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "export/export_process_data.h"
#include "export/export_test_support.h"
#include "platform/main_queue/test_main_loop.h"
#include "ui/encoder_dialog_test_support.h"
#include "ui/encoder_dialogs_mp4.h"

#include <QSlider>

namespace {

using qmtest::ClickControl;

// The engine's constructor takes a notification handler; this one drops what it receives, as the
// tests judge only the finished file.
class NoReports : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// Gives each test a project filled with 4 s of media, an engine with its cache in a temporary
// folder, and helpers that export the project with the chosen output settings.
class EncoderOptionsExport : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(qmtest::RequireTool("ffprobe"));
    loop_.emplace();
    exporttest::FillProject(project_, exporttest::MakeMedia(dir_, 4), 4000);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the loop goes before the base fixture.
    loop_.reset();
    DialogTest::TearDown();
  }

  // Exports the project to path as a computer file and returns the result of the run. The sequence
  // is opened at 320 x 240.
  LProcessResult Export(const std::string& path, const LVideoOutputSettings& output) {
    auto sources = exporttest::OpenSequence(project_, services_, exporttest::Format(320, 240));
    LVideoExportSettings settings;
    settings.Type = kLExportComputerFile;
    snprintf(settings.Computer.FilePath, sizeof settings.Computer.FilePath, "%s", path.c_str());
    // The job gets a copy, so the settings a test goes on to compare stay as its dialog left them.
    LVideoOutputSettings copy = output;
    LVideoExportProcessData job(sources.first, sources.second, settings, copy);
    QMExportProcessData data(engine_, project_, job);
    // The opened streams, and those in the job, are closed before Process runs, so the export has
    // to manage with the engine and the project given to data.
    sources.first.Close();
    sources.second.Close();
    job.videoSource.Close();
    job.soundSource.Close();
    LProcessInterfaceVoid process;
    return Process(process, data);
  }

  // The order of these members matters: engine_ refers to reports_ and uses paths inside dir_, so
  // both are declared before it and destroyed after it.
  qmtest::TempDir dir_;
  std::optional<TestMainLoop> loop_;
  NoReports reports_;
  QMEngine engine_{reports_, {}, dir_.file("cache").c_str(), dir_.file("cache.cmdt").c_str()};
  QMProject project_{true};
  exporttest::FileOpeningServices services_;
};

// Per frame of the video stream in presentation order: 1 for a key frame, else 0.
std::vector<int> KeyFrames(const std::string& path) {
  const qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_frames",
                                                "-show_entries", "frame=key_frame", "-of", "csv=p=0", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<int> keys;
  // A frame's side data follows its flag on its line, or comes on lines of its own.
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    // Cuts the line at its first comma. Without one, find gives npos or a comma further on, and
    // min falls back to the line's end.
    const std::string line = r.out.substr(at, std::min(end, r.out.find(',', at)) - at);
    // Lines that are not a bare flag are skipped, so side data does not count as a frame and the
    // index in the vector stays the frame number.
    if (line == "0" || line == "1") keys.push_back(line == "1");
  }
  return keys;
}

// Returns the bare value of one stream field, without key or section lines. The exit code is not
// checked: a probe that prints nothing yields an empty string, which fails the caller's
// comparison.
std::string Probe(const std::string& path, const std::string& stream, const std::string& field) {
  const qmtest::ToolResult r = qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                                "stream=" + field, "-of", "default=nw=1:nk=1", path});
  std::string out = r.out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST_F(EncoderOptionsExport, TheMP4DialogsKeyFramesQualityAndBitRateReachTheFile) {
  LVideoOutputSettings settings = qmtest::Defaults(kLOutputTypeMP4);
  settings.MP4.VideoCodec = 28;
  ASSERT_TRUE(qmtest::RunEncoderDialog(parent_, settings, [](LWindow& dialog) {
    auto* mp4 = dynamic_cast<LMP4Dlg*>(&dialog);
    ASSERT_NE(mp4, nullptr);
    LWindow& panel = mp4->GetPanel();
    EXPECT_TRUE(qmtest::ChooseInPullDown(panel, 104, "Least"));
    // A click toggles the box, so it is clicked only when it is off; the field it belongs to is
    // typed into afterwards.
    if (!panel.GetCheck(107)) ClickControl(panel, 107);
    qmtest::Type(panel, 109, "800");
    if (!panel.GetCheck(111)) ClickControl(panel, 111);
    qmtest::Type(panel, 113, "12");
    ClickControl(dialog, kLCommandOk);
  }));
  // Checked before the export, so that a failure here points to the dialog and a later one to the
  // encoding.
  ASSERT_EQ(settings.MP4.QTV.Quality, 0);
  ASSERT_EQ(settings.MP4.QTV.AverageBitrate, 800);
  ASSERT_EQ(settings.MP4.QTV.MaxKeyFrameInterval, 12);

  const std::string path = dir_.file("options.mp4");
  ASSERT_EQ(Export(path, settings), kLProcessCompleted);
  EXPECT_EQ(Probe(path, "v:0", "codec_name"), "h264");
  const std::vector<int> keys = KeyFrames(path);
  // The loop below would pass on an empty list. 96 frames make it cover eight whole intervals of
  // 12.
  ASSERT_GE(keys.size(), 96u);
  // Stricter than the setting, which is a maximum: key frames must stand at 0, 12, 24 and so on,
  // and an extra one at frame 7 would fail.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], i % 12 == 0 ? 1 : 0) << "frame " << i;
  // The dialog counts in kbit/s and ffprobe in bit/s, so 800 becomes 800000. The average may miss
  // by a quarter, from 600000 to 1000000.
  const double rate = std::atof(Probe(path, "v:0", "bit_rate").c_str());
  EXPECT_NEAR(rate, 800000, 200000);
}

TEST_F(EncoderOptionsExport, AWebMAt512IsVP8WithVorbis) {
  LVideoOutputSettings settings = qmtest::Defaults(kLOutputTypeWEBM);
  ASSERT_TRUE(qmtest::RunEncoderDialog(parent_, settings, [](LWindow& dialog) {
    qmtest::Type(dialog, 104, "512");
    ClickControl(dialog, kLCommandOk);
  }));
  // The rate is checked in the settings only; from the file just the two codecs are read.
  ASSERT_EQ(settings.WEBM.VideoBitRate, 512);
  const std::string path = dir_.file("options.webm");
  ASSERT_EQ(Export(path, settings), kLProcessCompleted);
  EXPECT_EQ(Probe(path, "v:0", "codec_name"), "vp8");
  EXPECT_EQ(Probe(path, "a:0", "codec_name"), "vorbis");
}

TEST_F(EncoderOptionsExport, ABluRayStreamAtTheHighestStepIsStoredAsRateFactor15AndWrittenAsH264) {
  LVideoOutputSettings settings = qmtest::Defaults(kLOutputTypeM2TS);
  ASSERT_TRUE(qmtest::RunEncoderDialog(parent_, settings, [](LWindow& dialog) {
    auto* slider = qobject_cast<QSlider*>(qmtest::ControlWidget(dialog, 102));
    ASSERT_NE(slider, nullptr);
    // The End key moves the slider to its last step, so the test need not know how many steps
    // there are. Pending events run before OK, so that the dialog has taken the new position.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    platform::ui::test::RunPendingEvents();
    ClickControl(dialog, kLCommandOk);
  }));
  ASSERT_EQ(settings.M2TS.CRF, 15.0);
  // A fresh object read from the user's "VideoOutput" settings has the value too, so OK has stored
  // it and not just changed the caller's struct.
  EXPECT_EQ(LVideoOutputSettings(kLOutputTypeM2TS, "VideoOutput").M2TS.CRF, 15.0);
  const std::string path = dir_.file("options.m2ts");
  ASSERT_EQ(Export(path, settings), kLProcessCompleted);
  // A transport stream lists its streams once more under its program.
  EXPECT_TRUE(Probe(path, "v:0", "codec_name").starts_with("h264"));
  // The interval "%+#1" stops after one packet, which keeps the dump short.
  const qmtest::ToolResult r = qmtest::RunTool(
      {"ffprobe", "-v", "error", "-select_streams", "v:0", "-read_intervals", "%+#1", "-show_packets", "-show_data", path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The first packet carries the encoder's options as text in its SEI, 16 bytes a dump line.
  std::string text;
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = r.out.substr(at, end - at);
    // A dump line has an 8-digit offset, a colon and a space, then 40 characters of hex and one
    // space, so its text starts at 51. The pieces are joined because the name searched for may run
    // over a line's end.
    if (line.size() > 51 && line[8] == ':') text += line.substr(51);
  }
  EXPECT_NE(text.find("x264 - core"), std::string::npos);
}

TEST_F(EncoderOptionsExport, AnAVIHasTheMP3FormatChosenInItsDialog) {
  LVideoOutputSettings settings = qmtest::Defaults(kLOutputTypeAVI);
  ASSERT_TRUE(qmtest::RunEncoderDialog(parent_, settings, [](LWindow& dialog) {
    // The one entry sets three values, and the file is probed for each: 64 kbps must read back as
    // exactly "64000".
    EXPECT_TRUE(qmtest::ChooseInPullDown(dialog, 108, "22050 Hz, 64 kbps, Stereo"));
    ClickControl(dialog, kLCommandOk);
  }));
  ASSERT_EQ(settings.AVI.FFMPEG.Samplerate, 22050);
  const std::string path = dir_.file("options.avi");
  ASSERT_EQ(Export(path, settings), kLProcessCompleted);
  EXPECT_EQ(Probe(path, "a:0", "codec_name"), "mp3");
  EXPECT_EQ(Probe(path, "a:0", "sample_rate"), "22050");
  EXPECT_EQ(Probe(path, "a:0", "channels"), "2");
  EXPECT_EQ(Probe(path, "a:0", "bit_rate"), "64000");
}

}  // namespace

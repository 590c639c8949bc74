// Subtitle files read into the current sequence and the editor's result taken back, with the
// editor faked: which reader a file goes to, what a failed read leaves, and the undo steps.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/main_dialog_engine.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/unix/file.h"
#include "platform/ui/test_gui_application.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "project/subtitle_track.h"
#include "testsupport/test_support.h"
#include "ui/subtitles_dialog.h"

namespace {

struct Road {
  bool srt = false;
  int frameHeight = 0;
};

class Window : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  void DisplayNotice(const char* message, const char* title) override {
    notices.push_back(std::string(title) + ": " + message);
  }
  void DisplayError(const char* message, const char* title) override { DisplayNotice(message, title); }
  bool RunSubtitlesEditor(QMSubtitlesDialog& editor) override {
    ++editorRuns;
    if (edit) edit(*editor.GetSubtitleTrack());
    return answer;
  }
  bool ReadSubtitleFile(QMSubtitleTrack& track, LReadFileRef& file, bool srt, int frameHeight, int& count,
                        int& cutLines) override {
    roads.push_back({srt, frameHeight});
    if (failingReader) {
      // Half a file: what was read before the fault must not reach the sequence.
      track.clips.AddTop(new QMSubtitleClip);
      return false;
    }
    return MainDialog::ReadSubtitleFile(track, file, srt, frameHeight, count, cutLines);
  }

  using MainDialog::LoadSubtitleFile;

  std::function<void(QMSubtitleTrack&)> edit;
  bool answer = true, failingReader = false;
  int editorRuns = 0;
  std::vector<Road> roads;
  std::vector<std::string> notices;
};

class Subtitles : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    QMSetPreviewResolution(640, 360);
  }
  // A clip on the first video track: the sequence is not empty.
  static void FillSequence(QMProject& project) {
    QMSequence& sequence = *project.GetSequence();
    QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 10000, "gone.mov");
    qmtest::Place(sequence, video, sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
    project.UpdateSequenceDuration(sequence.handle);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
    return dir.file(name);
  }
  // The records of the track and of each of its clips, in order.
  static std::string Records(const QMSubtitleTrack& track) {
    LStringLongTemplate<char> record;
    track.Marshal(record);
    std::string all = record.GetString();
    for (const QMSubtitleClip& clip : track.clips) {
      LStringLongTemplate<char> one;
      clip.Marshal(one);
      all += std::string("\n") + one.GetString();
    }
    return all;
  }
  static QMSubtitleTrack& TrackOf(Window& w) { return w.GetData().GetProject()->GetSequence()->subtitleTrack; }
  qmtest::TempDir dir;
};

const char kSRT[] =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nSecond <i>line</i>\r\n\r\n";

TEST_F(Subtitles, AnSRTFileLoadsAsOneStepAndOpensTheEditor) {
  const std::string srt = Write("x.srt", kSRT);
  if (qmtest::RequireTool("ffprobe")) {
    // The fixture is a real SubRip file: others read it and turn it into an ASS script.
    const qmtest::ToolResult probed =
        qmtest::RunTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", srt});
    EXPECT_EQ(probed.out, "subrip\n") << probed.err;
    ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", srt, "-y", dir.file("x.ass")}).exitCode, 0);
  }
  Window w;
  QMProject& project = *w.GetData().GetProject();
  FillSequence(project);
  const uint32_t undoBefore = project.GetUndoRedoCount();
  w.answer = false;  // the editor is only looked at
  w.LoadSubtitleFile(srt.c_str());
  EXPECT_TRUE(w.notices.empty()) << w.notices.front();
  EXPECT_EQ(TrackOf(w).clips.GetCount(), 2u);
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + 1);
  EXPECT_STREQ(project.GetUndoName(), "Load Subtitles");
  EXPECT_EQ(w.editorRuns, 1);
  EXPECT_GE(QMAppUsageGetMax("subc", 0), 2) << "the subtitle clips are counted";

  // The converted script goes through the other reader and adds its two.
  if (LFile::TestFileExists(dir.file("x.ass").c_str())) {
    w.LoadSubtitleFile(dir.file("x.ass").c_str());
    EXPECT_EQ(TrackOf(w).clips.GetCount(), 4u);
    EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + 2);
  }
}

TEST_F(Subtitles, TheExtensionChoosesTheReaderAndAFailedReadChangesNothing) {
  Window w;
  QMProject& project = *w.GetData().GetProject();
  FillSequence(project);
  w.answer = false;

  // Before anything is placed nothing is read.
  Window empty;
  empty.LoadSubtitleFile(Write("a.srt", kSRT).c_str());
  EXPECT_EQ(empty.notices, std::vector<std::string>{"Sequence Empty: Can't add subtitles to an empty sequence."});
  EXPECT_TRUE(empty.roads.empty());
  EXPECT_EQ(empty.editorRuns, 0);

  w.LoadSubtitleFile(Write("X.SRT", kSRT).c_str());
  w.LoadSubtitleFile(Write("x.ass", "[Script Info]\n").c_str());
  ASSERT_EQ(w.roads.size(), 2u);
  EXPECT_TRUE(w.roads[0].srt);
  EXPECT_FALSE(w.roads[1].srt);
  EXPECT_EQ(w.roads[1].frameHeight, 360) << "sizes scale to the preview frame";

  // A reader that fails halfway, a malformed script, a file that cannot be opened: the track
  // and the undo list stay as they were, and the editor still opens.
  const std::string before = Records(TrackOf(w));
  const uint32_t undoBefore = project.GetUndoRedoCount();
  const int runsBefore = w.editorRuns;
  w.notices.clear();
  w.failingReader = true;
  w.LoadSubtitleFile(Write("y.srt", kSRT).c_str());
  w.failingReader = false;
  w.LoadSubtitleFile(Write("bad.ssa", "[Events]\n!broken\n").c_str());
  w.LoadSubtitleFile(dir.file("missing.srt").c_str());
  EXPECT_EQ(Records(TrackOf(w)), before);
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);
  EXPECT_EQ(w.notices, std::vector<std::string>(3, "Error: Failed to open subtitle file."));
  EXPECT_EQ(w.editorRuns, runsBefore + 3);
}

TEST_F(Subtitles, TheEditorsChangeIsOneStepAndNoChangeOrCancelIsNone) {
  Window w;
  QMProject& project = *w.GetData().GetProject();

  w.CmSubtitles();
  EXPECT_EQ(w.notices, std::vector<std::string>{"Sequence Is Empty: You can not add subtitles to an empty sequence."});
  EXPECT_EQ(w.editorRuns, 0);

  FillSequence(project);
  const uint32_t undoBefore = project.GetUndoRedoCount();
  w.CmSubtitles();  // OK without a change
  EXPECT_EQ(w.editorRuns, 1);
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);

  const auto addOne = [](QMSubtitleTrack& track) {
    auto* clip = new QMSubtitleClip;
    clip->SetText("Added");
    clip->SetDuration(1000);
    track.clips.AddTop(clip);
  };
  w.edit = addOne;
  w.answer = false;  // changed, then cancelled
  w.CmSubtitles();
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);
  EXPECT_EQ(TrackOf(w).clips.GetCount(), 0u);

  w.answer = true;
  w.CmSubtitles();
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + 1);
  EXPECT_STREQ(project.GetUndoName(), "Edit Subtitles");
  ASSERT_EQ(TrackOf(w).clips.GetCount(), 1u);
  EXPECT_EQ(std::string(TrackOf(w).clips.begin()->settings.text.GetString()), "Added");
  EXPECT_EQ(w.GetSubtitlesDialog(), nullptr);
}

}  // namespace

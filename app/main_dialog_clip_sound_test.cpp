// A clip's sound saved as a WAVE file and text to speech, through the real window's imports:
// what the files hold by sox, their free names, and that only complete files come in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/file.h"
#include "platform/ui/test_gui_application.h"
#include "project/add_files_log.h"
#include "project/clip_file.h"
#include "project/clip_sound.h"
#include "project/project.h"
#include "project/project_file_test_support.h"
#include "project/project_test_support.h"
#include "project/sequence.h"
#include "testsupport/test_support.h"

namespace {

// Stands in for the real window with no dialog on screen: the test sets what the user would choose
// in its fields and reads back what the commands did. The commands themselves, CmSaveAudioFile and
// CmTextToSpeech, stay MainDialog's own.
class Window : public MainDialog {
public:
  int RunWelcomeDialog(std::string&) override { return 0; }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngineOver>(*this); }
  // Runs the job at once on the calling thread, so its result is there when the command returns.
  // The stop is tied to the caption of the saving job, so an import in the same test is not
  // stopped by it.
  LProcessResult RunJob(const char* caption, QMMainDialogJob& job) override {
    captions.push_back(caption);
    qmtest::RecordingProcess process;
    if (stopSaving && std::string(caption) == "Saving Clip As File...") process.stopAfter = 1;
    return job.run(process);
  }
  uint32_t GetBinsCurrentItem() override { return binsItem; }
  void BinsSelectClip(uint32_t handle) override { selected.push_back(handle); }
  void OpenAddFilesLog() override { QMAddFilesLog::Clear(); }
  // An empty speech plays the cancelled dialog. The path is recorded before that check, so a
  // cancelled run still shows which file name was offered. Otherwise the prepared tone is copied
  // to that path as if it had been spoken.
  bool RunTextToSpeechDialog(std::string& text, const char* wavePath) override {
    speechPaths.push_back(wavePath);
    text = "Hello";
    if (speech.empty()) return false;
    return LFile::CopyFile(speech.c_str(), wavePath);
  }
  using MainDialog::AddFiles;
  // The queues' threads write into the engine's cache index: they end before it goes.
  ~Window() override {
    Engine().StopAllQueues();
    platform::ui::test::RunPendingEvents();
  }

  bool stopSaving = false;
  // 0 means that nothing is selected in the bins.
  uint32_t binsItem = 0;
  std::string speech;
  std::vector<std::string> captions, speechPaths;
  std::vector<uint32_t> selected;
};

// Gives each test a temporary folder with an Audio subfolder and points the setting for saved
// recordings there, so Written() sees what the commands leave behind.
class ClipSound : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    // The last argument differs on purpose: a Qt platform already set in the environment is kept,
    // while the dummy audio driver replaces whatever was set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ModalWindowTest::SetUp();
    QMAddFilesLog::Clear();
    out = dir.file("Audio");
    LFile::CreateFolderTree(out.c_str());
    LUserSettingSetString("RecordAudioDialog", "SaveToFolder", out.c_str());
  }
  // Makes a 16-bit stereo file at 48000 Hz with 440 Hz in one channel and 660 Hz in the other, so
  // swapped or mixed channels would change the samples. It returns the path even if sox fails; the
  // failure is reported by the EXPECT.
  std::string Tone(const std::string& name, double seconds) {
    const qmtest::ToolResult made = qmtest::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", dir.file(name),
                                                     "synth", std::to_string(seconds), "sine", "440", "sine", "660", "vol", "0.5"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return dir.file(name);
  }
  // The files of the output folder, sorted.
  std::vector<std::string> Written() {
    std::vector<std::string> names;
    const qmtest::ToolResult listed = qmtest::RunTool({"ls", "-1", out});
    // Takes one name per newline, so an empty folder gives an empty list. A last piece without a
    // newline would be dropped, but ls ends its lines with one.
    for (size_t at = 0, end; (end = listed.out.find('\n', at)) != std::string::npos; at = end + 1)
      names.push_back(listed.out.substr(at, end - at));
    return names;
  }
  // As the user would: until the sound of every imported clip was decoded and reported.
  static bool Imported(QMProject& project) {
    // A project without clips fulfils this at once, so it says something only after AddFiles has
    // put a clip in. The wait ends after 30 seconds at the latest.
    return platform::ui::test::RunMainLoopUntil([&] {
      for (const QMClip& clip : project.GetCurrentData()->clips)
        if (clip.GetProcessingState() != 0) return false;
      return true;
    }, 30000);
  }
  static uint32_t ClipWithPath(QMProject& project, const std::string& path) {
    // IsClipFile is tested before the cast because the list may hold clips without a file. The
    // first match wins, and 0 means none was found, which the tests check before they use the
    // handle.
    for (const QMClip& clip : project.GetCurrentData()->clips)
      if (clip.IsClipFile() && static_cast<const QMClipFile&>(clip).GetFilePath() == path) return clip.handle;
    return 0;
  }
  qmtest::TempDir dir;
  std::string out;
};

// Saves the same clip twice into a folder where its name is already taken: first stopped midway,
// then to the end. The stopped run must leave the folder and the undo count as they were.
TEST_F(ClipSound, TheSoundIsSavedAsPCMUnderTheFirstFreeNameAndTheCompleteFileIsImported) {
  for (const char* tool : {"sox", "soxi"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  const std::string tone = Tone("tone.wav", 3);
  Window w;
  // The index is loaded before the queues start, because their threads write into it.
  w.Engine().LoadCacheIndex();
  w.Engine().StartAllQueues();
  QMProject& project = *w.GetData().GetProject();
  ASSERT_TRUE(w.AddFiles({tone}));
  ASSERT_TRUE(Imported(project));
  w.binsItem = ClipWithPath(project, tone);
  ASSERT_NE(w.binsItem, 0u);
  // Takes the plain name in the output folder, so the command has to move on to "tone (1).wav".
  ASSERT_TRUE(LFile::CopyFile(tone.c_str(), (out + "/tone.wav").c_str()));

  // Stopped: no file, no step.
  const uint32_t undoBefore = project.GetUndoRedoCount();
  const size_t clipsBefore = project.GetCurrentData()->clips.GetCount();
  w.stopSaving = true;
  // AddFiles has recorded a caption of its own, which must not count here.
  w.captions.clear();
  w.CmSaveAudioFile();
  EXPECT_EQ(w.captions, std::vector<std::string>{"Saving Clip As File..."});
  EXPECT_EQ(Written(), std::vector<std::string>{"tone.wav"});
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);

  w.stopSaving = false;
  w.captions.clear();
  w.CmSaveAudioFile();
  // Two jobs in this order: the file is written completely, then imported by its final name.
  EXPECT_EQ(w.captions, (std::vector<std::string>{"Saving Clip As File...", "Import Files"}));
  EXPECT_EQ(Written(), (std::vector<std::string>{"tone (1).wav", "tone.wav"})) << "nothing temporary left";
  const std::string saved = out + "/tone (1).wav";
  EXPECT_EQ(qmtest::RunTool({"soxi", "-b", saved}).out, "16\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-c", saved}).out, "2\n");
  EXPECT_EQ(qmtest::RunTool({"soxi", "-r", saved}).out, "48000\n");
  EXPECT_NE(qmtest::RunTool({"soxi", "-e", saved}).out.find("Signed Integer PCM"), std::string::npos);
  const long samples = std::stol(qmtest::RunTool({"soxi", "-s", saved}).out);
  // 3 seconds at 48000 samples a second are 144000 samples per channel; soxi -s counts per
  // channel, so stereo does not double the number.
  EXPECT_LE(std::abs(samples - 144000), 1024) << "3.000 s within one block";
  // The samples themselves, not only the header.
  const std::string a = qmtest::RunTool({"sox", tone, "-t", "s16", "-"}).out;
  const std::string b = qmtest::RunTool({"sox", saved, "-t", "s16", "-"}).out;
  // The lengths may differ by up to 1024 samples, so the comparison covers the part both files
  // have.
  const size_t common = std::min(a.size(), b.size());
  // Keeps the loop below from passing on next to nothing: 3 seconds of 16-bit stereo are about
  // 576000 bytes.
  ASSERT_GT(common, 100000u);
  int maxDiff = 0;
  // The value common stands for "no difference found yet", as no index in the loop reaches it.
  size_t first = common;
  for (size_t i = 0; i + 1 < common; i += 2) {
    // Joins two bytes, low one first, into a signed sample: 0x34 0x12 gives 0x1234, and 0xFF 0xFF
    // gives -1. Without the uint8_t casts a byte above 0x7F could be sign-extended and spoil the
    // high half.
    const int x = int16_t(uint8_t(a[i]) | uint8_t(a[i + 1]) << 8), y = int16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8);
    if (x != y && first == common) first = i;
    maxDiff = std::max(maxDiff, std::abs(x - y));
  }
  EXPECT_EQ(maxDiff, 0) << "the saved sound is the clip's; first difference at byte " << first << " of " << common
                        << ", sizes " << a.size() << " " << b.size();

  // One step for both jobs: the import is what can be undone, the saving adds none.
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + 1);
  EXPECT_STREQ(project.GetUndoName(), "Add File(s)");
  EXPECT_EQ(project.GetCurrentData()->clips.GetCount(), clipsBefore + 1);
  const uint32_t added = ClipWithPath(project, saved);
  ASSERT_NE(added, 0u);
  EXPECT_EQ(project.GetClip(added)->GetType(), kQMClipSound);
  ASSERT_FALSE(w.selected.empty());
  EXPECT_EQ(w.selected.back(), added) << "the new clip is selected";
}

// Goes through the sources the command can meet: no selection, a bin clip without its file, and a
// clip selected on a track.
TEST_F(ClipSound, ATrackClipNamesTheFileByItsClipAndNothingIsWrittenWithoutSound) {
  for (const char* tool : {"ffmpeg", "soxi"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  const std::string video = dir.file("holiday.mp4");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc=size=160x120:rate=25:duration=2", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=48000:duration=2", "-ac", "2", "-c:v", "libx264",
                             "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-y", video})
                .exitCode,
            0);
  Window w;
  w.Engine().LoadCacheIndex();
  w.Engine().StartAllQueues();
  QMProject& project = *w.GetData().GetProject();

  // Nothing selected: nothing happens.
  w.CmSaveAudioFile();
  // No caption means that no job was started at all.
  EXPECT_TRUE(w.captions.empty());

  // A sound clip whose file is gone is in error: nothing is written.
  QMClipSound& gone = qmtest::AddMedia<QMClipSound>(project, 2000, "gone.wav");
  // The path points into the temporary folder, but no file is ever made there.
  gone.SetFilePath(dir.file("gone.wav").c_str());
  w.binsItem = gone.handle;
  w.CmSaveAudioFile();
  EXPECT_TRUE(w.captions.empty());
  EXPECT_FALSE(LFile::TestFileExists((out + "/gone.wav").c_str()));

  ASSERT_TRUE(w.AddFiles({video}));
  ASSERT_TRUE(Imported(project));
  const uint32_t clip = ClipWithPath(project, video);
  ASSERT_NE(clip, 0u);
  QMSequence& sequence = *project.GetSequence();
  // On the tracks as Place puts them: the video and its linked sound, linked.
  const uint32_t linkedSound = project.GetClip(clip)->GetLinkedClip();
  ASSERT_NE(linkedSound, 0u);
  QMTrackClip& placed = qmtest::Place(sequence, *project.GetClip(clip), sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  QMTrackClip& sound =
      qmtest::Place(sequence, *project.GetClip(linkedSound), sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
  // The link is set in both directions, so the sound can be found from the selected video clip.
  placed.SetLinkedClip(sound.handle);
  sound.SetLinkedClip(placed.handle);
  sequence.SelectClip(placed.handle);
  // With nothing chosen in the bins, the selected track clip is what remains for the command to
  // save.
  w.binsItem = 0;
  w.captions.clear();
  w.CmSaveAudioFile();
  ASSERT_FALSE(w.captions.empty());
  // The name comes from the video's file, with the extension changed: holiday.mp4 becomes
  // holiday.wav.
  EXPECT_EQ(Written(), std::vector<std::string>{"holiday.wav"});
  EXPECT_EQ(qmtest::RunTool({"soxi", "-r", out + "/holiday.wav"}).out, "48000\n");
}

// Runs the command three times: once cancelled, then twice with the same speech, so that the
// second result has to find another name.
TEST_F(ClipSound, SpokenTextTakesFreeNamesInTheRecordingBinAndCancelAddsNothing) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  const std::string speech = Tone("speech.wav", 1);
  Window w;
  w.Engine().LoadCacheIndex();
  w.Engine().StartAllQueues();
  QMProject& project = *w.GetData().GetProject();
  const uint32_t undoBefore = project.GetUndoRedoCount();
  const size_t clipsBefore = project.GetCurrentData()->clips.GetCount();

  w.CmTextToSpeech();  // cancelled
  // The dialog did open and was offered a path; the checks after it show that cancelling left no
  // trace of that.
  EXPECT_EQ(w.speechPaths.size(), 1u);
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(project.GetFolderWithName("Audio Recordings"), 0u) << "no bin for nothing";
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore);
  EXPECT_EQ(project.GetCurrentData()->clips.GetCount(), clipsBefore);

  w.speech = speech;
  w.CmTextToSpeech();
  w.CmTextToSpeech();
  EXPECT_EQ(Written(), (std::vector<std::string>{"Text To Speech (1).wav", "Text To Speech.wav"}));
  const uint32_t bin = project.GetFolderWithName("Audio Recordings");
  ASSERT_NE(bin, 0u);
  for (const char* name : {"/Text To Speech.wav", "/Text To Speech (1).wav"}) {
    const uint32_t clip = ClipWithPath(project, out + name);
    ASSERT_NE(clip, 0u) << name;
    EXPECT_EQ(project.GetClip(clip)->GetFolder(), bin) << name;
  }
  // One step for each completed run. The bin made in the first run belongs to that run's step and
  // does not count separately.
  EXPECT_EQ(project.GetUndoRedoCount(), undoBefore + 2);
  EXPECT_STREQ(project.GetUndoName(), "Text To Speech");
}

}  // namespace

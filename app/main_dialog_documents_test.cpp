#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Before Qt's headers, whose keyword macros clash with names in these.
#include "project/sequence.h"
#include "ui/clip_preview.h"
#include "ui/project_window.h"
#include "ui/super_sequence_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/recent_file_list.h"
#include "export/video_export_target.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_t.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/user_special_folder.h"
#include "llib/gui/application.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/standard_alert.h"
#include "platform/ui/test_gui_application.h"
#include "project/add_files_log.h"
#include "project/clip_blank.h"
#include "project/project_file_test_support.h"
#include "project/project_file_verifier.h"
#include "project/project_file_write.h"
#include "testsupport/test_support.h"

extern char** environ;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Clips of media files that a fake import takes on their word; the files need not exist.
void AddClips(QMProject& project, int count) {
  qmtest::FakeMediaImporter importer;
  qmtest::RecordingProcess process;
  for (int i = 0; i < count; ++i) {
    const std::string path = "/media/clip" + std::to_string(i) + ".mov";
    importer.claims[path] = "video 60000 sound";
    QMProcessAddMediaFile add(project, importer, path.c_str(), 0, 0, 0);
    Process(process, add);
  }
}

class FakeEngine : public QMMainDialogEngine {
public:
  explicit FakeEngine(std::vector<std::string>& log, bool withImport) : log_(log), withImport_(withImport) {}
  bool LoadCacheIndex() override {
    log_.push_back("cache index");
    return true;
  }
  QMMediaImportServices* GetMediaImport() override { return withImport_ ? &importer_ : nullptr; }
  LProcessResult ImportFiles(LProcessInterface&, QMProject&, const std::vector<std::string>& paths, uint32_t,
                             uint32_t&) override {
    for (const std::string& path : paths)
      log_.push_back("import " + path);
    return kLProcessCompleted;
  }
  void SetReferenceProject(std::shared_ptr<const QMProject> copy) override {
    log_.push_back("reference of " + std::to_string(copy->GetCurrentData()->clips.GetCount()) +
                   " clips");
  }

private:
  std::vector<std::string>& log_;
  bool withImport_;
  qmtest::FakeMediaImporter importer_;
};

class TestDocuments : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<FakeEngine>(log, withImport); }
  int Ask(const char* message, const char* title, const char* first, const char* second, const char* third) override {
    log.push_back(std::string("ask ") + title + ": " + message);
    if (realBoxes)
      return MainDialog::Ask(message, title, first, second, third);
    if (answers.empty())
      return answer;
    const int next = answers.front();
    answers.erase(answers.begin());
    return next;
  }
  void DisplayNotice(const char* message, const char* title) override {
    log.push_back(std::string("notice ") + title + ": " + message);
  }
  void DisplayError(const char* message, const char* title) override {
    log.push_back(std::string("error ") + title + ": " + message);
  }
  bool ChooseSavePath(LFilePathBuffer& path, LFilePathBuffer&) override {
    proposed = path;
    snprintf(path, sizeof path, "%s", savePath.c_str());
    return !savePath.empty();
  }
  bool ChooseOpenPaths(std::vector<std::string>& paths, LFilePathBuffer& folder) override {
    if (realPanels)
      return MainDialog::ChooseOpenPaths(paths, folder);
    paths = openPaths;
    return true;
  }
  LProcessResult RunJob(const char*, QMMainDialogJob& job) override {
    qmtest::RecordingProcess process;
    const LProcessResult result = job.run(process);
    if (!process.error.empty())
      log.push_back("job error: " + process.error);
    return result;
  }
  bool IsBlockedByModal() override { return blocked; }
  bool ChooseBackupFolder(LFilePathBuffer& folder) override {
    snprintf(folder, sizeof folder, "%s", backupFolder.c_str());
    return !backupFolder.empty();
  }
  bool ChooseBackupFile(LFilePathBuffer& path, LFilePathBuffer&) override {
    if (backupFiles.empty())
      return false;
    snprintf(path, sizeof path, "%s", backupFiles.front().c_str());
    backupFiles.erase(backupFiles.begin());
    return true;
  }
  bool AskBackupName(std::string& name) override {
    if (backupNames.empty())
      return false;
    name = backupNames.front();
    backupNames.erase(backupNames.begin());
    return true;
  }
  // Each missing file is said; a file given in resolutions replaces it, the rest go.
  bool ResolveMissingFiles(LList<QMClipFile>& missing, QMRelocatedPaths& choices) override {
    for (const QMClipFile& clip : missing) {
      const std::string path = clip.GetFilePath();
      log.push_back("resolve " + path);
      auto chosen = resolutions.find(path);
      choices.SetValue(path.c_str(), chosen != resolutions.end() ? chosen->second.c_str() : "");
    }
    return resolveFinishes;
  }
  using MainDialog::SaveIfDirty;

  bool Logged(const std::string& start) const {
    for (const std::string& line : log) {
      if (line.rfind(start, 0) == 0)
        return true;
    }
    return false;
  }
  int Count(const std::string& start) const {
    int n = 0;
    for (const std::string& line : log)
      n += line.rfind(start, 0) == 0;
    return n;
  }

  std::vector<std::string> log;
  std::string savePath, proposed;
  std::vector<std::string> openPaths;
  std::string backupFolder;
  std::vector<std::string> backupFiles, backupNames;
  std::map<std::string, std::string> resolutions;
  bool resolveFinishes = true;
  std::vector<int> answers;  // the questions' answers in turn, then answer
  int answer = 1;
  bool withImport = false;
  bool blocked = false;
  bool realBoxes = false;
  bool realPanels = false;
};

class MainDialogDocuments : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
  }
  // A window that is never shown never shows, nor clears, the files it could not find.
  void TearDown() override {
    QMAddFilesLog::Clear();
    ModalWindowTest::TearDown();
  }
  // A saved project of the default content at dir/name.
  std::string SavedProject(const std::string& name) {
    TestDocuments w;
    w.savePath = dir.file(name);
    EXPECT_TRUE(w.CmSaveProject(true));
    return dir.file(name);
  }
  qmtest::TempDir dir;
};

TEST_F(MainDialogDocuments, SaveReopenAndTheCapitalExtensionAndTheBackupCopies) {
  TestDocuments w;
  w.savePath = dir.file("movie.QMJ");
  ASSERT_TRUE(w.CmSaveProject(false));  // never saved: the panel
  EXPECT_EQ(w.proposed, "Untitled.qmj");
  EXPECT_TRUE(w.Logged("notice Qumara Video Editor: Invalid project file extension"));
  const std::string saved = dir.file("movie.qmj");
  ASSERT_TRUE(LFile::TestFileExists(saved.c_str()));
  EXPECT_FALSE(LFile::TestFileExists(dir.file("movie.QMJ").c_str()));
  const std::vector<std::string> verified = qmtest::VerifyProjectFile(saved);
  ASSERT_FALSE(verified.empty());
  EXPECT_EQ(verified[0], "checksum ok");
  EXPECT_FALSE(w.IsDirty());

  TestDocuments reopened;
  reopened.CmLoadFile(saved.c_str());
  EXPECT_STREQ(reopened.GetData().GetProject()->GetProjectName(), "movie");
  EXPECT_FALSE(reopened.IsDirty());
  char a[65], b[65];
  w.GetData().GetProject()->GetState(a);
  reopened.GetData().GetProject()->GetState(b);
  EXPECT_STREQ(a, b);

  // Save as onto an existing file keeps a copy of it first, under the first free name.
  const std::string before = Read(saved);
  w.savePath = saved;
  ASSERT_TRUE(w.CmSaveProject(true));
  EXPECT_EQ(w.proposed, "movie.qmj");
  ASSERT_TRUE(w.CmSaveProject(true));
  EXPECT_EQ(Read(dir.file("movie_backup.qmj")), before);
  EXPECT_TRUE(LFile::TestFileExists(dir.file("movie_backup (1).qmj").c_str()));

  // Of several files chosen, the first project met from the last chosen opens, alone.
  const std::string other = SavedProject("other.qmj");
  TestDocuments chooser;
  chooser.openPaths = {dir.file("a.mp4"), saved, other, dir.file("b.mp4")};
  chooser.Command(1001, 0);
  EXPECT_STREQ(chooser.GetData().GetProject()->GetProjectName(), "other");
  EXPECT_FALSE(chooser.Logged("import"));
}

TEST_F(MainDialogDocuments, TheOpenProjectPanelHasItsOwnTitleFolderAndChoiceOfFiles) {
  // The projects' folder, where saves go, not the media's.
  qmtest::TempDir projects, media;
  LUserSettingSetString("Settings", "LastFolder", projects.path().c_str());
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", media.path().c_str());
  TestDocuments w;
  w.realPanels = true;
  QString title, folder, filter;
  QTimer::singleShot(0, [&] {
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] {
      panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      return panel != nullptr && panel->isVisible();
    }, 10000));
    title = panel->windowTitle();
    folder = panel->directory().absolutePath();
    filter = panel->selectedNameFilter();
    panel->grab().save(QString::fromStdString(qmtest::ArtifactsFolder() + "/open_project_panel.png"));
    panel->reject();
  });
  w.Command(1001, 0);
  EXPECT_EQ(title, "Open Project");
  EXPECT_EQ(folder.toStdString(), projects.path());
  EXPECT_EQ(filter, "Qumara Project Files (*.qmj)");
}

TEST_F(MainDialogDocuments, AFailedSaveKeepsTheOldFileTheDirtyMarkAndRefusesTheClose) {
  const std::string path = SavedProject("p.qmj");
  const std::string before = Read(path);
  // The child may write only a few bytes: the new text cannot be written whole. A child
  // forked while another thread held the allocator's lock never gets it: such a child is
  // given up after a minute and the fork made again.
  pid_t child = -1;
  int status = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      TestDocuments w;
      w.CmLoadFile(path.c_str());
      w.SetDirty(true);
      struct rlimit limit = {64, 64};
      setrlimit(RLIMIT_FSIZE, &limit);
      w.answer = 1;  // "Save"
      const bool closes = w.SaveIfDirty();
      const bool reported = w.Logged("error Error: Cannot save project to file:\n" + path);
      _exit(!closes && reported && w.IsDirty() ? 0 : 1);
    }
    pid_t ended = 0;
    for (int waited = 0; waited < 60000 && (ended = waitpid(child, &status, WNOHANG)) == 0;
         waited += 10)
      usleep(10000);
    if (ended == child) break;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(path), before);

  // A folder that is not there: reported, nothing made.
  TestDocuments nowhere;
  EXPECT_FALSE(nowhere.SaveProjectToFile(dir.file("gone/p.qmj").c_str()));
  EXPECT_TRUE(
      nowhere.Logged("error Error: Cannot save project to file:\n" + dir.file("gone/p.qmj")));
  EXPECT_FALSE(LFile::TestFileExists(dir.file("gone").c_str()));

  // A writer killed mid-save leaves a whole file: the old one or the new one. A writer
  // that never starts is the hung fork above: made again.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TestDocuments w;
      AddClips(*w.GetData().GetProject(), 2000);
      if (write(ready[1], "x", 1) != 1) _exit(1);
      for (;;) w.SaveProjectToFile(path.c_str());
    }
    pollfd wait = {ready[0], POLLIN, 0};
    started = poll(&wait, 1, 60000) == 1;
    if (started) {
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      usleep(30 * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(started) << "the writer never started";
  const std::vector<std::string> verified = qmtest::VerifyProjectFile(path);
  ASSERT_FALSE(verified.empty());
  EXPECT_EQ(verified[0], "checksum ok");
}

TEST_F(MainDialogDocuments, DamagedAndMediaProjectsLeaveTheOpenProjectUnchanged) {
  const std::string good = SavedProject("good.qmj");
  // A project naming a media file, written by a program that could import it.
  QMProject source(true);
  qmtest::FakeMediaImporter importer;
  mkdir(dir.file("gone").c_str(), 0755);
  const std::string media = dir.file("gone/clip.mov");
  std::ofstream(media) << "video 60000 sound\n";
  QMProcessAddMediaFile add(source, importer, media.c_str(), 0, 0, 0);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, add), kLProcessCompleted);
  LStringLongTemplate<char> text;
  source.SaveToString(text, false, false);
  const std::string withMedia = dir.file("media.qmj");
  std::ofstream(withMedia) << text.GetString();
  std::string damaged = Read(good);
  damaged.insert(damaged.find('\n') + 1, "x");
  std::ofstream(dir.file("damaged.qmj")) << damaged;
  std::ofstream(dir.file("new.qmj")) << "version=99\n";
  // A backup project (paths relative to its folder) whose file record leads out of it.
  LStringLongTemplate<char> backup;
  source.SaveToString(backup, true, false);
  std::string crafted = backup.GetString();
  ASSERT_NE(crafted.find("path=clip.mov"), std::string::npos);
  crafted.replace(crafted.find("path=clip.mov"), 13, "path=..%2F..%2Fx");
  std::ofstream(dir.file("backup.qmj")) << crafted;

  struct Case {
    const char* file;
    int answer;
    const char* said;
    bool withImport;
  } cases[] = {
      {"media.qmj", 1, "error Open Project: This project uses media files", false},
      {"damaged.qmj", 2, "ask Damaged File: The provided file may be damaged.", false},
      {"new.qmj", 1, "job error: ", false},
      {"missing.qmj", 1, "job error: ", false},
      {"backup.qmj", 1, "error Loading Project Failure: The backup project names a file outside its folder", true},
  };
  for (const Case& c : cases) {
    TestDocuments w;
    w.withImport = c.withImport;
    w.CmLoadFile(good.c_str());
    w.SetDirty(true);
    char before[65], after[65];
    w.GetData().GetProject()->GetState(before);
    const uint32_t steps = w.GetData().GetProject()->GetUndoRedoCount();
    const std::string file = Read(dir.file(c.file));
    w.answer = c.answer;
    w.OpenProject(dir.file(c.file).c_str(), "x");
    EXPECT_TRUE(w.Logged(c.said)) << c.file;
    w.GetData().GetProject()->GetState(after);
    EXPECT_STREQ(before, after) << c.file;
    EXPECT_EQ(w.GetData().GetProject()->GetUndoRedoCount(), steps) << c.file;
    EXPECT_STREQ(w.GetData().GetProject()->GetProjectName(), "good") << c.file;
    EXPECT_TRUE(w.IsDirty()) << c.file;
    EXPECT_EQ(Read(dir.file(c.file)), file) << c.file;
  }

  // A project that does not open, from the open panel or the recent projects, does not
  // head the recent projects; one that opens does.
  {
    TestDocuments w;
    w.GetRecentFileList().RecentFileListInit(w);
    LUserSettingDeleteSection(LRecentFileList::kSection);
    w.GetRecentFileList().RecentFileListAdd(dir.file("missing.qmj").c_str());
    w.GetRecentFileList().RecentFileListAdd(good.c_str());
    const std::vector<std::string> recent = LRecentFileList::Entries();
    w.SetDirty(false);
    w.answer = 2;
    for (const char* file : {"missing.qmj", "damaged.qmj", "new.qmj"}) {
      w.openPaths = {dir.file(file)};
      EXPECT_FALSE(w.CmLoadFile(nullptr)) << file;
      EXPECT_EQ(LRecentFileList::Entries(), recent) << file;
    }
    w.GetRecentFileList().EvRecentFileOpen(1);
    EXPECT_EQ(LRecentFileList::Entries(), recent) << "the missing recent project stays second";
    w.GetRecentFileList().RecentFileListAdd(dir.file("media.qmj").c_str());
    w.GetRecentFileList().EvRecentFileOpen(1);
    EXPECT_EQ(LRecentFileList::Entries()[0], good) << "the good one opened and heads them again";
  }

  // With an import, a clip whose folder is gone but whose file lies beside the project
  // takes that file without a question.
  rename(media.c_str(), dir.file("clip.mov").c_str());
  rmdir(dir.file("gone").c_str());
  TestDocuments w;
  w.withImport = true;
  ASSERT_TRUE(w.OpenProject(withMedia.c_str(), "media"));
  EXPECT_FALSE(w.Logged("ask"));
  const QMClip* clip = w.GetData().GetProject()->GetProjectClip(add.lastAdded);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(std::string(static_cast<const QMClipFile*>(clip)->GetFilePath()), dir.file("clip.mov"));
}

// An opened project's effects keep their preset names only while the installed presets hold
// their settings. The project is left in the artifacts for opening in the program.
TEST_F(MainDialogDocuments, AnOpenedEffectWhoseSettingsNoPresetHoldsBecomesCustom) {
  MainDialog::AddBuiltInEffects(true);
  QMProject source(true);
  auto* blank = new QMClipBlank;
  blank->SetName("Painted");
  blank->gradient = true;
  blank->SetDuration(5000);
  blank->SetOut(5000);
  struct Effect {
    int type;
    const char* preset;
    double value;
  };
  for (const Effect& e : {Effect{9, "Small Brush", 4}, Effect{2, kEffectDefaultPresetName, 100},
                          Effect{9, "Small Brush", 3}}) {
    LPtr<LEffectItem> effect = LEffectCreate(e.type);
    ASSERT_TRUE(effect);
    static_cast<LEffectItemT<double>&>(*effect).SetConstant(e.value);
    effect->SetPresetName(e.preset);
    blank->GetEffectChain().AddEffectItem(std::move(effect));
  }
  source.AddClip(blank);
  QMSequence* sequence = source.GetSequence();
  sequence->AddClipToTrack(*blank, sequence->GetTrackAtIndex(0, kQMTrackVideo, true), 0);
  LStringLongTemplate<char> text;
  source.SaveToString(text, false, false);
  const std::string path = qmtest::ArtifactsFolder() + "/presets.qmj";
  QMProjectFileWrite write(path.c_str(), text);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, write), kLProcessCompleted) << process.error;

  TestDocuments w;
  ASSERT_TRUE(w.OpenProject(path.c_str(), "presets"));
  std::vector<std::string> names;
  for (const QMClip& clip : w.GetData().GetProject()->GetCurrentData()->clips) {
    for (const LEffectItem& effect : clip.GetEffectChain().effects) names.emplace_back(effect.GetPresetName());
  }
  // The project clip's chain and its placement's.
  const std::vector<std::string> once = {"Custom", kEffectDefaultPresetName, "Small Brush"};
  ASSERT_GE(names.size(), once.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), once);
}

TEST_F(MainDialogDocuments, LaunchArgumentsOpenTheLastProjectAndImportTheRestLater) {
  const std::string project = SavedProject("b.qmj");
  struct Case {
    std::vector<std::string> arguments;
    const char* name;
    std::vector<std::string> imports;
  } cases[] = {
      {{"a.mp4", project}, "b", {}},
      {{project, "a.mp4"}, "b", {}},
      {{"-stabilize", "a.mp4"}, "Untitled", {"import a.mp4"}},
  };
  for (const Case& c : cases) {
    TestDocuments w;
    w.answer = 2;  // the autosave the earlier open left: "Open b.qmj"
    std::vector<const char*> argv = {"qumara"};
    for (const std::string& a : c.arguments)
      argv.push_back(a.c_str());
    w.EvRunArguments(argv.data(), int(argv.size()));
    EXPECT_STREQ(w.GetData().GetProject()->GetProjectName(), c.name);
    std::vector<std::string> imports;
    for (const std::string& line : w.log) {
      if (line.rfind("import ", 0) == 0)
        imports.push_back(line);
    }
    EXPECT_EQ(imports, c.imports);
    EXPECT_TRUE(w.IsWelcomeDialogSkipped());
    EXPECT_EQ(w.Count("cache index"), 1);
  }

  TestDocuments w;
  const char* missing[] = {"qumara", "/nowhere/B.QMJ"};
  w.EvRunArguments(missing, 2);
  EXPECT_TRUE(w.Logged("error Open Project: Could not find the project file.\n\n/nowhere/B.QMJ"));
  // Handed over as files to open: each project that cannot be opened is said so.
  mkdir(dir.file("folder.qmj").c_str(), 0755);
  mkfifo(dir.file("pipe.qmj").c_str(), 0644);
  ASSERT_EQ(symlink("loop.qmj", dir.file("loop.qmj").c_str()), 0);
  const struct {
    std::string path;
    const char* said;
  } unopenable[] = {
      {dir.file("gone.qmj"), "Could not find the project file."},
      {dir.file("loop.qmj"), "Could not find the project file."},
      {dir.file("folder.qmj"), "The project file is not a regular file."},
      {dir.file("pipe.qmj"), "The project file is not a regular file."},
  };
  for (const auto& c : unopenable) {
    w.EvLoadFile(c.path.c_str());
    EXPECT_TRUE(w.Logged(std::string("error Open Project: ") + c.said + "\n\n" + c.path)) << c.path;
  }
  EXPECT_STREQ(w.GetData().GetProject()->GetProjectName(), "Untitled");
  w.blocked = true;
  const char* blocked[] = {"qumara", "x.mp4"};
  w.EvRunArguments(blocked, 2);
  EXPECT_FALSE(w.Logged("import"));
  w.blocked = false;

  // "-add" imports one second later, in the order given.
  LTimerHandler::Enable(true);
  const char* add[] = {"qumara", "-add", "x.mp4", "y.mp4"};
  w.EvRunArguments(add, 4);
  EXPECT_FALSE(w.Logged("import"));
  platform::ui::test::RunMainLoopUntil([&w] { return w.Logged("import"); }, 5000);
  EXPECT_EQ(w.log.back(), "import y.mp4");
  EXPECT_EQ(w.log[w.log.size() - 2], "import x.mp4");
}

// A folder handed over is asked about, with its count, once it holds more than a few
// hundred files (its sub-folders' counted), so /tmp is not walked unasked; a link that
// leads nowhere reaches the import, whose log names it, instead of passing unheard.
TEST_F(MainDialogDocuments, AFolderOfManyFilesIsAskedAboutAndALinkLoopIsHeard) {
  const std::string many = dir.file("many"), few = dir.file("few");
  ASSERT_EQ(mkdir(many.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((many + "/inner").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(few.c_str(), 0755), 0);
  for (int i = 0; i < 301; ++i)
    ASSERT_TRUE(qmtest::WriteFile(many + (i % 2 ? "/inner/" : "/") + std::to_string(i) + ".png", ""));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(qmtest::WriteFile(few + "/" + std::to_string(i) + ".png", ""));
  const std::string question = "ask Add Folder: The folder \"" + many +
                               "\" holds 301 files with those of its sub-folders.\n\nDo you want to add them all to the "
                               "project?";
  for (const int answer : {2, 1}) {
    TestDocuments w;
    w.answer = answer;
    const char* argv[] = {"qumara", many.c_str(), few.c_str()};
    w.EvRunArguments(argv, 3);
    EXPECT_TRUE(w.Logged(question)) << answer;
    EXPECT_EQ(w.Count("ask Add Folder"), 1) << "the few files pass unasked";
    EXPECT_EQ(w.Logged("import " + many), answer == 1);
    EXPECT_TRUE(w.Logged("import " + few));
  }
  const std::string loop = dir.file("loop.mp4");
  ASSERT_EQ(symlink("loop.mp4", loop.c_str()), 0);
  TestDocuments w;
  w.EvLoadFile(loop.c_str());
  EXPECT_TRUE(w.Logged("import " + loop));
}

TEST_F(MainDialogDocuments, LoadingTheAutosaveLeavesADirtyUntitledProject) {
  const std::string project = SavedProject("kept.qmj");
  TestDocuments w;
  w.CmLoadFile(project.c_str());
  w.GetData().GetProject()->PrepareUndo("Edit");
  w.AutoSave();
  ASSERT_TRUE(w.FlushAutoSave());
  ASSERT_TRUE(w.GetData().GetProject()->GetAutoSave().Exists());

  // The real question, kept as a picture, answered with its first button.
  const std::string picture = qmtest::ArtifactsFolder() + "/autosave_offer.png";
  std::remove(picture.c_str());
  qmtest::Later([&picture] {
    using platform::ui::View;
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [] { return LApplication::GetFrontMostModalWindow() != nullptr && LApplication::GetFrontMostModalWindow()->IsVisible(); },
        10000));
    platform::ui::Window* alert = LApplication::GetFrontMostModalWindow();
    platform::ui::test::RunPendingEvents();
    EXPECT_TRUE(alert->SaveImage(picture));
    std::vector<View*> views, open = {alert->GetContentView()};
    while (!open.empty()) {
      View* view = open.back();
      open.pop_back();
      for (View* child : view->GetSubviews()) {
        open.push_back(child);
        const platform::ui::ControlID id = child->GetControlID();
        if (id.signature == platform::ui::kAlertControlSignature && id.id == 1) {
          QWidget* button = platform::ui::NativeWidget(child);
          QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
          return;
        }
      }
    }
    ADD_FAILURE() << "no first button";
  });
  TestDocuments next;
  next.realBoxes = true;
  next.CheckForAutoSavedProject();
  EXPECT_EQ(qmtest::PngSize(picture).size(), 1u);
  EXPECT_TRUE(next.Logged("ask Autosaved Project Found: Do you want to load the autosaved project?"));
  EXPECT_TRUE(next.IsDirty());
  EXPECT_STREQ(next.GetData().GetProject()->GetProjectName(), "Untitled");
  EXPECT_STREQ(next.GetData().GetProject()->GetProjectFolder(), "");
  EXPECT_TRUE(next.IsWelcomeDialogSkipped());
  EXPECT_TRUE(next.IsEngineStarted());
  EXPECT_TRUE(next.FlushAutoSave());
  EXPECT_TRUE(next.GetData().GetProject()->GetAutoSave().Exists());  // written again at once
}

// An edit asks for the autosave; the project is copied (once for the file and the engine's
// jobs) when the timer comes, as it stands then, so that a burst of edits makes one copy. A
// flush writes what is due at once, and the timer that would have come is called off.
TEST_F(MainDialogDocuments, AnEditsAutosaveIsOneCopyAMomentLaterOrAtAFlush) {
  struct TimedDocuments : TestDocuments {
    void ArmTimer(int id, unsigned ms) override {
      timers.push_back("arm " + std::to_string(id) + " " + std::to_string(ms));
    }
    void CancelTimer(int id) override { timers.push_back("cancel " + std::to_string(id)); }
    std::vector<std::string> timers;
  };
  TimedDocuments w;
  QMProject& project = *w.GetData().GetProject();
  const std::string path = project.GetAutoSave().GetPath();
  ASSERT_TRUE(w.FlushAutoSave());
  std::remove(path.c_str());
  const std::string timer = std::to_string(MainDialog::kAutoSaveTimer);
  auto references = [&w] {
    return std::count_if(w.log.begin(), w.log.end(),
                         [](const std::string& line) { return line.rfind("reference", 0) == 0; });
  };
  auto addBlank = [&project](const char* name) {
    auto* blank = new QMClipBlank;
    blank->SetName(name);
    blank->SetDuration(5000);
    blank->SetOut(5000);
    project.AddClip(blank);
  };

  project.PrepareUndo("Add Blank Clip");
  addBlank("First");
  w.AutoSave();
  project.PrepareUndo("Add Blank Clip");
  addBlank("Second");
  w.AutoSave();
  EXPECT_EQ(w.timers, std::vector<std::string>{"arm " + timer + " " +
                                               std::to_string(MainDialog::kAutoSaveDelayMs)});
  EXPECT_TRUE(w.IsAutoSaveDue());
  EXPECT_EQ(references(), 0);
  EXPECT_FALSE(std::filesystem::exists(path));

  w.EvTimer(MainDialog::kAutoSaveTimer);
  EXPECT_FALSE(w.IsAutoSaveDue());
  ASSERT_TRUE(w.FlushAutoSave());
  const std::string written = Read(path);
  EXPECT_NE(written.find("First"), std::string::npos);
  EXPECT_NE(written.find("Second"), std::string::npos);
  EXPECT_EQ(references(), 1);
  EXPECT_EQ(
      w.log.back(),
      "reference of " + std::to_string(project.GetCurrentData()->clips.GetCount()) + " clips");
  w.EvTimer(MainDialog::kAutoSaveTimer);  // a late timer finds nothing due
  EXPECT_EQ(references(), 1);

  w.timers.clear();
  project.PrepareUndo("Add Blank Clip");
  addBlank("Third");
  w.AutoSave();
  ASSERT_TRUE(w.FlushAutoSave());
  EXPECT_NE(Read(path).find("Third"), std::string::npos);
  EXPECT_EQ(references(), 2);
  EXPECT_EQ(w.timers, (std::vector<std::string>{
                          "arm " + timer + " " + std::to_string(MainDialog::kAutoSaveDelayMs),
                          "cancel " + timer}));
}

// After a crash the autosave holds the only copy of the edits made since the last save. It
// stays until the user opens it or says that it may go, whatever road the start takes: a
// project given at launch and Cancel, that project opened instead, the start's own offer
// declined, media given at launch, each followed by an ordinary close.
TEST_F(MainDialogDocuments, ARecoveredAutosaveStaysUntilOpenedOrDiscardedInWords) {
  const std::string project = SavedProject("proj.qmj");
  const std::string discard = "Discard the recovered changes?";
  struct Road {
    const char* name;
    std::vector<std::string> arguments;  // none: the start's own offer
    std::vector<int> answers;
    bool kept;
  } roads[] = {
      {"project given, Cancel", {project}, {3}, true},
      {"project given, opened instead, kept", {project}, {2, 2}, true},
      {"project given, opened instead, discarded", {project}, {2, 1}, false},
      {"the offer declined, kept", {}, {2, 2}, true},
      {"the offer declined, discarded", {}, {2, 1}, false},
      {"media given", {dir.file("clip.mp4")}, {}, true},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    {
      // A run that edits and crashes: its window never closes in order.
      TestDocuments crashed;
      crashed.CmLoadFile(project.c_str());
      crashed.GetData().GetProject()->PrepareUndo("Add Blank Clip");
      auto* blank = new QMClipBlank;
      blank->SetName("Recovered");
      blank->SetDuration(5000);
      blank->SetOut(5000);
      crashed.GetData().GetProject()->AddClip(blank);
      crashed.AutoSave();
      ASSERT_TRUE(crashed.FlushAutoSave());
    }
    {
      TestDocuments next;
      next.answers = road.answers;
      if (road.arguments.empty()) {
        next.CheckForAutoSavedProject();
      } else {
        std::vector<const char*> argv = {"qumara"};
        for (const std::string& a : road.arguments)
          argv.push_back(a.c_str());
        next.EvRunArguments(argv.data(), int(argv.size()));
      }
      EXPECT_EQ(next.Logged("ask Open Project: " + discard) || next.Logged("ask Autosaved Project Found: " + discard),
                road.answers.size() == 2);
      // Work in this run, autosaved, then an ordinary close.
      next.GetData().GetProject()->PrepareUndo("Edit");
      next.AutoSave();
      next.DestroyDialog();
    }
    TestDocuments after;
    after.CheckForAutoSavedProject();
    EXPECT_EQ(after.Logged("ask Autosaved Project Found: Do you want to load the autosaved project?"), road.kept);
    int named = 0;
    for (const QMClip& clip : after.GetData().GetProject()->GetCurrentData()->clips)
      named += std::string(clip.GetName()) == "Recovered";
    EXPECT_EQ(named, road.kept ? 1 : 0) << "the crashed run's clip";
    after.DestroyDialog();
    TestDocuments clean;
    clean.CheckForAutoSavedProject();
    EXPECT_FALSE(clean.Logged("ask Autosaved Project Found")) << "an opened copy goes";
    clean.DestroyDialog();
  }
}

// The notice names the hidden work file that went, and a file of the user's at the target
// as left untouched.
TEST_F(MainDialogDocuments, TheStartSaysOnceThatAnExportWasCutShortAndRemovesItsWorkFile) {
  LVideoExportRemoveCutShort();
  // A writer killed while it writes; the path of its work file.
  auto killedWriter = [](const std::string& target) -> std::string {
    int ready[2];
    if (pipe(ready) != 0) return "";
    pid_t child = fork();
    if (child < 0) return "";
    if (child == 0) {
      LVideoExportTarget work;
      if (!work.PrepareFile(target.c_str()) ||
          write(ready[1], work.GetWorkPath(), strlen(work.GetWorkPath())) <= 0)
        _exit(1);
      pause();
    }
    char path[4096] = {};
    pollfd wait = {ready[0], POLLIN, 0};
    ssize_t n = poll(&wait, 1, 120000) == 1 ? read(ready[0], path, sizeof path - 1) : 0;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    return n > 0 ? std::string(path, size_t(n)) : "";
  };
  struct Case {
    const char* name;
    bool userFile;
  };
  for (const Case& c : {Case{"Holiday.mp4", false}, Case{"kill.mp4", true}}) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.file(c.name);
    if (c.userFile) std::ofstream(target) << "the user's own film\n";
    const std::string work = killedWriter(target);
    ASSERT_FALSE(work.empty()) << "the writer never started";
    ASSERT_EQ(std::filesystem::path(work).filename().string().rfind(
                  "." + std::string(c.name) + ".exporting-", 0),
              0u);
    ASSERT_TRUE(std::filesystem::exists(work));
    TestDocuments w;
    w.CheckForAutoSavedProject();
    const std::string said =
        "notice Export Cut Short: An export was cut short. Its unfinished work file was "
        "removed:\n\n" +
        work;
    const std::string whole =
        c.userFile ? said + "\n\nThe file it was to replace was left as it was:\n\n" + target
                   : said;
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), whole), 1) << ::testing::PrintToString(w.log);
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_EQ(std::filesystem::exists(target), c.userFile);
    if (c.userFile) EXPECT_EQ(Read(target), "the user's own film\n");
    TestDocuments again;
    again.CheckForAutoSavedProject();
    EXPECT_FALSE(again.Logged("notice Export Cut Short"));
  }
}

TEST_F(MainDialogDocuments, ABackupCopiesEachFileOnceBesideAProjectOfRelativePaths) {
  TestDocuments w;
  QMProject& project = *w.GetData().GetProject();
  qmtest::FakeMediaImporter importer;
  qmtest::RecordingProcess process;
  // Two files of one name in two folders, and one that is gone.
  mkdir(dir.file("a").c_str(), 0755);
  mkdir(dir.file("b").c_str(), 0755);
  const std::vector<std::string> media = {dir.file("a/clip.mov"), dir.file("b/clip.mov"), dir.file("b/gone.mov")};
  for (size_t i = 0; i < media.size(); ++i) {
    std::ofstream(media[i]) << "video 60000 sound\n" << i << "\n";
    QMProcessAddMediaFile add(project, importer, media[i].c_str(), 0, 0, 0);
    ASSERT_EQ(Process(process, add), kLProcessCompleted);
  }
  unlink(media[2].c_str());
  char before[65], after[65];
  project.GetState(before);

  const std::string folder = dir.file("backup");
  mkdir(folder.c_str(), 0755);
  std::ofstream(folder + "/trip.qmj") << "taken\n";
  w.backupFolder = folder;
  // A file outside the folder is refused and the panel comes again; the name is taken, so
  // Rename, an empty name refused, then another.
  w.backupFiles = {dir.file("elsewhere.qmj"), folder + "/trip.qmj"};
  w.backupNames = {"", "trip two"};
  w.answer = 2;
  w.CmBackupProject();
  EXPECT_TRUE(w.Logged("notice Wrong project file location: The project file must be in the backup folder."));
  EXPECT_TRUE(w.Logged("ask Backup project: A project file already exists"));
  EXPECT_TRUE(w.Logged("notice Project Name Empty: Project name must not be empty."));
  EXPECT_FALSE(w.Logged("error"));
  EXPECT_EQ(Read(folder + "/trip.qmj"), "taken\n");

  // Independent checks: the copies' bytes, the project's records and where its paths lead.
  const std::vector<std::string> listing = qmtest::PythonLines(
      "import hashlib, os, sys, urllib.parse\n"
      "folder, a, b = sys.stdin.read().split('\\n')[:3]\n"
      "h = lambda p: hashlib.sha256(open(p, 'rb').read()).hexdigest()\n"
      "print(sorted(f for _, _, fs in os.walk(folder) for f in fs))\n"
      "print(h(os.path.join(folder, 'clip.mov')) == h(a), h(os.path.join(folder, 'clip - 1.mov')) == h(b))\n"
      "paths = set()\n"
      "for line in open(os.path.join(folder, 'trip two.qmj')):\n"
      "    for field in line.strip().split('&'):\n"
      "        if field.startswith('path='): paths.add(urllib.parse.unquote(field[5:]))\n"
      "print(sorted(paths))\n"
      "print(all(os.path.realpath(os.path.join(folder, p)).startswith(os.path.realpath(folder) + '/') for p in paths))\n",
      {folder + "\n" + media[0] + "\n" + media[1]});
  EXPECT_EQ(listing, (std::vector<std::string>{"['clip - 1.mov', 'clip.mov', 'trip two.qmj', 'trip.qmj']",
                                               "True True", "['clip - 1.mov', 'clip.mov', 'gone.mov']", "True"}));
  const std::vector<std::string> verified = qmtest::VerifyProjectFile(folder + "/trip two.qmj");
  ASSERT_FALSE(verified.empty());
  EXPECT_EQ(verified[0], "checksum ok");
  // The open project still names the files where they were; the backup opens on its own
  // copies.
  project.GetState(after);
  EXPECT_STREQ(before, after);
  TestDocuments reopened;
  reopened.withImport = true;
  ASSERT_TRUE(reopened.OpenProject((folder + "/trip two.qmj").c_str(), "trip two"));
  int inBackup = 0;
  for (const QMClip& clip : reopened.GetData().GetProject()->GetCurrentData()->clips) {
    if (clip.IsClipFile())
      inBackup += std::string(static_cast<const QMClipFile&>(clip).GetFilePath()).rfind(folder + "/", 0) == 0;
  }
  EXPECT_GE(inBackup, 4);  // two files, each a video and its sound

  // Overwrite replaces the file of that name; Cancel at the folder writes nothing.
  w.backupFiles = {folder + "/trip.qmj"};
  w.answer = 1;
  w.CmBackupProject();
  EXPECT_NE(Read(folder + "/trip.qmj"), "taken\n");
  w.backupFolder.clear();
  w.log.clear();
  w.CmBackupProject();
  EXPECT_TRUE(w.log.empty());
}

TEST_F(MainDialogDocuments, MissingFilesAreResolvedBeforeTheLoadAndCancelKeepsTheOpenProject) {
  QMProject source(true);
  qmtest::FakeMediaImporter importer;
  qmtest::RecordingProcess process;
  mkdir(dir.file("gone").c_str(), 0755);
  std::vector<uint32_t> clips;
  for (const char* name : {"one.mov", "two.mov", "three.mov"}) {
    const std::string media = dir.file("gone/") + name;
    std::ofstream(media) << "video 60000 sound\n";
    QMProcessAddMediaFile add(source, importer, media.c_str(), 0, 0, 0);
    ASSERT_EQ(Process(process, add), kLProcessCompleted);
    clips.push_back(add.lastAdded);
    unlink(media.c_str());
  }
  LStringLongTemplate<char> text;
  source.SaveToString(text, false, false);
  const std::string project = dir.file("trip.qmj");
  std::ofstream(project) << text.GetString();
  const std::string replacement = dir.file("new three.mov");
  std::ofstream(replacement) << "video 60000 sound\n";

  // Cancel: the open project stays as it was.
  const std::string good = SavedProject("good.qmj");
  TestDocuments w;
  w.withImport = true;
  ASSERT_TRUE(w.CmLoadFile(good.c_str()));
  char before[65], after[65];
  w.GetData().GetProject()->GetState(before);
  w.resolveFinishes = false;
  EXPECT_FALSE(w.OpenProject(project.c_str(), "trip"));
  EXPECT_EQ(w.Count("resolve "), 6) << "each video and its sound";
  w.GetData().GetProject()->GetState(after);
  EXPECT_STREQ(before, after);
  EXPECT_STREQ(w.GetData().GetProject()->GetProjectName(), "good");

  // Finish: two files go with their clips, the third clip takes the file chosen.
  w.resolveFinishes = true;
  w.resolutions[dir.file("gone/three.mov")] = replacement;
  ASSERT_TRUE(w.OpenProject(project.c_str(), "trip"));
  QMProject& opened = *w.GetData().GetProject();
  EXPECT_EQ(opened.GetProjectClip(clips[0]), nullptr);
  EXPECT_EQ(opened.GetProjectClip(clips[1]), nullptr);
  const QMClip* kept = opened.GetProjectClip(clips[2]);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::string(static_cast<const QMClipFile*>(kept)->GetFilePath()), replacement);
  EXPECT_TRUE(QMAddFilesLog::IsFilePathLogged(dir.file("gone/one.mov").c_str()));
  w.savePath = dir.file("resolved.qmj");
  ASSERT_TRUE(w.CmSaveProject(true));
  std::vector<std::string> paths;
  for (const std::string& line : qmtest::VerifyProjectFile(w.savePath))
    if (line.rfind("clip|", 0) == 0 && line.find("|path=") != std::string::npos)
      paths.push_back(line.substr(line.find("|path=") + 6, line.find('|', line.find("|path=") + 6) - line.find("|path=") - 6));
  EXPECT_EQ(paths, (std::vector<std::string>{replacement, replacement}));  // the video and its sound
}

TEST_F(MainDialogDocuments, ClipsOfFilesThatWentAreMarkedMissing) {
  TestDocuments w;
  QMProject& project = *w.GetData().GetProject();
  qmtest::FakeMediaImporter importer;
  qmtest::RecordingProcess process;
  const std::string kept = dir.file("kept.mov"), gone = dir.file("gone.mov");
  std::vector<uint32_t> clips;
  // Two clips of each file: the check asks of each path once, and marks every clip of it.
  for (const std::string& path : {kept, gone, kept, gone}) {
    std::ofstream(path) << "video 60000 sound\n";
    QMProcessAddMediaFile add(project, importer, path.c_str(), 0, 0, 0);
    ASSERT_EQ(Process(process, add), kLProcessCompleted);
    clips.push_back(add.lastAdded);
  }
  EXPECT_FALSE(w.CheckProjectFilesExist());
  unlink(gone.c_str());
  EXPECT_TRUE(w.CheckProjectFilesExist());
  for (size_t i = 0; i < clips.size(); ++i) {
    SCOPED_TRACE(i);
    const QMClip* clip = project.GetProjectClip(clips[i]);
    ASSERT_NE(clip, nullptr);
    const int state = i % 2 ? 2 : 0;
    EXPECT_EQ(clip->GetProcessingState(), state);
    EXPECT_EQ(project.GetProjectClip(clip->GetLinkedClip())->GetProcessingState(), state);
  }
  EXPECT_FALSE(w.CheckProjectFilesExist());  // told once
}

// Projects of the earliest formats open converted: a version 0 file after its warning, and a
// version 5 file whose media moved beside it or went, each gone file in the add-files log.
TEST_F(MainDialogDocuments, ProjectsOfTheEarliestFormatsOpenConverted) {
  mkdir(dir.file("old").c_str(), 0755);
  std::ofstream(dir.file("clip.mov")) << "video 60000\n";
  const std::string gone = dir.file("old/gone.wav");
  const std::string body = "hindex=40\nfolders=0\nfiles=2&relativepath=0\nh=10&type=0&path=" +
                           dir.file("old/clip.mov") + "\nh=11&type=1&path=" + gone +
                           "\nclips=0\nsequenceclips=2\nh=30&hfile=10&out=4000\nh=31&hfile=11&out=1000\n"
                           "transitions=0\neffects=0\nsubtitleclips=0\noverlayclips=0\nsequence=30,31\n"
                           "tracks=0\nsoundclips=0\nbookmarks=0\n";
  std::ofstream(dir.file("v5.qmj")) << "version=5\n" << body;
  std::ofstream(dir.file("v0.qmj")) << "version=0\n" << body;
  for (const char* file : {"v5.qmj", "v0.qmj"}) {
    QMAddFilesLog::Clear();
    TestDocuments w;
    w.withImport = true;
    ASSERT_TRUE(w.OpenProject(dir.file(file).c_str(), "old")) << file;
    const bool warned = w.Logged("notice Warning: This project file was created with a very old version of Qumara");
    EXPECT_EQ(warned, std::string(file) == "v0.qmj") << file;
    QMProject& project = *w.GetData().GetProject();
    const QMClip* clip = project.GetProjectClip(10);
    ASSERT_NE(clip, nullptr) << file;
    EXPECT_EQ(std::string(static_cast<const QMClipFile*>(clip)->GetFilePath()), dir.file("clip.mov"));
    EXPECT_NE(project.GetSequence()->GetTrackClip(30), nullptr) << file;
    EXPECT_EQ(project.GetSequence()->GetTrackClip(31), nullptr) << file;
    EXPECT_TRUE(QMAddFilesLog::IsFilePathLogged(gone.c_str())) << file;
  }
  QMAddFilesLog::Clear();
}

TEST_F(MainDialogDocuments, TheFirstRunMakesTheUsersFoldersNotWritableByOthers) {
  const mode_t old = umask(022);
  TestDocuments w;
  EXPECT_TRUE(w.OnInstallWithExe(""));
  umask(old);
  LFilePathBuffer movies;
  ASSERT_TRUE(LGetUserSpecialFolder(kLFolderMovies, movies));
  const std::vector<std::string> modes = qmtest::PythonLines(
      "import os, sys\nroot = os.path.join(sys.stdin.read(), 'Qumara Video Editor Free')\n"
      "for n in ['', 'Video', 'Audio', 'Pictures', 'Projects', 'Subtitles']:\n"
      "    print(oct(os.stat(os.path.join(root, n)).st_mode & 0o777))\n",
      {movies});
  EXPECT_EQ(modes, std::vector<std::string>(6, "0o755"));
}


// The real window, run: what a user sees after opening a project and after undo and redo.
class RunningDocuments : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  void InitDialog() override {
    MainDialog::InitDialog();
    qmtest::Later([this] {
      platform::ui::test::RunMainLoopUntil([this] { return IsLaunched(); }, 10000);
      if (inLoop)
        inLoop(*this);
      static_cast<LWindow&>(*this).Close(kLCommandOk);
    });
  }
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<FakeEngine>(log, true); }
  int Ask(const char*, const char*, const char*, const char*, const char*) override { return 2; }
  using MainDialog::GetSequencePreviewPane;
  std::function<void(RunningDocuments&)> inLoop;
  std::vector<std::string> log;
};

class DocumentsRunning : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
  qmtest::TempDir dir;
};

// A saved project whose one video clip, of a medium `mediaLength` ms long, lies on the
// timeline at 0; `length` is the sequence's.
std::string WritePlacedProject(qmtest::TempDir& dir, int mediaLength, int& length) {
  QMProject source(true);
  qmtest::FakeMediaImporter importer;
  const std::string media = dir.file("clip.mov");
  std::ofstream(media) << "video " << mediaLength << " sound\n";
  QMProcessAddMediaFile add(source, importer, media.c_str(), 0, 0, source.GetDefaultBin(kQMClipVideo));
  qmtest::RecordingProcess process;
  EXPECT_EQ(Process(process, add), kLProcessCompleted);
  QMSequence& stored = *source.GetSequence();
  uint32_t videoTrack = 0;
  for (const QMTrack& track : stored.tracks) {
    if (track.type == kQMTrackVideo)
      videoTrack = track.handle;
  }
  const QMClip* clip = source.GetProjectClip(add.lastAdded);
  if (clip == nullptr) {
    ADD_FAILURE() << "the media was not added";
    return {};
  }
  const QMClip& video = clip->GetType() == kQMClipVideo ? *clip : *source.GetProjectClip(clip->GetLinkedClip());
  EXPECT_NE(stored.AddClipToTrack(video, videoTrack, 0), 0u);
  length = stored.UpdateDuration(false);
  EXPECT_GT(length, 1);
  source.GetCurrentData()->currentBin = video.GetFolder();
  LStringLongTemplate<char> text;
  source.SaveToString(text, false, false);
  const std::string path = dir.file("placed.qmj");
  std::ofstream(path) << text.GetString();
  return path;
}

TEST_F(DocumentsRunning, AnOpenedProjectAndEveryUndoAndRedoShowInTheBinsTimelineAndPreview) {
  int length = 0;
  const std::string path = WritePlacedProject(dir, 60000, length);
  ASSERT_FALSE(path.empty());

  struct Seen {
    int binItems = -1, regionStart = -1, regionEnd = -1, trackClips = -1;
    uint32_t previewed = 0, sequence = 0;
    int cursor = -1, previewPosition = -1;
  };
  auto look = [](RunningDocuments& window) {
    Seen seen;
    QMProject& project = *window.GetData().GetProject();
    if (auto* bins = dynamic_cast<QMProjectWindow*>(&*window.GetBins()))
      seen.binItems = bins->GetListItemCount();
    window.GetEditViews().GetTimelineRegion(seen.regionStart, seen.regionEnd);
    seen.trackClips = int(project.GetSequence()->GetTotalTrackClips());
    seen.sequence = project.GetSequence()->handle;
    seen.cursor = project.GetSequence()->GetTimelinePosition();
    if (QMClipPreview* pane = window.GetSequencePreviewPane()) {
      seen.previewed = pane->GetActiveClip();
      seen.previewPosition = pane->GetRuler().GetPosition();
    }
    return seen;
  };
  std::vector<Seen> seen;
  bool opened = false;
  RunningDocuments w;
  w.inLoop = [&](RunningDocuments& window) {
    seen.push_back(look(window));  // the empty project of the start
    opened = window.OpenProject(path.c_str(), "placed");
    seen.push_back(look(window));
    QMProject& project = *window.GetData().GetProject();
    // The cursor stands in the middle when the edit comes.
    project.GetSequence()->SetTimelinePosition(length / 2);
    // The clip leaves the timeline as an edit does: one undo step, then the edit on the
    // snapshot the step made.
    project.PrepareUndo("Delete");
    QMSequence& sequence = *project.GetSequence();
    uint32_t placed = 0;
    for (const QMTrack& track : sequence.tracks) {
      if (track.type == kQMTrackVideo && !track.clips.IsEmpty())
        placed = track.clips.GetFirst()->handle;
    }
    sequence.RemoveTrackClip(placed);
    sequence.UpdateDuration(false);
    window.uPendingViewUpdates |= 0x02 | 0x08;
    window.UpdateViews();
    window.UpdateGUI();
    seen.push_back(look(window));
    window.Command(1100, 0);  // Undo
    seen.push_back(look(window));
    window.Command(1101, 0);  // Redo
    seen.push_back(look(window));
  };
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
  ASSERT_TRUE(opened);
  ASSERT_EQ(seen.size(), 5u);
  // Opened: the clips in the bins, the sequence whole in the timeline and in its preview.
  EXPECT_GE(seen[1].binItems, 1);
  EXPECT_EQ(seen[1].trackClips, 1);
  EXPECT_EQ(seen[1].regionStart, 0);
  EXPECT_EQ(seen[1].regionEnd, length);
  EXPECT_EQ(seen[1].previewed, seen[1].sequence);
  // Deleted, undone, redone: the preview follows what the timeline holds.
  EXPECT_EQ(seen[2].trackClips, 0);
  EXPECT_EQ(seen[2].previewed, 0u);
  EXPECT_EQ(seen[3].trackClips, 1);
  EXPECT_EQ(seen[3].previewed, seen[3].sequence);
  EXPECT_GE(seen[3].binItems, 1);
  // The sequence back, its preview stands at its cursor, not at its start.
  EXPECT_EQ(seen[3].cursor, length / 2);
  EXPECT_EQ(seen[3].previewPosition, seen[3].cursor);
  EXPECT_EQ(seen[4].trackClips, 0);
  EXPECT_EQ(seen[4].previewed, 0u);
}


// A sequence longer than the empty timeline's span opens cut to that span; the next edit's
// refresh reads the sequence's region again, and the view must stay where it was, not
// jump to the whole sequence.
TEST_F(DocumentsRunning, AnOpenedLongSequenceKeepsItsViewThroughAnEditsRefresh) {
  int length = 0;
  const std::string path = WritePlacedProject(dir, 20 * 60000, length);
  ASSERT_FALSE(path.empty());
  bool opened = false;
  int openStart = -1, openEnd = -1, afterStart = -1, afterEnd = -1;
  RunningDocuments w;
  w.inLoop = [&](RunningDocuments& window) {
    opened = window.OpenProject(path.c_str(), "placed");
    window.GetEditViews().GetTimelineRegion(openStart, openEnd);
    // What a drop on the timeline asks for once the clips moved.
    window.UpdateTimeline();
    window.UpdateGUIAfterSequenceEdit();
    if (auto* views = dynamic_cast<QMSuperSequenceWindow*>(&window.GetEditViews()))
      views->UiUpdateSequence();
    window.GetEditViews().GetTimelineRegion(afterStart, afterEnd);
  };
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
  ASSERT_TRUE(opened);
  EXPECT_EQ(openStart, 0);
  EXPECT_GT(openEnd, 0);
  EXPECT_LT(openEnd, length);
  EXPECT_EQ(afterStart, openStart);
  EXPECT_EQ(afterEnd, openEnd);
}


// A new project's timeline starts as at a first start, at its beginning and with its free
// space in view, not where the last project was zoomed and its cursor stood.
TEST_F(DocumentsRunning, ANewProjectsTimelineStartsAtItsBeginning) {
  int length = 0;
  const std::string path = WritePlacedProject(dir, 20 * 60000, length);
  ASSERT_FALSE(path.empty());
  bool opened = false;
  int start = -1, end = -1, position = -1;
  RunningDocuments w;
  w.inLoop = [&](RunningDocuments& window) {
    opened = window.OpenProject(path.c_str(), "placed");
    QMSequenceViewsPanel& views = window.GetEditViews();
    views.SetTimelineRegion(60000, 66000);
    views.SetTimelinePosition(63000);
    window.CmNewProject();
    views.GetTimelineRegion(start, end);
    position = views.GetTimelinePosition();
  };
  qmtest::ModalWatchdog watchdog(w, 60000);
  w.Run();
  ASSERT_TRUE(opened);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, int(QMSuperSequenceWindow::kFreeSpaceMs));
  EXPECT_EQ(position, 0);
}

// The desktop ends the editor (SIGTERM) while a project holds unsaved work: the editor ends
// without waiting on the save question, and the autosave keeps the work for the next start.
TEST(DocumentsTerminated, UnsavedWorkGoesToTheAutosaveAndTheEditorEnds) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string movie = dir.file("clip.mp4");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc=size=160x120:rate=25:duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                             "-y", movie})
                .exitCode,
            0);
  const std::string home = dir.file("home"), runtime = dir.file("run");
  mkdir(home.c_str(), 0700);
  mkdir(runtime.c_str(), 0700);
  std::vector<std::string> settings = {"HOME=" + home,
                                       "XDG_CONFIG_HOME=" + home + "/.config",
                                       "XDG_CACHE_HOME=" + home + "/.cache",
                                       "XDG_DATA_HOME=" + home + "/.local/share",
                                       "XDG_RUNTIME_DIR=" + runtime,
                                       "SDL_AUDIODRIVER=dummy",
                                       "QT_QPA_PLATFORM=offscreen",
                                       "ASAN_OPTIONS=detect_leaks=0",
                                       std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "")};
  std::vector<char*> env;
  for (std::string& entry : settings)
    env.push_back(entry.data());
  env.push_back(nullptr);
  std::string program = QM_QUMARA_PROGRAM, option = "-add";
  std::vector<char*> argv = {program.data(), option.data(), const_cast<char*>(movie.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()), 0);

  // The import is an edit: the autosave names the clip once it is in.
  const std::string autosave = home + "/.local/share/Qumara/autosave.qmj";
  auto named = [&] { return Read(autosave).find("clip.mp4") != std::string::npos; };
  for (int i = 0; i < 1200 && !named(); ++i)
    usleep(50 * 1000);
  ASSERT_TRUE(named()) << "the clip was not imported";
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 1200 && ended == 0; ++i) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0)
      usleep(50 * 1000);
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_EQ(ended, pid) << "the editor did not end on SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(named());
  const std::vector<std::string> verified = qmtest::VerifyProjectFile(autosave);
  ASSERT_FALSE(verified.empty());
  EXPECT_EQ(verified[0], "checksum ok");
}

}  // namespace

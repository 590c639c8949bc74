// The Disk page in the preferences sheet: what OK makes and stores (read back by Python
// from the settings file), what it refuses without changing the file, and the clearing of
// unused cache files (checked with find).
#include "ui/settings_page_disk.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QFileDialog>
#include <QPointer>

#include "engine/cache_manager.h"
#include "export/test_alert.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip_blank.h"
#include "project/project.h"
#include "project/project_data.h"
#include "ui/preferences_sheet.h"
#include "ui/test_preferences_sheet.h"
#include "ui/test_stored_settings.h"

namespace {

using D = QMSettingsPageDisk;
using qmtest::ClickControl;
using qmtest::ControlText;

// Written as section/key and listed in the order of D::kMediaInputs. SetUp splits each at its
// slash, and the first test compares the stored values by position.
const std::vector<std::string> kMediaKeys = {
    "ImportFootage/SaveToFolder",  "RecordAudioDialog/SaveToFolder",  "NarrationDialog/SaveToFolder",
    "CDAudioDialog/SaveToFolder", "Conversions/ConvertedFilesFolder", "Settings/SnapshotsFolder"};

// The texts of every alert answered with its default button while the step runs.
class Alerts : public qmtest::AlertAnswerer {
public:
  explicit Alerts(LWindow& below) : AlertAnswerer(below.GetWindowRef()) {}
};

// The permission bits in octal as stat prints them, such as "755", cut before the newline.
std::string Mode(const std::string& path) {
  auto result = qmtest::RunTool({"stat", "-c", "%a", path});
  return result.out.substr(0, result.out.find('\n'));
}

// Lists regular files only, so a newly made folder does not disturb a comparison. The -H option
// makes find follow a link given as the starting folder, which the network case below needs. The
// result is sorted because find promises no order.
std::vector<std::string> Find(const std::string& folder) {
  auto result = qmtest::RunTool({"find", "-H", folder, "-type", "f"});
  std::vector<std::string> files;
  size_t start = 0;
  for (size_t end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1)
    files.push_back(result.out.substr(start, end - start));
  std::sort(files.begin(), files.end());
  return files;
}

// Answers the next file panels in turn: a path to choose, "" to cancel; notes their titles.
// Each answer waits for a panel other than the one it answered before, which can still be
// the active modal widget for a moment after its answer.
void AnswerPanels(std::vector<std::string> answers, std::vector<std::string>& titles,
                  QPointer<QFileDialog> answered = nullptr) {
  // The timer lets the caller go on and click the browse button, and the answer is given from the
  // event loop. The answers are copied but titles is held by reference, so that vector must live
  // until the last panel is answered. The list must hold at least one answer.
  QTimer::singleShot(0, [answers, &titles, answered] {
    QFileDialog* panel = nullptr;
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [&] {
          panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          return panel != nullptr && panel != answered && panel->isVisible();
        },
        60000));
    titles.push_back(panel->windowTitle().toStdString());
    // This pointer turns null if the panel is deleted. The next wait then compares with null and
    // accepts any visible panel, even one created at the same address.
    QPointer<QFileDialog> done(panel);
    if (answers.front().empty()) {
      QMetaObject::invokeMethod(panel, "reject");
    } else {
      panel->selectFile(QString::fromStdString(answers.front()));
      // QFileDialog keeps accept protected, so it is invoked by name through the meta object.
      QMetaObject::invokeMethod(panel, "accept");
    }
    if (answers.size() > 1)
      AnswerPanels(std::vector<std::string>(answers.begin() + 1, answers.end()), titles, done);
  });
}

// Starts each test from known settings: media_ for all six media folders, cacheHome_ as the
// current cache folder and 5000 as the size limit. The tests then drive a whole preferences sheet,
// so Validate and Store run through its OK and not by direct calls.
class DiskPage : public qmtest::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Makes SDL choose its dummy audio driver, so opening the sheet does not depend on a sound
    // device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LUserSettingSetString("Settings", "RemovableFilesDestination", media_.path().c_str());
    for (const std::string& key : kMediaKeys) {
      // "Settings/SnapshotsFolder" becomes the section "Settings" and the key "SnapshotsFolder".
      const size_t slash = key.find('/');
      LUserSettingSetString(key.substr(0, slash).c_str(), key.substr(slash + 1).c_str(), media_.path().c_str());
    }
    LUserSettingSetString("Settings", "DefaultCacheFolder", cacheHome_.path().c_str());
    // Chosen unlike the page's default of 3000, so a kept value can be told from a default written
    // over it.
    LUserSettingSet<int>("Settings", "LimitCacheSize", 5000);
  }
  // Runs the sheet on the Disk page; true when OK closed it.
  bool Run(const std::function<void(D&)>& change, std::string* bubble = nullptr, QMCacheManager* cache = nullptr,
           const QMProject* project = nullptr) {
    QMPreferencesSheet sheet(cache, project);
    return qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
      // The Disk page has to be at index 6 of the sheet; a change in the order of the tabs needs a
      // change here.
      s.SwitchToTab(6);
      change(s.Disk());
      if (!qmtest::OkRefused(s))
        return;
      // The bubble is read while the refused sheet is still open, before Cancel closes it.
      if (bubble != nullptr)
        *bubble = qmtest::BubbleShown(s);
      ClickControl(s, kLCommandCancel);
    });
  }
  // The first opening stores the defaults other pages read; later ones compare with that.
  void OpenAndCancel() {
    QMPreferencesSheet sheet;
    qmtest::RunPreferences(sheet, parent_, [](QMPreferencesSheet& s) { ClickControl(s, kLCommandCancel); });
  }
  // A regular file where a folder is expected, used both as the path itself and as the parent of a
  // folder that cannot be made.
  std::string Plain() {
    const std::string path = media_.file("plain");
    qmtest::WriteFile(path, "x");
    return path;
  }
  qmtest::TempDir media_, cacheHome_, chosen_;
};

// One OK covers a missing folder two levels deep, a trailing slash, an invalid size behind an
// unchecked box and two toggled boxes.
TEST_F(DiskPage, ATypedMissingMediaFolderIsMadeOnOkAndEveryKeyIsStored) {
  const std::string made = media_.path() + "/new/Captured";
  std::vector<std::string> shown;
  ASSERT_TRUE(Run([&](D& page) {
    // Collected before any change, to show that the stored folders reach all six inputs.
    for (int id : D::kMediaInputs)
      shown.push_back(ControlText(page, id));
    EXPECT_FALSE(page.IsControlEnabled(D::kClearCache)) << "no cache to clear";
    EXPECT_FALSE(page.IsControlEnabled(D::kLimitCacheSizeText));
    page.SetText(D::kMediaInputs[0], made.c_str());
    page.SetText(D::kMediaInputs[5], (media_.path() + "/snaps/").c_str());
    // Unchecked, the size is not looked at and keeps its stored value.
    page.SetText(D::kLimitCacheSizeText, "none");
    // A click toggles the box. Clearing on exit starts unchecked and is stored as "1", while the
    // low space warning starts checked and is stored as "0".
    ClickControl(page, D::kRemoveOnExit);
    ClickControl(page, D::kWarnLowSpace);
  }));
  EXPECT_EQ(shown, std::vector<std::string>(6, media_.path()));
  EXPECT_EQ(Mode(made), "755");
  EXPECT_EQ(Mode(media_.path() + "/snaps"), "755");
  std::vector<std::string> keys = kMediaKeys;
  for (const char* key : {"Settings/LimitCache", "Settings/LimitCacheSize", "Settings/RemoveCacheOnExit",
                          "Settings/WarnOnLowDiskSpace", "Settings/LowDiskSpaceWarningThreshold",
                          "Settings/DefaultCacheFolder"})
    keys.push_back(key);
  // In the order of the keys: the six folders, the limit off, its size still 5000, clearing on
  // exit on, the warning off, its threshold at the default of 1000, and the cache folder
  // unchanged.
  std::vector<std::string> expected = {made, media_.path(), media_.path(), media_.path(), media_.path(),
                                       media_.path() + "/snaps", "0", "5000", "1", "0", "1000", cacheHome_.path()};
  EXPECT_EQ(qmtest::StoredSettings(keys), expected);
}

// Each case changes one thing, has to bring up its own bubble and must leave the settings file
// byte for byte the same. As nothing is stored, a case cannot influence the one after it.
TEST_F(DiskPage, RefusalsShowTheirBubbleAndLeaveTheSettingsFileAsItWas) {
  const std::string plain = Plain();
  const struct {
    const char* name;
    std::function<void(D&)> change;
    const char* bubble;
  } cases[] = {
      {"media folder below a file", [&](D& p) { p.SetText(D::kMediaInputs[3], (plain + "/in").c_str()); },
       "Folder Invalid: Can not write to specified folder. Please select different folder."},
      {"checked size that is no number",
       [&](D& p) {
         ClickControl(p, D::kLimitCache);
         // The box has to be checked first, or the size would not be examined. The least size
         // accepted is 1.
         p.SetText(D::kLimitCacheSizeText, "0");
       },
       "Invalid cache size: Cache size is invalid."},
      {"cache folder that is a file", [&](D& p) { p.SetText(D::kCacheFolder, plain.c_str()); },
       "Folder Invalid: Can not write to specified folder. Please select different folder."},
      {"full drive",
       [&](D& p) {
         // One less than the 1024 that is still accepted. The folder typed next has to differ from
         // the stored one, since an unchanged folder returns before the free space is looked at.
         p.freeSpace = [](const char*) -> uint64_t { return 1023; };
         p.SetText(D::kCacheFolder, chosen_.path().c_str());
       },
       "No free space: There is no free space on the selected drive. Please select another location and try again."},
  };
  OpenAndCancel();
  const std::string before = qmtest::SettingsFileText();
  for (const auto& c : cases) {
    std::string bubble;
    EXPECT_FALSE(Run(c.change, &bubble)) << c.name;
    EXPECT_EQ(bubble, c.bubble) << c.name;
    EXPECT_EQ(qmtest::SettingsFileText(), before) << c.name;
  }
}

TEST_F(DiskPage, TheCacheFolderChangesAsTheFolderAsksAndNothingIsDeleted) {
  // A full drive does not count on a network mount.
  LFilePathBuffer real;
  // The table gets the resolved path, so the entry still fits if the temporary folder is itself
  // reached through a link.
  ASSERT_NE(realpath(chosen_.path().c_str(), real), nullptr);
  const std::string table = media_.file("mounts");
  // Makes chosen_ the mount point of a network file system, so whatever lies below it counts as
  // being on the network.
  qmtest::WriteFile(table, "/dev/vda / ext4 rw 0 0\nhost:/x " + std::string(real) + " fuse.sshfs rw 0 0\n");
  const std::string restart = "You need to restart Qumara to use the new cache folder.";
  // Entries that end in a slash are made as folders, the others as files. The questions are those
  // asked before the restart notice, and an empty mode skips the check of the permissions.
  struct Case {
    const char* name;
    std::vector<std::string> entries;  // made in the chosen folder first
    bool fullButNetwork;
    std::string stored;  // below the chosen folder
    int questions;
    std::string mode;
  } cases[] = {
      {"only dot entries", {".hidden", ".config/"}, false, "", 0, ""},
      {"a visible file", {"holiday.mov"}, false, "/QumaraCache", 1, "700"},
      {"a visible file and an existing cache", {"holiday.mov", "QumaraCache/"}, true, "/QumaraCache", 1, "755"},
  };
  for (const Case& c : cases) {
    qmtest::TempDir chosen;
    for (const std::string& entry : c.entries) {
      if (entry.back() == '/')
        ASSERT_EQ(mkdir((chosen.path() + "/" + entry).c_str(), 0755), 0);
      else
        qmtest::WriteFile(chosen.file(entry), "mine");
    }
    // Taken before the run, to compare with the files present afterwards.
    const std::vector<std::string> mine = Find(chosen.path());
    // Set again for each case, because the case before has stored its own folder.
    LUserSettingSetString("Settings", "DefaultCacheFolder", cacheHome_.path().c_str());
    std::vector<std::string> asked;
    {
      Alerts alerts(parent_);
      EXPECT_TRUE(Run([&](D& page) {
        // With 1023 free the folder would be refused on a local drive, so the case can pass only
        // if the mount table is consulted first.
        if (c.fullButNetwork) {
          page.freeSpace = [](const char*) -> uint64_t { return 1023; };
          page.mountTable = table;
          // The case's folder lies below the network mount of the table.
          ASSERT_EQ(rename(chosen.path().c_str(), (chosen_.path() + "/c").c_str()), 0);
          // The link keeps the old path usable: it is typed into the page and searched afterwards,
          // while the folder itself now lies below the mount.
          ASSERT_EQ(symlink((chosen_.path() + "/c").c_str(), chosen.path().c_str()), 0);
        }
        page.SetText(D::kCacheFolder, chosen.path().c_str());
      })) << c.name;
      asked = alerts.seen;
    }
    // One more than the questions, because a changed folder ends with the restart notice from
    // Store.
    ASSERT_EQ(int(asked.size()), c.questions + 1) << c.name;
    if (c.questions > 0) {
      EXPECT_NE(asked[0].find("The folder is not empty."), std::string::npos) << asked[0];
      EXPECT_NE(asked[0].find("[Change Cache]"), std::string::npos) << asked[0];
    }
    EXPECT_NE(asked.back().find(restart), std::string::npos) << asked.back();
    EXPECT_EQ(qmtest::StoredSettings({"Settings/DefaultCacheFolder", "DefaultCacheFolder"}).front(),
              chosen.path() + c.stored)
        << c.name;
    if (!c.mode.empty()) {
      EXPECT_EQ(Mode(chosen.path() + c.stored), c.mode) << "made private, an existing one left: " << c.name;
    }
    EXPECT_EQ(Find(chosen.path()), mine) << "nothing of the user's went: " << c.name;
    if (c.fullButNetwork)
      unlink(chosen.path().c_str());
  }

  // The current folder again: nothing stored, nothing said.
  LUserSettingSetString("Settings", "DefaultCacheFolder", chosen_.path().c_str());
  OpenAndCancel();
  const std::string before = qmtest::SettingsFileText();
  Alerts alerts(parent_);
  EXPECT_TRUE(Run([&](D& page) {
    EXPECT_EQ(ControlText(page, D::kCacheFolder), chosen_.path());
    // The slash is removed before the comparison with the stored folder. Without that, this folder
    // would count as a new one and be asked about, since it holds something by now.
    page.SetText(D::kCacheFolder, (chosen_.path() + "/").c_str());
  }));
  EXPECT_TRUE(alerts.seen.empty());
  EXPECT_EQ(qmtest::SettingsFileText(), before);
}

TEST_F(DiskPage, CancellingTheQuestionPutsTheOldFolderBackAndStores_Nothing) {
  // A visible file in the folder is what makes the page ask.
  qmtest::WriteFile(chosen_.file("mine.txt"), "mine");
  OpenAndCancel();
  const std::string before = qmtest::SettingsFileText();
  std::string after;
  QMPreferencesSheet sheet;
  qmtest::AlertView seen;
  EXPECT_FALSE(qmtest::RunPreferences(sheet, parent_, [&](QMPreferencesSheet& s) {
    s.SwitchToTab(6);
    s.Disk().SetText(D::kCacheFolder, chosen_.path().c_str());
    // Scheduled before OK is clicked, because the question is shown while OkRefused is still
    // running and has to be answered from inside it.
    qmtest::Later([&] { qmtest::AnswerAlert(2, seen, s.GetWindowRef()); });
    EXPECT_TRUE(qmtest::OkRefused(s));
    // Read while the sheet is still open, as Cancel closes it next.
    after = ControlText(s.Disk(), D::kCacheFolder);
    ClickControl(s, kLCommandCancel);
  }));
  // Ties the 2 given to AnswerAlert to the button that is named Cancel.
  EXPECT_EQ(seen.titles[2], "Cancel");
  EXPECT_EQ(after, cacheHome_.path());
  EXPECT_EQ(qmtest::SettingsFileText(), before);
  // The question comes before the folder is made, so cancelling leaves nothing behind in the
  // chosen folder.
  EXPECT_FALSE(LFile::TestFileExists(chosen_.file("QumaraCache").c_str()));
}

TEST_F(DiskPage, ThePanelsOfferAgainAFolderThatCannotBeTaken) {
  LFilePathBuffer real;
  ASSERT_NE(realpath(chosen_.path().c_str(), real), nullptr);
  const std::string table = media_.file("mounts");
  // Only the nfs folder is a network mount in this table. Its neighbour "local" falls under the
  // root entry and counts as a local drive.
  qmtest::WriteFile(table, "/dev/vda / ext4 rw 0 0\nserver:/x " + std::string(real) + "/nfs nfs rw 0 0\n");
  const std::string network = chosen_.file("nfs"), local = chosen_.file("local");
  ASSERT_EQ(mkdir(network.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(local.c_str(), 0755), 0);
  // An existing folder where no file can be made, not even by root. Not /proc: a panel
  // listing it as root reads /proc/kmsg, which blocks; not a missing one: the panel asks.
  const std::string below = "/sys/kernel";
  std::vector<std::string> titles, texts;
  Run([&](D& page) {
    // The same figure is reported for both folders, so the mount table alone decides which one is
    // taken.
    page.freeSpace = [](const char*) -> uint64_t { return 1023; };
    page.mountTable = table;
    // A full local drive is offered again, then the panel is cancelled; a network one is taken.
    AnswerPanels({local, ""}, titles);
    // The answers are queued before the click, because the click does not return until the browse
    // loop has ended.
    ClickControl(page, D::kCacheBrowse);
    // Still the old folder, as a cancelled panel does not touch the input.
    texts.push_back(ControlText(page, D::kCacheFolder));
    AnswerPanels({network}, titles);
    ClickControl(page, D::kCacheBrowse);
    texts.push_back(ControlText(page, D::kCacheFolder));
    // A media folder that cannot be made is offered again.
    AnswerPanels({below, local}, titles);
    // The browse button of row 2 is one above its input, 17619. The first answer exists and is a
    // folder but fails the writable test, so the panel opens a second time.
    ClickControl(page, D::kMediaInputs[2] + 1);
    texts.push_back(ControlText(page, D::kMediaInputs[2]));
    // An empty media folder is refused by Validate, so OK stores nothing and Run goes on to click
    // Cancel.
    page.SetText(D::kMediaInputs[0], "");  // the sheet stays, and is cancelled
  });
  // Two panels for the full drive and its cancel, one for the network folder and two for the
  // narrations.
  EXPECT_EQ(titles, (std::vector<std::string>{"Select the cache folder:", "Select the cache folder:",
                                              "Select the cache folder:", "Select a folder to store recorded narrations:",
                                              "Select a folder to store recorded narrations:"}));
  EXPECT_EQ(texts, (std::vector<std::string>{cacheHome_.path(), network, local}));
}

TEST_F(DiskPage, ClearUnusedCacheRemovesExactlyTheFilesNoClipUses) {
  QMSetPreviewResolution(320, 180);
  qmtest::TempDir dir;
  const std::string folder = dir.file("QumaraCache");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  QMCacheManager manager(folder.c_str(), dir.file("cache.cmdt").c_str());
  QMProject project;
  project.InitFirstData();
  // Adds a cache entry whose id comes from the given text and writes 4096 bytes of data for it, so
  // the size that clearing frees can be predicted.
  auto entry = [&](const std::string& text) {
    QMCacheID id;
    QMClipState state;
    state.text = text.c_str();
    state.in = 0;
    state.out = 1000;
    QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
    QMCacheFile file;
    EXPECT_TRUE(manager.CreateCacheFile(id, file));
    qmtest::WriteFile(file.dataFilePath.GetString(), std::string(4096, 'v'));
    file.targetLength = 1000;
    manager.AddCacheFile(file);
    return file;
  };
  std::vector<std::string> kept;
  // The durations differ so that the two clips lead to two separate cache entries.
  for (int duration : {4000, 6000}) {
    auto* blank = new QMClipBlank();
    blank->SetDuration(duration);
    blank->SetOut(duration);
    project.GetCurrentData()->clips.AddBottom(blank);
    QMClipState state;
    blank->GetState(state, project, blank->GetIn(false), blank->GetOut(false), true, nullptr);
    // The entry is made from the clip's own state text, which is what makes it count as used. The
    // texts "one", "two" and "three" below belong to no clip.
    QMCacheFile file = entry(state.text.GetString());
    kept.push_back(file.indexFilePath.GetString());
    kept.push_back(file.dataFilePath.GetString());
  }
  for (const char* unused : {"one", "two", "three"})
    entry(unused);
  // Sorted like the result of Find, so that the last comparison depends on the names alone.
  std::sort(kept.begin(), kept.end());
  const std::vector<std::string> before = Find(folder);
  // Five entries with an index file and a data file each.
  ASSERT_EQ(before.size(), 10u);

  std::vector<std::string> said;
  {
    Alerts alerts(parent_);
    Run([&](D& page) {
      ASSERT_TRUE(page.IsControlEnabled(D::kClearCache));
      ClickControl(page, D::kClearCache);
      page.SetText(D::kMediaInputs[0], "");  // so that the sheet stays and cancels
    }, nullptr, &manager, &project);
    said = alerts.seen;
  }
  ASSERT_EQ(said.size(), 1u);
  // The three unused data files hold 3 * 4096 = 12288 bytes, about 0.0117 MB, which prints as
  // 0.01. The printed figure would change to 0.02 from 15729 bytes on.
  EXPECT_NE(said[0].find("Successfully deleted 0.01 MB of cache files."), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("Cache Files Deleted"), std::string::npos) << said[0];
  // Equality covers both directions: the six files of the unused entries are gone and the four
  // files of the two clips remain.
  EXPECT_EQ(Find(folder), kept);
}

}  // namespace

/*
 * Runs the bookmark store against real files in a temporary folder, with the current user's
 * settings domain as its storage. The fixture narrows the entitled folder to Movies, so other
 * paths need a grant, and puts the shared state back afterwards. The tests follow a grant from
 * being added, through settings keys and a simulated restart, to its release by projects; the last
 * one runs without the fixture, with the whole file system entitled.
 */
#include "llib/sys/sandbox_bookmarks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "llib/sys/sandbox_document_bookmarks.h"
#include "llib/sys/settings_domain.h"
#include "testsupport/test_support.h"

namespace {

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

platform::sys::PreferencesDomain& Defaults() { return LSettingsGetDomain(kLSettingsCurrentUser); }

// The marker tells a missing key from one that holds an empty value.
std::string Stored(const std::string& key) {
  std::string value;
  return Defaults().Get(key, &value) ? value : "<none>";
}

// A sandboxed desktop: only the Movies folder is reachable without a grant.
class SandboxBookmarksTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder(dir_.file("Movies")));
    ASSERT_TRUE(MakeFolder(dir_.file("Video")));
    // Shares its first letters with Video, so a plain prefix comparison would wrongly take it for
    // a part of that folder.
    ASSERT_TRUE(MakeFolder(dir_.file("Video2")));
    ASSERT_TRUE(qmtest::WriteFile(dir_.file("Video/clip.mov"), "x"));
    ASSERT_TRUE(qmtest::WriteFile(dir_.file("Video2/clip.mov"), "x"));
    ASSERT_TRUE(qmtest::WriteFile(dir_.file("song.wav"), "x"));
    LSandboxBookmarkManager::SetEntitledFolder(dir_.file("Movies").c_str());
    LSandboxBookmarkManager::Create();
    store_ = LSandboxBookmarkManager::Get();
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override {
    // Destroy comes before the clearing, because the destructor writes the key list again and
    // would leave an entry behind.
    LSandboxBookmarkManager::Destroy();
    // The entitled folder outlives the instance, and the test without a fixture counts on "/".
    LSandboxBookmarkManager::SetEntitledFolder("/");
    for (const std::string& key : Defaults().CopyKeyList()) Defaults().Remove(key);
    Defaults().Synchronize();
  }
  qmtest::TempDir dir_;
  LSandboxBookmarkManager* store_ = nullptr;
};

TEST_F(SandboxBookmarksTest, AFolderGrantHoldsWhatLiesBelowItAtASeparatorOnly) {
  ASSERT_TRUE(LSandboxBookmarkManager::AddFilePath(dir_.file("Video").c_str(), true, false, nullptr));
  EXPECT_EQ(store_->GetFolderCount(), 1u);
  struct Case {
    std::string path;
    bool inside;
  };
  // "Video2" fails at the separator, "Vide" is shorter than the folder, and "video" differs in
  // letter case, which counts here.
  for (const Case& c : {Case{dir_.file("Video"), true}, Case{dir_.file("Video/clip.mov"), true},
                        Case{dir_.file("Video/deeper/x.png"), true}, Case{dir_.file("Video2/clip.mov"), false},
                        Case{dir_.file("Video2"), false}, Case{dir_.file("Vide"), false},
                        Case{dir_.file("video/clip.mov"), false}, Case{dir_.file(""), false}}) {
    SCOPED_TRACE(c.path);
    LSandboxBookmarkItem* parent = store_->InstanceGetParentBookmark(c.path.c_str());
    EXPECT_EQ(parent != nullptr, c.inside);
    if (parent != nullptr) EXPECT_EQ(parent->path, dir_.file("Video"));
  }
}

// The Movies rows add nothing because they are entitled, while Movies2 only shares the prefix and
// needs a grant. The second song.wav row finds the item already there, and new.qmj, which does not
// exist yet, is counted as a file.
TEST_F(SandboxBookmarksTest, GrantsGoToTheirListOnceAndTheEntitledFolderNeedsNone) {
  struct Case {
    std::string path;
    bool flag;
    size_t files, folders;
  };
  // In order: each row's counts are after it and the rows before.
  for (const Case& c : {Case{dir_.file("Movies/a.mov"), false, 0, 0}, Case{dir_.file("Movies"), true, 0, 0},
                        Case{dir_.file("song.wav"), false, 1, 0}, Case{dir_.file("song.wav"), true, 1, 0},
                        Case{dir_.file("new.qmj"), true, 2, 0}, Case{dir_.file("Video"), true, 2, 1},
                        Case{dir_.file("Movies2/a.mov"), false, 3, 1}}) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(LSandboxBookmarkManager::AddFilePath(c.path.c_str(), c.flag, false, nullptr));
    EXPECT_EQ(store_->GetFileCount(), c.files);
    EXPECT_EQ(store_->GetFolderCount(), c.folders);
  }
  LSandboxBookmarkItem* song = store_->InstanceGetBookmark(dir_.file("song.wav").c_str());
  ASSERT_NE(song, nullptr);
  EXPECT_FALSE(song->flag) << "the first grant's flag stays";
  EXPECT_TRUE(song->accessing);
  EXPECT_FALSE(song->stored);
  // Access was answered true for this path, yet no item was made for it.
  EXPECT_EQ(store_->InstanceGetBookmark(dir_.file("Movies/a.mov").c_str()), nullptr);
  EXPECT_FALSE(LSandboxBookmarkManager::AddFilePath("", false, false, nullptr));
  EXPECT_FALSE(LSandboxBookmarkManager::AddFilePath(nullptr, false, false, nullptr));
  EXPECT_TRUE(Defaults().CopyKeyList().empty()) << "nothing kept without a store";
}

TEST_F(SandboxBookmarksTest, KeptGrantsComeBackNextRunAndUnusableKeysAreDropped) {
  const std::string video = dir_.file("Video"), song = dir_.file("song.wav");
  ASSERT_TRUE(LSandboxBookmarkManager::AddFilePath(video.c_str(), true, true, "ImportFootageSaveToFolder"));
  ASSERT_TRUE(LSandboxBookmarkManager::AddFilePath(song.c_str(), false, true, "RecentFileListFile0"));
  // Adds a second key to the Video item, so three keys stand for two locations.
  EXPECT_TRUE(LSandboxBookmarkManager::AddFilePathToSettings(video.c_str(), false, "RecordAudioDialogSaveToFolder"));
  EXPECT_FALSE(LSandboxBookmarkManager::AddFilePathToSettings(dir_.file("Video2").c_str(), false, "Never"))
      << "never granted";
  // Stored in the list of one key a line, this text would be read back as two keys.
  EXPECT_FALSE(LSandboxBookmarkManager::AddFilePathToSettings(video.c_str(), false, "Two\nLines"));
  EXPECT_EQ(store_->GetKeys(), (std::vector<std::string>{"ImportFootageSaveToFolder", "RecentFileListFile0",
                                                         "RecordAudioDialogSaveToFolder"}));
  EXPECT_EQ(Stored("RecentFileListFile0"), song);
  EXPECT_EQ(Stored(LSandboxBookmarkManager::kKeysKey),
            "ImportFootageSaveToFolder\nRecentFileListFile0\nRecordAudioDialogSaveToFolder\n");

  // Next run: one key with empty data, one whose file is gone.
  LSandboxBookmarkManager::Destroy();
  // The settings are edited between Destroy and Create: earlier, the destructor would write its
  // own key list over the edit; later, the load would already be done.
  Defaults().Set("Empty", "");
  // Each added key fails in its own way: Empty holds an empty path, Gone names a file that isn't
  // there, and NotThere has no value at all.
  Defaults().Set(LSandboxBookmarkManager::kKeysKey,
                 Stored(LSandboxBookmarkManager::kKeysKey) + "Empty\nGone\nNotThere\n");
  Defaults().Set("Gone", dir_.file("gone.mov"));
  Defaults().Synchronize();
  LSandboxBookmarkManager::Create();
  // Destroy deleted the instance that the old pointer referred to, so it is fetched again.
  store_ = LSandboxBookmarkManager::Get();
  EXPECT_EQ(store_->GetKeys(), (std::vector<std::string>{"ImportFootageSaveToFolder", "RecentFileListFile0",
                                                         "RecordAudioDialogSaveToFolder"}));
  // Dropping a key removes its value as well as its line in the list.
  EXPECT_EQ(Stored("Empty"), "<none>");
  EXPECT_EQ(Stored("Gone"), "<none>");
  // Three surviving keys make two items, since two of them hold the Video path.
  EXPECT_EQ(store_->GetFileCount(), 1u);
  EXPECT_EQ(store_->GetFolderCount(), 1u);
  LSandboxBookmarkItem* folder = store_->InstanceGetBookmark(video.c_str());
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->stored);
  EXPECT_TRUE(folder->accessing);
  // The first key creates the item on loading and the other joins it, so they stand in list order.
  EXPECT_EQ(folder->keys, (std::vector<std::string>{"ImportFootageSaveToFolder", "RecordAudioDialogSaveToFolder"}));
}

TEST_F(SandboxBookmarksTest, AnItemGoesWhenTheLastProjectReleasesIt) {
  const std::string song = dir_.file("song.wav");
  ASSERT_TRUE(LSandboxBookmarkManager::AddFilePath(song.c_str(), false, false, nullptr));
  LSandboxBookmarkManager::Retain(song.c_str());
  LSandboxBookmarkManager::Retain(song.c_str());
  // No item has this path, so the call changes nothing.
  LSandboxBookmarkManager::Retain(dir_.file("other.wav").c_str());
  // The count goes from 2 to 1 and the item stays; the next Release brings it to 0 and erases it.
  LSandboxBookmarkManager::Release(song.c_str());
  ASSERT_NE(store_->InstanceGetBookmark(song.c_str()), nullptr);
  EXPECT_EQ(store_->InstanceGetBookmark(song.c_str())->retainCount, 1);
  // Stopping access leaves the item in its list with its count unchanged.
  EXPECT_TRUE(LSandboxBookmarkManager::StopAccessingSecurityScopedResource(song.c_str()));
  EXPECT_FALSE(LSandboxBookmarkManager::StopAccessingSecurityScopedResource(song.c_str())) << "no longer accessing";
  LSandboxBookmarkManager::Release(song.c_str());
  EXPECT_EQ(store_->InstanceGetBookmark(song.c_str()), nullptr);
  // A release too many finds no item and does nothing.
  LSandboxBookmarkManager::Release(song.c_str());
  EXPECT_EQ(store_->GetFileCount(), 0u);
}

TEST_F(SandboxBookmarksTest, AProjectHoldsItsFilesGrantsUntilItLetsThemGo) {
  const std::string song = dir_.file("song.wav"), clip = dir_.file("Video2/clip.mov");
  ASSERT_TRUE(LSandboxBookmarkManager::AddFilePath(song.c_str(), false, false, nullptr));
  ASSERT_TRUE(LSandboxBookmarkManager::AddFilePath(clip.c_str(), false, false, nullptr));
  LSandboxDocumentBookmarkManager first(2), second(2);
  first.AddFile(song.c_str());
  // The project already has this path, so it does not retain it again: three AddFile calls give a
  // count of 2.
  first.AddFile(song.c_str());
  second.AddFile(song.c_str());
  ASSERT_NE(store_->InstanceGetBookmark(song.c_str()), nullptr);
  EXPECT_EQ(store_->InstanceGetBookmark(song.c_str())->retainCount, 2) << "once per project";
  // With false the path is granted again, which finds the item still present, and then released,
  // taking the count from 2 to 1.
  first.DeleteAllFiles(false);
  ASSERT_NE(store_->InstanceGetBookmark(song.c_str()), nullptr) << "the second project still holds it";
  // With true access is stopped first; the release then takes the count from 1 to 0 and the item
  // goes.
  second.DeleteAllFiles(true);
  EXPECT_EQ(store_->InstanceGetBookmark(song.c_str()), nullptr);
  // Its count is 0 as well, but items are erased only inside Release, and nobody called that for
  // this path.
  EXPECT_NE(store_->InstanceGetBookmark(clip.c_str()), nullptr) << "no project held it";
}

TEST(SandboxBookmarksUnsandboxed, EveryPathIsReachableAndNothingIsKept) {
  LSandboxBookmarkManager::Create();
  for (const char* path : {"/", "/home/ann/a.mov", "/media/disk/Video2"}) {
    EXPECT_TRUE(LSandboxBookmarkManager::IsAccessAllowedByEntitlement(path)) << path;
    // Storing is asked for, but the entitlement check returns true before an item or a key is
    // made.
    EXPECT_TRUE(LSandboxBookmarkManager::AddFilePath(path, true, true, "RecentFileListFile0")) << path;
  }
  EXPECT_FALSE(LSandboxBookmarkManager::IsAccessAllowedByEntitlement("relative/a.mov"));
  EXPECT_EQ(LSandboxBookmarkManager::Get()->GetFileCount() + LSandboxBookmarkManager::Get()->GetFolderCount(), 0u);
  LSandboxBookmarkManager::Destroy();
  // Checked after Destroy, so that the destructor's own write is covered: with no keys it removes
  // the list entry.
  EXPECT_EQ(Stored("RecentFileListFile0"), "<none>");
  EXPECT_EQ(Stored(LSandboxBookmarkManager::kKeysKey), "<none>");
  EXPECT_EQ(LSandboxBookmarkManager::Get(), nullptr);
}

}  // namespace

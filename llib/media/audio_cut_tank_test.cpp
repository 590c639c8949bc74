/*
 * Runs the tank against temporary folders with real files, checking both the counts and what is
 * left on disk. Each test makes its own tank, which becomes gLAudioCutTank for as long as it
 * lives, so the tests rely on the one before having destroyed its tank. The cut-list sink and
 * segments are tested here too, as users of the tank that take numbers without being handed it.
 */
#include "llib/media/audio_cut_tank.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "llib/media/cut_list_audio.h"
#include "llib/media/cut_list_segment.h"
#include "testsupport/test_support.h"

namespace {

// GetFilePath empties the buffer before anything can fail, so a refused path comes back as "".
std::string PathOf(LAudioCutTank& tank, LAudioCutRef number, const char* extension) {
  LFilePathBuffer path;
  tank.GetFilePath(number, path, extension);
  return path;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(AudioCutTank, NumbersNameTheirFilesAndTheLastReleaseDeletesThem) {
  qmtest::TempDir dir;
  LAudioCutTank tank;
  ASSERT_EQ(gLAudioCutTank, &tank);
  ASSERT_TRUE(tank.SetWorkingFolder(dir.path().c_str()));
  LAudioCutRef first = tank.CreateNewRefAndIncRef();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(PathOf(tank, first, ".aud"), dir.file("0.aud"));
  EXPECT_EQ(PathOf(tank, first, ".grf"), dir.file("0.grf"));
  EXPECT_EQ(PathOf(tank, kLAudioCutNoFile, ".aud"), "");
  EXPECT_EQ(tank.CreateNewRefAndIncRef(), 1);

  // The .fft file is there to show that the last release leaves it alone.
  for (const char* name : {"0.aud", "0.grf", "0.fft"}) ASSERT_TRUE(qmtest::WriteFile(dir.file(name), "x"));
  tank.IncRef(first);
  tank.DecRef(first);
  EXPECT_EQ(tank.GetRefCount(first), 1);
  EXPECT_TRUE(Exists(dir.file("0.aud")));
  tank.DecRef(first);
  EXPECT_EQ(tank.GetRefCount(first), 0);
  EXPECT_FALSE(Exists(dir.file("0.aud")));
  EXPECT_FALSE(Exists(dir.file("0.grf")));
  EXPECT_TRUE(Exists(dir.file("0.fft")));
  // The lowest free number comes back first.
  EXPECT_EQ(tank.CreateNewRefAndIncRef(), 0);

  // Numbers that name no file are never counted.
  tank.IncRef(kLAudioCutNoFile);
  // 65534 lies between the last file number and kLAudioCutNoFile, and is ignored just the same.
  tank.IncRef(65534);
  EXPECT_EQ(tank.GetRefCount(kLAudioCutNoFile), 0);
  EXPECT_EQ(tank.GetRefCount(65534), 0);

  // Without a working folder a release changes nothing.
  ASSERT_TRUE(tank.SetWorkingFolder(""));
  // Number 1 was handed out above and still has its one reference.
  tank.DecRef(1);
  EXPECT_EQ(tank.GetRefCount(1), 1);
  EXPECT_EQ(PathOf(tank, 1, ".aud"), "");
}

TEST(AudioCutTank, NumbersOfNames) {
  // 65536 has five digits but is over the range, while 123456 is refused for its length alone. In
  // the last case the 9 belongs to the folder, not to the name.
  struct Case {
    const char* path;
    int number;
  } cases[] = {
      {"/cache/12.aud", 12}, {"7.GRF", 7},       {"3.fft", 3},          {"0.aud", 0},
      {"65535.aud", 65535},  {"65536.aud", -1},  {"123456.aud", -1},    {"abc.aud", -1},
      {"12x.grf", -1},       {"007.aud", -1},    {"12.wav", -1},        {"12.aud.bak", -1},
      {".aud", -1},          {"/cache/9/x.aud", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(LAudioCutTank::GetAudioNoFromPath(c.path), c.number) << c.path;
}

TEST(AudioCutTank, ANumberRunOutSinkFailsAndWritesNothing) {
  qmtest::TempDir dir;
  LAudioCutTank tank;
  ASSERT_TRUE(tank.SetWorkingFolder(dir.path().c_str()));
  // Takes all 65534 numbers, 0 to 65533, each in turn.
  for (int i = 0; i <= kLAudioCutLastRef; ++i) ASSERT_EQ(tank.CreateNewRefAndIncRef(), i);
  EXPECT_EQ(tank.CreateNewRefAndIncRef(), kLAudioCutNoFile);
  EXPECT_EQ(tank.GetRefCount(65534), 0);

  LCutListAudio list;
  {
    LSoundSink sink = list.OpenSink(44100, 1, "");
    EXPECT_TRUE(sink.IsFailed());
    int samples[64] = {1};
    sink.Write(samples, 64);
    EXPECT_FALSE(sink.Finish());
  }
  LFile::FolderIterator files;
  // Open returns false when nothing matches, so this proves the folder is empty.
  EXPECT_FALSE(files.Open(dir.path().c_str(), "*")) << "wrote " << files.GetName();
  // The failed sink still leaves one segment, which names no file.
  ASSERT_EQ(list.segments.GetCount(), 1u);
  EXPECT_EQ(list.segments.GetFirst()->number, kLAudioCutNoFile);

  // The only free number, found again because the release lowers the search's starting point to
  // 500.
  tank.DecRef(500);
  EXPECT_EQ(tank.CreateNewRefAndIncRef(), 500);
}

TEST(AudioCutTank, CleanUpDeletesOnlyUnreferencedFilesOfItsOwnNames) {
  qmtest::TempDir dir;
  std::string names[] = {"3.aud", "3.grf", "4.aud", "abc.aud", "12x.grf", "007.aud", "9.fft",
                         "70000.aud", "target.bin"};
  for (const std::string& name : names) ASSERT_TRUE(qmtest::WriteFile(dir.file(name), "x"));
  ASSERT_EQ(symlink(dir.file("target.bin").c_str(), dir.file("7.aud").c_str()), 0);
  {
    LAudioCutTank tank;
    ASSERT_TRUE(tank.SetWorkingFolder(dir.path().c_str()));
    for (int i = 0; i <= 4; ++i) tank.CreateNewRefAndIncRef();
    // Releasing number 3 deletes its two files, which is why they are written again below: the
    // clean-up then meets files with a count of 0.
    for (int i = 0; i <= 3; ++i) tank.DecRef(LAudioCutRef(i));
    ASSERT_TRUE(qmtest::WriteFile(dir.file("3.aud"), "x"));
    ASSERT_TRUE(qmtest::WriteFile(dir.file("3.grf"), "x"));
    tank.DeleteCachedFiles();
    EXPECT_FALSE(Exists(dir.file("3.aud")));
    EXPECT_FALSE(Exists(dir.file("3.grf")));
    EXPECT_TRUE(Exists(dir.file("4.aud"))) << "number 4 is still referenced";
    // These stay because they have no digits, a stray letter, leading zeros, another extension, a
    // number over 65535 or, for 7.aud, because it is a link.
    for (const char* kept : {"abc.aud", "12x.grf", "007.aud", "9.fft", "70000.aud", "target.bin", "7.aud"})
      EXPECT_TRUE(Exists(dir.file(kept))) << kept;
  }
  // A tank that is not the primary instance's leaves the rest at exit; the primary one
  // deletes it.
  for (bool primary : {false, true}) {
    // A new tank counts nothing, so 4.aud, kept so far by its reference, is now open to deletion.
    LAudioCutTank tank;
    tank.SetWorkingFolder(dir.path().c_str());
    tank.SetPrimaryInstance(primary);
  }
  EXPECT_FALSE(Exists(dir.file("4.aud")));
  EXPECT_TRUE(Exists(dir.file("7.aud")));
}

TEST(AudioCutTank, AFolderTooLongForItsPathsIsRefused) {
  qmtest::TempDir dir;
  LAudioCutTank tank;
  ASSERT_TRUE(tank.SetWorkingFolder(dir.path().c_str()));
  // The slash and the letters make kLFilePathSize - 11 characters; "/65535.aud" adds 10 and the
  // closing zero 1, which fills the buffer exactly. One more letter no longer fits.
  std::string longest = "/" + std::string(kLFilePathSize - 1 - 1 - 10, 'a');
  EXPECT_TRUE(tank.SetWorkingFolder(longest.c_str()));
  EXPECT_FALSE(tank.SetWorkingFolder((longest + "b").c_str()));
  LFilePathBuffer folder;
  tank.GetWorkingFolder(folder);
  // The refused folder has not replaced the one before it.
  EXPECT_EQ(std::string(folder), longest);
  EXPECT_EQ(PathOf(tank, 65534, ".aud"), longest + "/65534.aud");
}

TEST(AudioCutTank, SegmentsMadeCopiedAndReleasedOnFourThreadsLeaveNoCount) {
  qmtest::TempDir dir;
  LAudioCutTank tank;
  ASSERT_TRUE(tank.SetWorkingFolder(dir.path().c_str()));
  // Declared after the tank, so it is destroyed first, while the tank is still there.
  LCutListSegment shared;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 500; ++i) {
        LCutListSegment own;
        LCutListSegment copy(own);
        LCutListSegment alsoShared(shared);
        copy = alsoShared;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Only the reference held by the shared segment itself is left after 2000 copies have come and
  // gone.
  EXPECT_EQ(tank.GetRefCount(shared.number), 1);
  // At most 13 segments live at once, the shared one and three on each of four threads. As the
  // lowest free number goes out first, 0 to 15 covers every number used.
  for (int n = 0; n < 16; ++n)
    if (n != shared.number) EXPECT_EQ(tank.GetRefCount(LAudioCutRef(n)), 0) << n;
}

}  // namespace

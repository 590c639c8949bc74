/*
 * Tests the binder against different arrangements of library folders, and the mapping between
 * stored codec numbers and the library's ids. The first test binds in the test process itself; the
 * FFmpegBinderProcess tests prepare folders and clips, then set the search places and call Get
 * inside EXPECT_EXIT, where no binder exists yet. ChildChecks carries their results back as an
 * exit code. Setting the places must come before anything in the child that calls a shim, since
 * the first call fixes the binding for good.
 */
#include "llib/media/ffmpeg_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/media_test_support.h"

namespace {

// The binder is made once per process, so each arrangement of library folders is
// tried in a process of its own: gtest's threadsafe death tests start the test
// program again for the statement.
class FFmpegBinderProcess : public testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Collects failures of a child process; it exits 0 when there were none.
struct ChildChecks {
  // A failed EXPECT in the child would not reach the parent's results, so failures are gathered as
  // text and turned into the exit code. Check does not stop at the first one, so a single run
  // reports them together.
  std::string failures;
  void Check(bool condition, const char* what) {
    if (!condition) failures += std::string(what) + "; ";
  }
  [[noreturn]] void Exit() {
    if (!failures.empty()) std::cerr << "failed: " << failures << std::endl;
    // _Exit leaves without running static destructors or exit handlers, so the code depends on the
    // checks alone.
    std::_Exit(failures.empty() ? 0 : 1);
  }
};

const std::string kSystemLibraries = "/usr/lib/x86_64-linux-gnu/";

// A folder of links to the system's libraries, all or all but libswresample.
std::string LinkSystemLibraries(const qmtest::TempDir& dir, const char* name, bool withResampler) {
  std::string folder = dir.file(name);
  // Mode 0700 keeps the folder closed to other users, which the binder demands of a folder before
  // it looks inside.
  EXPECT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (int library = 0; library < kLFFLibraryCount; ++library) {
    if (library == kLFFResample && !withResampler) continue;
    std::string soname = LFFMPEGManager::GetLibraryName(LFFLibrary(library));
    // The link must bear the exact soname, because LoadFromFolder looks for no other file name.
    EXPECT_EQ(symlink((kSystemLibraries + soname).c_str(), (folder + "/" + soname).c_str()), 0);
  }
  return folder;
}

bool HaveSystemLibraries() { return access((kSystemLibraries + "libavcodec.so.59").c_str(), R_OK) == 0; }

std::string MakeClip(const qmtest::TempDir& dir) {
  std::string path = dir.file("clip.mkv");
  // One second at 25 frames a second: the 25 positions that the test without the resampler counts.
  EXPECT_TRUE(mediatest::MakeMedia(path, mediatest::Join({mediatest::Pattern("64x48", "25", 1),
                                                          mediatest::Tone(48000, 1),
                                                          {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}})));
  return path;
}

TEST(FFmpegBinder, BindsTheSystemLibraries) {
  LFFMPEGManager* binder = LFFMPEGManager::Get();
  ASSERT_TRUE(binder->IsAvailable()) << binder->GetUnavailableMessage();
  EXPECT_TRUE(binder->GetUnavailableMessage().empty());
  // The resampler is optional for the binder but required here, as the table check below also
  // covers its functions.
  for (int library = 0; library < kLFFLibraryCount; ++library) EXPECT_TRUE(binder->HasLibrary(LFFLibrary(library)));
  EXPECT_STREQ(LFFMPEGManager::GetLibraryName(kLFFCodec), "libavcodec.so.59");
  // Every function of the table was found.
#define LFF_CHECK(library, name) EXPECT_NE(binder->functions().name, nullptr) << #name;
  LFF_BOUND_FUNCTIONS(LFF_CHECK)
#undef LFF_CHECK
  // Made once: later changes of the folders are refused.
  EXPECT_FALSE(LFFMPEGManager::SetLibraryFolders({}, false));
  // 3 ticks of 1/25 second are 0.12 seconds, so 120 ticks of 1/1000. A result of 0 would be the
  // fixed one of an unbound shim.
  EXPECT_EQ(lff::av_rescale_q(3, AVRational{1, 25}, AVRational{1, 1000}), 120);
  EXPECT_EQ(lff::av_get_bits_per_sample_format(AV_SAMPLE_FMT_S16), 16);
  EXPECT_EQ(lff::av_get_default_channel_layout(2), int64_t(AV_CH_LAYOUT_STEREO));
  EXPECT_EQ(lff::av_get_channel_layout_nb_channels(AV_CH_LAYOUT_5POINT1), 6);
}

TEST(FFmpegBinder, DefaultFoldersAreTheComponentsFolders) {
  std::vector<std::string> folders = LFFMPEGManager::DefaultLibraryFolders();
  ASSERT_FALSE(folders.empty());
  // XDG_DATA_HOME must be set for this test, since the result of getenv goes straight into a
  // string.
  EXPECT_EQ(folders[0], std::string(getenv("XDG_DATA_HOME")) + "/Qumara/Components/avstack19");
  // The second folder is listed only when the program's own components folder can be found. Just a
  // part of its path is compared, as what comes before depends on where the program lies.
  if (folders.size() > 1) {
    EXPECT_NE(folders[1].find("/lib/qumara/components/avstack19"), std::string::npos);
  }
}

TEST_F(FFmpegBinderProcess, TwoThreadsMakeOneBinder) {
  // Eight threads call Get in a process that has no binder yet, so several may find the pointer
  // null and meet at the lock. Each writes to its own slot, and the slots are compared only after
  // all the joins.
  EXPECT_EXIT(
      {
        ChildChecks checks;
        LFFMPEGManager* seen[8] = {};
        std::vector<std::thread> threads;
        for (auto& slot : seen) threads.emplace_back([&slot] { slot = LFFMPEGManager::Get(); });
        for (auto& thread : threads) thread.join();
        for (auto* binder : seen) checks.Check(binder == seen[0], "one binder");
        checks.Exit();
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(FFmpegBinderProcess, MissingLibrariesGiveTheFixedResults) {
  qmtest::TempDir dir;
  // The child runs the lines before EXPECT_EXIT again, so making the clip must not create the
  // binder; otherwise SetLibraryFolders would return false there.
  std::string clip = MakeClip(dir);
  std::string empty = dir.file("empty");
  ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
  // The arguments are chosen so that a bound library would answer differently: 5 halves are 10
  // quarters, 1/2 divided by 1/3 is 3/2, and 0.5 is 1/2. Results of 0 and 0/1 therefore show that
  // the shims answered without a library. The null arguments also rely on this, as the shims must
  // return before using them.
  EXPECT_EXIT(
      {
        ChildChecks checks;
        checks.Check(LFFMPEGManager::SetLibraryFolders({empty}, false), "folders set");
        LFFMPEGManager* binder = LFFMPEGManager::Get();
        checks.Check(!binder->IsAvailable(), "not available");
        const std::string& message = binder->GetUnavailableMessage();
        checks.Check(message.find("Media files cannot be opened") == 0, "message");
        checks.Check(message.find("libavcodec59") != std::string::npos, "message names the packages");
        for (int library = 0; library < kLFFLibraryCount; ++library)
          checks.Check(!binder->HasLibrary(LFFLibrary(library)), "no library");
        checks.Check(lff::av_read_frame(nullptr, nullptr) == -1, "av_read_frame -1");
        checks.Check(lff::avcodec_alloc_frame() == nullptr, "avcodec_alloc_frame null");
        checks.Check(lff::av_rescale_q(5, AVRational{1, 2}, AVRational{1, 4}) == 0, "av_rescale_q 0");
        AVRational q = lff::av_div_q(AVRational{1, 2}, AVRational{1, 3});
        checks.Check(q.num == 0 && q.den == 1, "av_div_q 0/1");
        q = lff::av_d2q(0.5, 100);
        checks.Check(q.num == 0 && q.den == 1, "av_d2q 0/1");
        checks.Check(lff::av_get_alt_sample_fmt(AV_SAMPLE_FMT_S16, 1) == AVSampleFormat(10), "alt format 10");
        checks.Check(lff::av_get_default_channel_layout(2) == -1, "default layout -1");
        checks.Check(lff::av_frame_get_best_effort_timestamp(nullptr) == -1, "best effort -1");
        checks.Check(lff::swr_alloc() == nullptr, "swr_alloc null");
        lff::av_free_packet(nullptr);
        lff::avcodec_flush_buffers(nullptr);
        // Media files fail to open; the rest goes on.
        mediatest::OpenedFile file(clip);
        checks.Check(!file.opened, "open fails");
        LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
        LFFMPEGSourceManager& manager = *static_cast<LFFMPEGSourceManager*>(handle.Get());
        checks.Check(manager.GetVideoSource(handle).Error(), "error video source");
        checks.Check(manager.GetSoundSource(handle, -1, false).Error(), "error sound source");
        checks.Check(!manager.Seek(0) && manager.GetSamplesAvailable() == 0, "nothing to read");
        checks.Exit();
      },
      testing::ExitedWithCode(0), "");
}

// A components folder with all but libswresample: video still decodes, and only the
// resampler's shims are empty.
TEST_F(FFmpegBinderProcess, AFolderWithoutTheResamplerStillDecodesVideo) {
  // Checked in the parent, so that a machine without the libraries gives this message and not an
  // unexplained exit code from the child.
  ASSERT_TRUE(HaveSystemLibraries()) << "no FFmpeg libraries at " << kSystemLibraries << ": install the Debian package libavcodec59";
  qmtest::TempDir dir;
  std::string clip = MakeClip(dir);
  std::string folder = LinkSystemLibraries(dir, "avstack19", false);
  // The first folder does not exist, which shows that the search goes on to the next one. With the
  // system search off, the libraries can only have been loaded through the links.
  EXPECT_EXIT(
      {
        ChildChecks checks;
        checks.Check(LFFMPEGManager::SetLibraryFolders({dir.file("missing"), folder}, false), "folders set");
        LFFMPEGManager* binder = LFFMPEGManager::Get();
        checks.Check(binder->IsAvailable(), "available");
        checks.Check(!binder->HasLibrary(kLFFResample), "no resampler");
        checks.Check(binder->HasLibrary(kLFFCodec), "codec library");
        checks.Check(lff::swr_alloc() == nullptr, "swr_alloc null");
        mediatest::OpenedFile file(clip, true, false);
        checks.Check(file.initialised, "opened");
        checks.Check(file.ReadPositions().size() == 25, "all frames");
        checks.Exit();
      },
      testing::ExitedWithCode(0), "");
}

// A folder that others may write to is never a source of code.
TEST_F(FFmpegBinderProcess, AFolderOthersMayWriteIsPassedOver) {
  ASSERT_TRUE(HaveSystemLibraries()) << "no FFmpeg libraries at " << kSystemLibraries << ": install the Debian package libavcodec59";
  qmtest::TempDir dir;
  // The folder is complete, resampler included, so its mode is the only thing left that can make
  // the binder refuse it.
  std::string folder = LinkSystemLibraries(dir, "open", true);
  // Set with chmod because the umask would take bits away from a mode given to mkdir.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  // The system search is off, as a fallback to the system's libraries would make the binder
  // available and hide the refusal.
  EXPECT_EXIT(
      {
        ChildChecks checks;
        LFFMPEGManager::SetLibraryFolders({folder}, false);
        checks.Check(!LFFMPEGManager::Get()->IsAvailable(), "refused");
        checks.Exit();
      },
      testing::ExitedWithCode(0), "");
}

TEST(FFmpegCodecNumbers, StoredNumbersMapToTodaysIds) {
  struct Case {
    int number;
    AVCodecID id;
  } cases[] = {{28, AV_CODEC_ID_H264},   {13, AV_CODEC_ID_MPEG4},   {2, AV_CODEC_ID_MPEG2VIDEO},
               {1, AV_CODEC_ID_MPEG1VIDEO}, {20, AV_CODEC_ID_H263P}, {14, AV_CODEC_ID_RAWVIDEO},
               {86018, AV_CODEC_ID_AAC}, {86017, AV_CODEC_ID_MP3},  {86019, AV_CODEC_ID_AC3},
               {0x10000, AV_CODEC_ID_PCM_S16LE}, {0x12000, AV_CODEC_ID_AMR_NB}};
  // Both directions are checked for each pair, so a number read from storage and written again
  // stays the same.
  for (const Case& c : cases) {
    EXPECT_EQ(LFFMPEGCodecIDFromNumber(c.number), c.id) << c.number;
    EXPECT_EQ(LFFMPEGCodecNumberFromID(c.id), c.number) << c.number;
  }
  // The video ids moved: 28 is no longer H.264's own number.
  EXPECT_NE(int(AV_CODEC_ID_H264), 28);
  // A number without an entry gives the library's "none" id, and that id gives kLCodecNone in
  // turn.
  EXPECT_EQ(LFFMPEGCodecIDFromNumber(999999), AV_CODEC_ID_NONE);
  EXPECT_EQ(LFFMPEGCodecNumberFromID(AV_CODEC_ID_NONE), kLCodecNone);
}

}  // namespace

/*
 * Checks how file paths travel from a second program start to the one already listening on a Unix
 * domain socket. The fixture points XDG_RUNTIME_DIR at a temporary folder before the socket path
 * is computed, so the listener and the started program meet at the same place. Received blocks go
 * to a window that records the resulting arguments, and the tests turn the main loop until those
 * blocks have come in.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/open_documents_block.h"
#include "llib/unix/file.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

// Replaces only the last step: the block still goes through EvOpenDocumentsBlock, and the argument
// list that comes out is stored, one entry per call.
class RecordingMainWindow : public LMainWindow {
public:
  void EvRunArguments(const char* const* arguments, int count) override {
    // Copies the strings, so the record does not depend on how long the caller's array lives.
    runs.emplace_back(arguments, arguments + count);
  }
  std::vector<std::vector<std::string>> runs;
};

// The runtime folder of this test, for the listener and for the programs it starts.
class SecondStartTest : public testing::Test {
protected:
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    const char* old = getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    saved_ = old != nullptr ? old : "";
    // Tells an unset variable from one set to an empty string, so TearDown restores either state
    // exactly.
    hadOld_ = old != nullptr;
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    socket_ = platform::ui::SingleInstanceSocketPath("qumara");
  }
  void TearDown() override {
    if (hadOld_)
      setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  // Room for the leading 4-byte count plus the largest number of paths at their full size.
  size_t MaxBytes() const { return 4 + kLOpenDocumentsMaxPaths * kLOpenDocumentsPathBytes; }

  qmtest::TempDir dir_;
  std::string socket_;

private:
  std::string saved_;
  bool hadOld_ = false;
};

TEST_F(SecondStartTest, ASecondStartHandsItsFilesToTheFirstAndEnds) {
  RecordingMainWindow window;
  platform::ui::SingleInstanceListener listener(socket_, MaxBytes(), [&window](const std::vector<uint8_t>& block) {
    window.EvOpenDocumentsBlock(block.data(), block.size());
  });
  ASSERT_TRUE(listener.IsListening());
  ASSERT_EQ(socket_, dir_.path() + "/qumara.socket");
  struct stat info;
  ASSERT_EQ(lstat(socket_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  platform::ui::SingleInstanceListener second(socket_, MaxBytes(), nullptr);
  EXPECT_FALSE(second.IsListening());  // the first one runs

  // The started program inherits this folder, so the relative a.mp4 must arrive as an absolute
  // path under it.
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  qmtest::ToolResult run = qmtest::RunTool({QM_QUMARA_PROGRAM, "a.mp4"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&window] { return !window.runs.empty(); }, 10000));
  // After the program's entry, as at a launch: the running editor's EvRunArguments passes
  // over entry 0.
  EXPECT_EQ(window.runs[0], (std::vector<std::string>{"Qumara", dir_.path() + "/a.mp4"}));
}

TEST_F(SecondStartTest, ABlockWithALyingCountIsRefusedWhole) {
  RecordingMainWindow window;
  // Counts arrivals separately, because a refused block leaves no entry in window.runs.
  int blocks = 0;
  platform::ui::SingleInstanceListener listener(socket_, MaxBytes(), [&](const std::vector<uint8_t>& block) {
    ++blocks;
    window.EvOpenDocumentsBlock(block.data(), block.size());
  });
  ASSERT_TRUE(listener.IsListening());
  std::vector<uint8_t> lying = LMakeOpenDocumentsBlock({"/videos/a.mp4", "/etc/passwd"});
  uint32_t three = 3;
  // Raises the count from 2 to 3 while the block still holds two paths.
  memcpy(lying.data(), &three, 4);
  ASSERT_TRUE(platform::ui::SendToRunningInstance(socket_, lying));
  ASSERT_TRUE(platform::ui::SendToRunningInstance(socket_, LMakeOpenDocumentsBlock({"/videos/b.mp4"})));
  // Waiting for both blocks shows that the first was refused, not merely late.
  ASSERT_TRUE(platform::ui::test::RunMainLoopUntil([&] { return blocks == 2; }, 10000));
  ASSERT_EQ(window.runs.size(), 1u);
  EXPECT_EQ(window.runs[0], (std::vector<std::string>{"Qumara", "/videos/b.mp4"}));
}

TEST_F(SecondStartTest, ASocketLeftByAnEndedProgramIsTakenOverButNoOtherFile) {
  {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, socket_.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);  // bound, never listened: what a killed program leaves
  }
  {
    // The inner scope destroys this listener before the next check, which expects its socket file
    // to be gone.
    platform::ui::SingleInstanceListener listener(socket_, MaxBytes(), nullptr);
    EXPECT_TRUE(listener.IsListening());
  }
  EXPECT_FALSE(LFile::TestFileExists(socket_.c_str()));
  ASSERT_TRUE(qmtest::WriteFile(socket_, "not a socket"));
  platform::ui::SingleInstanceListener listener(socket_, MaxBytes(), nullptr);
  EXPECT_FALSE(listener.IsListening());
  // The ordinary file must survive the failed attempt with its content intact.
  EXPECT_EQ(qmtest::ReadFile(socket_), "not a socket");
}

}  // namespace

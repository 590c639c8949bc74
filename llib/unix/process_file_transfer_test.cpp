/*
 * Writes 25000 bytes to a temporary file, reads them back and compares, with a recorder standing
 * in for the runner. The recorder's list of progress values doubles as its stop condition, so a
 * test can stop a transfer after a chosen number of pieces.
 */
#include "llib/unix/process_file_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/unix/open_file.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

class Recorder : public LProcessInterfaceVoid {
public:
  // Asked before each piece: with stopAfter 1 the first answer is no, and the second, after one
  // report, is yes.
  bool IsToStop() override { return progress.size() >= stopAfter; }
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  std::vector<double> progress;
  size_t stopAfter = 1000;
};

TEST(ProcessFileTransfer, MovesPiecesOf10240BytesWithProgress) {
  qmtest::TempDir dir;
  std::string path = dir.file("out.bin");
  std::string data(25000, 'q');
  Recorder recorder;
  {
    LWriteFile file(path.c_str());
    EXPECT_EQ(LProcessFileWrite(recorder, file, data.data(), data.size()), kLProcessCompleted);
  }
  ASSERT_EQ(recorder.progress.size(), 3u);
  // 10240 / 25000 = 0.4096; the second piece brings 20480 / 25000.
  EXPECT_DOUBLE_EQ(recorder.progress[0], 0.4096);
  EXPECT_DOUBLE_EQ(recorder.progress[1], 0.8192);
  EXPECT_DOUBLE_EQ(recorder.progress[2], 1.0);
  EXPECT_EQ(qmtest::ReadFile(path), data);

  LReadFile file(path.c_str());
  std::string back(25000, 0);
  Recorder reader;
  EXPECT_EQ(LProcessFileRead(reader, file, back.data(), back.size()), kLProcessCompleted);
  EXPECT_EQ(back, data);
  // The file is already read to its end, so even one byte comes back short.
  EXPECT_EQ(LProcessFileRead(reader, file, back.data(), 1), kLProcessFailed) << "past the end";
}

TEST(ProcessFileTransfer, AStopRequestEndsTheCopyBeforeTheNextPiece) {
  qmtest::TempDir dir;
  std::string path = dir.file("out.bin");
  std::string data(25000, 'q');
  Recorder recorder;
  recorder.stopAfter = 1;
  LWriteFile file(path.c_str());
  EXPECT_EQ(LProcessFileWrite(recorder, file, data.data(), data.size()), kLProcessStopped);
  EXPECT_EQ(file.GetFileSizeBytes64(), 10240u);
  // A file that was never opened moves nothing, which counts as a short write.
  LWriteFile closed;
  Recorder other;
  EXPECT_EQ(LProcessFileWrite(other, closed, data.data(), data.size()), kLProcessFailed);
}

}  // namespace

/*
 * Tests three layers of project reading: the checksum over a text, the splitting of text into
 * lines and header counts, and the read job on real files. Small texts are built from one shared
 * body, signed by the same function that appends a project's checksum line. The file tests write
 * into a temporary folder and run the job with a recording process, which keeps the error,
 * statuses and progress to compare.
 */
#include "project/project_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "project/project.h"
#include "project/project_checksum.h"
#include "project/project_file_test_support.h"
#include "project/project_text_lines.h"
#include "testsupport/test_support.h"

namespace {

// A body and its checksum line as the writer ends a file.
std::string Signed(const std::string& body) {
  LStringLongTemplate<char> text(body.c_str());
  QMAppendProjectChecksumLine(text);
  return text.GetString();
}

const std::string kBody = "version=10\nhindex=7\nsecuritybookmarks=0\nfolders=0\nclips=0&relativepaths=0\n";

// The expected digest comes from the sha256sum tool and not from the project's own hashing, so a
// mistake shared by the code that writes and tests checksums would still show.
TEST(ProjectChecksum, TheLineIsTheSaltedDigestOfEverythingAboveIt) {
  std::string text = Signed(kBody);
  ASSERT_EQ(text.substr(0, kBody.size()), kBody);
  std::string line = text.substr(kBody.size());
  EXPECT_EQ(line.size(), kQMProjectChecksumLineLength + 1);
  EXPECT_EQ(line.back(), '\n');
  // sha256sum over the body with the salt appended, as an outside tool computes it.
  qmtest::ToolResult sum = qmtest::RunTool({"sha256sum"}, kBody + kQMProjectChecksumSalt);
  ASSERT_EQ(sum.exitCode, 0);
  // The digest starts after the line's first nine characters and is 64 hex digits, the 32 bytes of
  // SHA-256. The tool prints a file name after its digest, so only its first 64 characters are
  // compared.
  EXPECT_EQ(line.substr(9, 64), sum.out.substr(0, 64));
  EXPECT_TRUE(QMProject::IsChecksumValid(text.c_str(), 10));
}

TEST(ProjectChecksum, DamageOfAnyKindFailsTheTest) {
  std::string good = Signed(kBody);
  // The version is passed apart from the text, so the same bytes can be judged under different
  // rules: a body without a checksum line passes as version 7 but fails as version 8.
  struct Case {
    const char* what;
    std::string text;
    int version;
    bool valid;
  };
  std::string changed = good;
  changed[12] = '8';  // hindex=7 becomes hindex=8
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string upper = good;
  // The text ends with 64 digits and a line feed, so size - 65 is the first digit and size - 1,
  // the line feed, is left out. Decimal digits stay as they are; the letters a to f change.
  for (size_t i = good.size() - 65; i < good.size() - 1; ++i) upper[i] = char(toupper(upper[i]));
  std::string noLine = kBody;
  // Goes between the body and its checksum line, which stays intact: only the digest over the
  // longer text can tell.
  std::string extraLine = good.substr(0, kBody.size()) + "folders=1\n" + good.substr(kBody.size());
  std::string cutShort = good.substr(0, good.size() / 2);
  const Case cases[] = {
      {"as written", good, 10, true},
      {"as written, older version number", good, 8, true},
      {"without its line feed at the end", good.substr(0, good.size() - 1), 10, true},
      {"a changed byte", changed, 10, false},
      {"CR LF line ends", crlf, 10, false},
      {"the digest in capitals", upper, 10, false},
      {"no checksum line", noLine, 8, false},
      {"no checksum line, version 7", noLine, 7, true},
      {"a line added above the checksum", extraLine, 10, false},
      {"cut short", cutShort, 9, false},
      {"empty", "", 10, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QMProject::IsChecksumValid(c.text.c_str(), c.version), c.valid) << c.what;
  }
}

TEST(ProjectTextLines, LinesEndAtAnyBreakOrAtLineFeedsOnly) {
  // Holds CR LF, LF CR, a lone CR and a lone LF. Read to any break, either pair counts as one, so
  // no empty line appears between b and c.
  const char* text = "a\r\nb\n\rc\rd\ne\r\nf";
  QMProjectTextLines any(text);
  LStringLongTemplate<char> line;
  std::string seen;
  while (any.NextLine(line)) seen += std::string(line.GetString()) + "|";
  EXPECT_EQ(seen, "a|b|c|d|e|f|");
  // Here only LF ends a line and a CR stays in it: the LF CR after b leaves the CR at the head of
  // the next line. The last line, f, comes back without a break after it.
  QMProjectTextLines toLF(text);
  seen.clear();
  while (toLF.NextLineToLF(line)) seen += std::string(line.GetString()) + "|";
  EXPECT_EQ(seen, "a\r|b|\rc\rd|e\r|f|");

  // The prefix must match up to its equals sign, so "trackclips=3" is no track count. A space
  // before the number and letters after it are accepted, and numbers out of range become the
  // nearest int limit.
  struct Header {
    const char* line;
    bool parses;
    int count;
  } headers[] = {
      {"tracks=2", true, 2},         {"tracks= -1", true, -1},      {"tracks=12abc", true, 12},
      {"tracks=", false, 0},         {"trackclips=3", false, 0},    {"tracks=99999999999", true, 2147483647},
      {"tracks=-99999999999", true, -2147483647 - 1},
  };
  for (const Header& h : headers) {
    int count = 0;
    EXPECT_EQ(QMParseHeaderCount(h.line, "tracks=", count), h.parses) << h.line;
    if (h.parses) {
      EXPECT_EQ(count, h.count) << h.line;
    }
  }
}

// The test framework makes a new fixture object for each test, so files of one test are not seen
// by another.
class ProjectFileRead : public ::testing::Test {
protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir.file(name);
    qmtest::WriteFile(path, bytes);
    return path;
  }
  qmtest::TempDir dir;
};

TEST_F(ProjectFileRead, RefusesWhatIsNoProjectOfThisProgramWithItsMessage) {
  std::string sparse = dir.file("huge.qmj");
  int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 4294967295 bytes is the smallest size refused by the fixed limit; one more for the terminator
  // would wrap a 32-bit size to 0. The file is extended without writing its bytes.
  ASSERT_EQ(ftruncate(fd, off_t(0xFFFFFFFFll)), 0);
  close(fd);
  mkdir(dir.file("folder.qmj").c_str(), 0755);
  // Opening a pipe for reading waits for a writer, so this case would hang if the job opened the
  // path before looking at its kind.
  mkfifo(dir.file("pipe.qmj").c_str(), 0644);
  // A link to itself makes stat fail, which gives the same message as a missing file.
  symlink("loop.qmj", dir.file("loop.qmj").c_str());
  // The rows follow the order of the job's checks: name, presence, kind, size, header, version.
  // The first two hold a valid project, so only the name can refuse them. The version 99999999999
  // is read as 2147483647 and so counts as newer.
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {Write("capitals.QMJ", Signed(kBody)), "Couldn't open a project file.\nNot a valid Qumara project file."},
      {Write("none", Signed(kBody)), "Couldn't open a project file.\nNot a valid Qumara project file."},
      {dir.file("missing.qmj"), "Could not find the project file."},
      {dir.file("loop.qmj"), "Could not find the project file."},
      {dir.file("folder.qmj"), "The project file is not a regular file."},
      {dir.file("pipe.qmj"), "The project file is not a regular file."},
      {sparse, "The file format is not supported."},
      {Write("empty.qmj", ""), "The file provided is not a valid Qumara project file."},
      {Write("other.qmj", "<xml>\n"), "The file provided is not a valid Qumara project file."},
      {Write("blank.qmj", " version=10\n"), "The file provided is not a valid Qumara project file."},
      {Write("newer.qmj", "version=11\nhindex=1\n"),
       "This version of the project file is not supported.\nTry to update Qumara to the latest version."},
      {Write("far.qmj", "version=99999999999\n"),
       "This version of the project file is not supported.\nTry to update Qumara to the latest version."},
  };
  for (const Case& c : cases) {
    QMProjectFileRead data(c.path.c_str());
    qmtest::RecordingProcess process;
    EXPECT_EQ(Process(process, data), kLProcessFailed) << c.path;
    EXPECT_EQ(process.error, c.error) << c.path;
  }
}

TEST_F(ProjectFileRead, AFileThatDoesNotStartAsAProjectIsRefusedUnread) {
  std::string sparse = dir.file("zeros.qmj");
  int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t(64) << 20), 0);
  close(fd);
  // One file is 64 MiB of zeros, the other a valid project behind 20000 line feeds; both fail on
  // their first eight bytes.
  for (const std::string& path : {sparse, Write("late.qmj", std::string(20000, '\n') + Signed(kBody))}) {
    QMProjectFileRead data(path.c_str());
    qmtest::RecordingProcess process;
    EXPECT_EQ(Process(process, data), kLProcessFailed) << path;
    EXPECT_EQ(process.error, "The file provided is not a valid Qumara project file.") << path;
    // Reading the body reports progress, so an empty record shows that the refusal came first.
    EXPECT_TRUE(process.progress.empty()) << path << " was read";
    EXPECT_TRUE(data.text.IsEmpty()) << path;
  }
}

TEST_F(ProjectFileRead, ReadsTheWholeFileInPiecesWithProgress) {
  std::string body = kBody;
  while (body.size() < 50000) body += "x=1\n";
  std::string path = Write("Trip.qmj", Signed(body));
  QMProjectFileRead data(path.c_str());
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, data), kLProcessCompleted) << process.error;
  EXPECT_EQ(data.version, 10);
  EXPECT_EQ(std::string(data.text.GetString()), Signed(body));
  ASSERT_FALSE(process.statuses.empty());
  EXPECT_EQ(process.statuses.front(), "0 Loading Trip.qmj");
  // The file is a little over 50000 bytes: four pieces hold 40960 and the fifth takes the rest.
  EXPECT_EQ(process.progress.size(), 5u);  // 10240-byte pieces
  EXPECT_DOUBLE_EQ(process.progress.back(), 1.0);

  // Version 10 and older pass; so does a version 7 file without a checksum.
  for (const char* older : {"version=7\nhindex=0\n", "version=0\n"}) {
    // Neither text has a checksum line, yet both pass: the read job checks only the version, and
    // sets no lower limit for it.
    QMProjectFileRead old(Write("old.qmj", older).c_str());
    qmtest::RecordingProcess quiet;
    EXPECT_EQ(Process(quiet, old), kLProcessCompleted) << older;
  }
}

TEST_F(ProjectFileRead, AStopEndsTheReadWithoutAMessage) {
  std::string body = kBody;
  while (body.size() < 50000) body += "x=1\n";
  QMProjectFileRead data(Write("Trip.qmj", Signed(body)).c_str());
  qmtest::RecordingProcess process;
  // The whole file takes five pieces, so the stop falls inside the read.
  process.stopAfter = 2;
  EXPECT_EQ(Process(process, data), kLProcessStopped);
  EXPECT_EQ(process.error, "");
  // What was read before the stop is dropped, and the version stays -1 because the header is
  // parsed only after a complete read.
  EXPECT_TRUE(data.text.IsEmpty());
  EXPECT_EQ(data.version, -1);
}

}  // namespace

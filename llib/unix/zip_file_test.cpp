/*
 * Runs the zip check and the extraction on real archives, which Python scripts write into a
 * temporary folder for each test. MakeZip turns a list of entries into an archive and kZip64
 * rewrites one with zip64 end records. The tests then call both functions and read the unpacked
 * files back, so an answer of true is backed by what lies on disk. Recorder takes the place of the
 * progress interface and keeps what Process reports.
 */
#include "llib/unix/zip_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// Each entry: name, content, and whether it is a symbolic link (content its target).
struct Entry {
  std::string name, content;
  bool link = false;
};

// Each entry travels as three arguments after the path, so the script steps through them by three:
// {"sub/link", "two.txt", true} arrives as sub/link, two.txt, 1. A link needs the Unix system
// number and its mode in the upper 16 bits of the attributes, or it would unpack as a plain file
// holding the target's text.
void MakeZip(const std::string& path, const std::vector<Entry>& entries) {
  std::string script =
      "import sys,zipfile,stat\n"
      "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
      "a=sys.argv[2:]\n"
      "for i in range(0,len(a),3):\n"
      " if a[i+2]=='1':\n"
      "  zi=zipfile.ZipInfo(a[i]);zi.create_system=3;zi.external_attr=(stat.S_IFLNK|0o777)<<16\n"
      "  z.writestr(zi,a[i+1],zipfile.ZIP_STORED)\n"
      " else: z.writestr(a[i],a[i+1])\n"
      "z.close()\n";
  std::vector<std::string> argv = {"python3", "-c", script, path};
  for (const Entry& e : entries) {
    argv.push_back(e.name);
    argv.push_back(e.content);
    argv.push_back(e.link ? "1" : "0");
  }
  auto result = qmtest::RunTool(argv);
  ASSERT_EQ(result.exitCode, 0) << result.err;
}

// Keeps the last value of each report. The progress starts at -1, which the job does not report,
// so a later 0 proves that SetProgress was called.
struct Recorder : LProcessInterfaceVoid {
  std::string status, error;
  double progress = -1;
  void SetError(const char* text) override { error = text; }
  void SetStatus(const char* text, int line) override {
    if (line == 0) status = text;
  }
  void SetProgress(double fraction) override { progress = fraction; }
};

TEST(ZipFile, ExtractsAnArchiveMadeByPythonIntoAFolderWithSpaces) {
  ASSERT_TRUE(qmtest::RequireTool("unzip"));
  qmtest::TempDir dir;
  const std::string archive = dir.file("a b.zip"), out = dir.file("out dir");
  MakeZip(archive, {{"one.txt", "first"},
                    {"sub/two.txt", "second"},
                    {"sub/link", "two.txt", true},
                    {"empty/", ""},
                    {"\xC3\xA9t\xC3\xA9/\xC3\xA7.txt", "utf"}});
  EXPECT_TRUE(LZipFile::IsSafeToExtract(archive.c_str()));
  ASSERT_TRUE(LZipFileExtractAllFiles(archive.c_str(), out.c_str()));
  EXPECT_EQ(qmtest::ReadFile(out + "/one.txt"), "first");
  // Reading goes through the link to sub/two.txt. Had the link been unpacked as a plain file, this
  // would read "two.txt" instead.
  EXPECT_EQ(qmtest::ReadFile(out + "/sub/link"), "second");
  EXPECT_EQ(qmtest::ReadFile(out + "/\xC3\xA9t\xC3\xA9/\xC3\xA7.txt"), "utf");
  EXPECT_TRUE(LFile::IsFolder((out + "/empty").c_str()));
  // Existing files are overwritten without a question.
  ASSERT_TRUE(qmtest::WriteFile(out + "/one.txt", "changed"));
  ASSERT_TRUE(LZipFileExtract(archive.c_str(), "one.txt", out.c_str()));
  EXPECT_EQ(qmtest::ReadFile(out + "/one.txt"), "first");
  // The archive itself passes the check here; the answer is false because no entry matches the
  // member.
  EXPECT_FALSE(LZipFileExtract(archive.c_str(), "missing.txt", out.c_str()));

  LZipFile zip(archive.c_str(), true);
  EXPECT_EQ(std::string(zip.GetFolder()), dir.path());
  EXPECT_TRUE(zip.GetFlag());
  EXPECT_TRUE(zip.ExtractAllFiles(dir.file("again").c_str()));
}

TEST(ZipFile, RefusesEntriesThatWouldLandOutsideTheFolder) {
  ASSERT_TRUE(qmtest::RequireTool("unzip"));
  qmtest::TempDir dir;
  // In the first archive one bad entry must condemn the good one beside it. With deep/out as
  // destination, "../evil.txt" and "sub/../../evil.txt" would both land at deep/evil.txt, which is
  // looked for at the end. The last three hold links whose targets climb out or are absolute;
  // "x/../../.." shows that ".." counts in the middle of a target too.
  const std::vector<std::vector<Entry>> archives = {
      {{"fine.txt", "x"}, {"../evil.txt", "x"}},
      {{"sub/../../evil.txt", "x"}},
      {{"/tmp/qumara-evil.txt", "x"}},
      {{"sub\\..\\..\\evil.txt", "x"}},
      {{"up", "../..", true}},
      {{"abs", "/etc", true}},
      {{"sub/l", "x/../../..", true}},
  };
  int n = 0;
  for (const auto& entries : archives) {
    const std::string archive = dir.file("evil" + std::to_string(++n) + ".zip"), out = dir.file("deep/out");
    MakeZip(archive, entries);
    EXPECT_FALSE(LZipFile::IsSafeToExtract(archive.c_str())) << entries[0].name;
    EXPECT_FALSE(LZipFileExtractAllFiles(archive.c_str(), out.c_str())) << entries[0].name;
    // A refusal must come before the destination is made. The folder is shared by all rounds, so
    // one left behind would fail the later rounds too.
    EXPECT_FALSE(LFile::TestFileExists(out.c_str()));
  }
  EXPECT_FALSE(LFile::TestFileExists(dir.file("deep/evil.txt").c_str()));
  EXPECT_FALSE(LFile::TestFileExists("/tmp/qumara-evil.txt"));
}

// The archive of one entry rewritten with zip64 end records, whose directory size and
// place come from the input ("good" keeps the true ones).
const char* kZip64 = R"PY(
import struct, sys, zipfile
kind, path = sys.stdin.read().split()
z = zipfile.ZipFile(path, 'w'); z.writestr('inside.txt', 'zip64'); z.close()
d = open(path, 'rb').read()
e = d.rindex(b'PK\5\6')
count, size, offset = struct.unpack('<HII', d[e + 10:e + 20])
at = offset + size
if kind == 'huge': size = 1 << 40
if kind == 'larger': size = len(d) + 1
record = b'PK\6\6' + struct.pack('<QHHIIQQQQ', 44, 45, 45, 0, 0, count, count, size, offset)
where = {'beyond': 1 << 33, 'after': at + 56}.get(kind, at)
locator = b'PK\6\7' + struct.pack('<IQI', 0, where, 1)
end = b'PK\5\6' + struct.pack('<HHHHIIH', 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
open(path, 'wb').write(d[:at] + record + locator + end)
)PY";

// Only "good" may pass. "huge" claims a directory of 2^40 bytes. "larger" claims one byte more
// than the first file's length, which fits the rewritten file but not the space before the end
// record. "beyond" places that record at 2^33, past the end of the file, and "after" places it 56
// bytes too far, just behind the record and on its locator.
TEST(ZipFile, Zip64DirectoriesMustLieInTheFile) {
  ASSERT_TRUE(qmtest::RequireTool("unzip"));
  qmtest::TempDir dir;
  for (const char* kind : {"good", "huge", "larger", "beyond", "after"}) {
    const std::string archive = dir.file(std::string(kind) + ".zip"),
                      out = dir.file(std::string(kind) + " out");
    qmtest::PythonLines(kZip64, std::string(kind) + " " + archive);
    const bool good = std::string(kind) == "good";
    EXPECT_EQ(LZipFile::IsSafeToExtract(archive.c_str()), good) << kind;
    EXPECT_EQ(LZipFileExtractAllFiles(archive.c_str(), out.c_str()), good) << kind;
    if (good) { EXPECT_EQ(qmtest::ReadFile(out + "/inside.txt"), "zip64"); }
  }
}

TEST(ZipFile, NoShellSeesTheArchivesName) {
  ASSERT_TRUE(qmtest::RequireTool("unzip"));
  qmtest::TempDir dir;
  const std::string archive = dir.file("a$(touch injected)`touch injected2`\".zip");
  MakeZip(archive, {{"f.txt", "x"}});
  const std::string here = dir.path();
  // A shell would run the touch commands in the current folder, so it is moved to where the two
  // checks look. The relative names starting with a dash below depend on it as well.
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_TRUE(LZipFileExtractAllFiles(archive.c_str(), dir.file("out").c_str()));
  EXPECT_FALSE(LFile::TestFileExists(dir.file("injected").c_str()));
  EXPECT_FALSE(LFile::TestFileExists(dir.file("injected2").c_str()));
  EXPECT_EQ(qmtest::ReadFile(dir.file("out/f.txt")), "x");
  // A name like an option stays a name.
  MakeZip(dir.file("-d.zip"), {{"g.txt", "y"}});
  EXPECT_TRUE(LZipFileExtractAllFiles("-d.zip", "-out"));
  EXPECT_EQ(qmtest::ReadFile(dir.file("-out/g.txt")), "y");
  // Taken as a member, "-x" matches nothing in an archive that holds only g.txt, hence false.
  EXPECT_FALSE(LZipFileExtract("-d.zip", "-x", "out"));
}

TEST(ZipFile, TheLongJobReportsTheArchiveAndItsFailure) {
  qmtest::TempDir dir;
  LProcessZipFileExtractAll job;
  const std::string archive = dir.file("pack.zip");
  MakeZip(archive, {{"f.txt", "x"}});
  LFile::MakeFilePath(job.archivePath, "", archive.c_str());
  LFile::MakeFilePath(job.destinationFolder, "", dir.file("out").c_str());
  Recorder recorder;
  EXPECT_EQ(Process(recorder, job), kLProcessCompleted);
  EXPECT_EQ(recorder.status, "pack.zip");
  EXPECT_EQ(recorder.progress, 0);

  const std::string missing = dir.file("missing.zip");
  LFile::MakeFilePath(job.archivePath, "", missing.c_str());
  EXPECT_EQ(Process(recorder, job), kLProcessFailed);
  EXPECT_EQ(recorder.error, "File could not be extracted from Zip file: \"" + missing + "\"");
  // The text begins with the signature of a zip entry but has no directory behind it, so a check
  // of the first bytes alone would not be enough.
  ASSERT_TRUE(qmtest::WriteFile(dir.file("damaged.zip"), "PK\3\4 not really"));
  EXPECT_FALSE(LZipFileExtractAllFiles(dir.file("damaged.zip").c_str(), dir.file("out").c_str()));
}

}  // namespace

/*
 * Makes images from small trees on disk and checks them with programs that share no code with the
 * writer: isoinfo, 7z, udfinfo, xorriso and a Python script that walks the directories itself. The
 * helpers build the tree, run the job and compare an extracted copy with the source. The first
 * tests cover names, layout, large files, large directories and the UDF revision; the later ones
 * make a job stop or fail, and check the result, the error text and that no file is left behind.
 * Source trees are always read before the job runs, which some tests use to change a file in
 * between.
 */
#include "llib/disc/burn_data_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "llib/disc/disc_image_writer.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

using qmtest::RunTool;

// Stops once the job has reported the given progress.
class StopAt : public LProcessInterfaceVoid {
public:
  explicit StopAt(double at) : at_(at) {}
  // A limit of 0.5 stops the job at its next question after half the work is reported; 2.0 is
  // above a full fraction of 1 and lets the job run to its end.
  bool IsToStop() override { return progress_ >= at_; }
  void SetProgress(double fraction) override { progress_ = fraction; }
  void SetError(const char* text) override { error = text; }
  std::string error;

private:
  double at_;
  double progress_ = 0;
};

// Takes every entry directly in the folder, so a work file left behind shows up too. The set makes
// two listings comparable whatever order the directory gives.
std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}


// Lists a folder's files as "scheme name sector size" lines, read from the Joliet
// directories (ECMA-119) and from the UDF file set (ECMA-167, UDF 1.02).
const char* kWalker = R"PY(
import struct
import sys

S = 2048


def joliet(f, folder):
    f.seek(17 * S)
    d = f.read(S)
    assert d[0] == 2 and d[1:6] == b"CD001" and d[88:91] == b"%/E"
    extent, size = struct.unpack_from("<I", d, 158)[0], struct.unpack_from("<I", d, 166)[0]

    def records(extent, size):
        f.seek(extent * S)
        data = f.read(size)
        pos = 0
        while pos < len(data):
            n = data[pos]
            if n == 0:
                pos = (pos // S + 1) * S
                continue
            r = data[pos:pos + n]
            name = r[33:33 + r[32]]
            yield name, struct.unpack_from("<I", r, 2)[0], struct.unpack_from("<I", r, 10)[0], r[25]
            pos += n

    for name, e, s, flags in records(extent, size):
        if name.decode("utf-16-be", "replace") == folder and flags & 2:
            for n2, e2, s2, fl2 in records(e, s):
                if n2 not in (b"\0", b"\1"):
                    print("joliet", n2.decode("utf-16-be"), e2, s2)


def udf(f, folder):
    def sector(n):
        f.seek(n * S)
        return f.read(S)

    avdp = sector(256)
    assert struct.unpack_from("<H", avdp, 0)[0] == 2
    length, loc = struct.unpack_from("<II", avdp, 16)
    start = fsd = None
    for i in range(length // S):
        d = sector(loc + i)
        tag = struct.unpack_from("<H", d, 0)[0]
        if tag == 5:
            start = struct.unpack_from("<I", d, 188)[0]
        if tag == 6:
            fsd = struct.unpack_from("<I", d, 248 + 4)[0]
    f_set = sector(start + fsd)
    assert struct.unpack_from("<H", f_set, 0)[0] == 256
    root = struct.unpack_from("<I", f_set, 400 + 4)[0]

    def entry(block):
        d = sector(start + block)
        assert struct.unpack_from("<H", d, 0)[0] == 261
        info = struct.unpack_from("<Q", d, 56)[0]
        ea, ad = struct.unpack_from("<II", d, 168)
        ads = [struct.unpack_from("<II", d, 176 + ea + i) for i in range(0, ad, 8)]
        return info, [(n & 0x3FFFFFFF, p) for n, p in ads]

    def children(block):
        info, ads = entry(block)
        data = b"".join(b"".join(sector(start + p + k) for k in range((n + S - 1) // S))
                        for n, p in ads)[:info]
        pos = 0
        while pos < len(data):
            chars, lfi = data[pos + 18], data[pos + 19]
            icb = struct.unpack_from("<I", data, pos + 20 + 4)[0]
            liu = struct.unpack_from("<H", data, pos + 36)[0]
            raw = data[pos + 38 + liu:pos + 38 + liu + lfi]
            if not chars & 8:
                name = raw[1:].decode("utf-16-be" if raw[0] == 16 else "latin-1")
                yield name, icb, bool(chars & 2)
            pos += (38 + liu + lfi + 3) // 4 * 4

    for name, icb, is_dir in children(root):
        if name == folder and is_dir:
            for n2, icb2, _ in children(icb):
                info, ads = entry(icb2)
                print("udf", n2, start + ads[0][1] if ads else 0, info)


path, folder = sys.stdin.read().split("\n")[:2]
with open(path, "rb") as image:
    joliet(image, folder)
    udf(image, folder)
)PY";

// 80 characters, beyond the 64 that the Joliet specification allows; the test still expects the
// name whole in the Joliet listing.
const char* kLongName = "A rather long file name that goes on well past sixty-four characters of text.txt";
// Written as escaped UTF-8 bytes. Its characters lie outside Latin-1, so UDF has to store the name
// with 16 bits per character.
const char* kNonLatin = "\xd0\x9a\xd0\xb8\xd0\xbd\xd0\xbe \xe6\x98\xa0\xe7\x94\xbb.txt";

// A small tree of files with long, non-Latin and clashing names and an empty file.
void MakeTree(const qmtest::TempDir& dir, const std::string& root) {
  std::filesystem::create_directories(root + "/Sub folder/deeper");
  // The sizes cover the sector edges: 5000 bytes leave a third sector partly filled, 4096 fill two
  // exactly, and the empty file below has no data at all.
  qmtest::WriteFile(root + "/" + kLongName, qmtest::RandomBytes(5000, 1));
  qmtest::WriteFile(root + "/" + kNonLatin, qmtest::RandomBytes(4096, 2));
  qmtest::WriteFile(root + "/empty.dat", "");
  // This name and the next become the same ISO 9660 name once the hyphen is dropped. Their sizes
  // differ by a byte, so exchanged contents would be noticed.
  qmtest::WriteFile(root + "/a-b.dat", qmtest::RandomBytes(10, 3));
  qmtest::WriteFile(root + "/ab.dat", qmtest::RandomBytes(11, 4));
  qmtest::WriteFile(root + "/Sub folder/deeper/inner.bin", qmtest::RandomBytes(300000, 5));
  (void)dir;
}

// 7z reads the tree through UDF alone, names and bytes as they are.
void ExpectUdfTree(const qmtest::TempDir& dir, const std::string& root, const std::string& image) {
  auto l = RunTool({"7z", "l", "-tudf", image});
  EXPECT_EQ(l.exitCode, 0) << l.out << l.err;
  // The folder is named by a hash of the image's path, so different images do not mix. It is
  // cleared first because a test may make a second image at the same path.
  std::string out = dir.file("udf_" + std::to_string(std::hash<std::string>()(image)));
  std::filesystem::remove_all(out);
  auto e = RunTool({"7z", "x", "-y", "-tudf", "-o" + out, image});
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(e.exitCode, 0) << e.out << e.err;
  // The walk follows the source, so every file and folder in it must turn up in the extracted
  // copy.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string relative = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_regular_file()) {
      EXPECT_TRUE(qmtest::ReadFile(out + "/" + relative) == qmtest::ReadFile(entry.path().string())) << relative;
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(out + "/" + relative)) << relative;
    }
  }
}

// Runs one job to its end and returns its result, with the process's error text on request. A
// negative media keeps the medium that the project type chose.
LProcessResult MakeImage(const std::string& root, const std::string& image, int type, const char* label,
                         std::string* error = nullptr, int media = -1) {
  LAbstractFileSystem tree(label);
  EXPECT_TRUE(LBurnFileAddFolderContent(tree.GetRoot(), root.c_str()));
  LBurnDataDisk job(tree, image.c_str(), type);
  if (media >= 0) job.SetMediaType(media);
  StopAt process(2.0);
  LProcessResult result = Process(process, job);
  if (error) *error = process.error;
  return result;
}

TEST(LBurnDataDiskTest, ImageReadsBackWithIndependentTools) {
  for (const char* tool : {"isoinfo", "7z", "udfinfo", "xorriso"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), image = dir.file("disc.iso");
  MakeTree(dir, root);
  // The label is picked for what ISO 9660 does to it: capitals, the hyphen dropped and the space
  // kept, giving "MY MOVIE2" below.
  ASSERT_EQ(MakeImage(root, image, kLBurnProjectData, "My Movie-2"), kLProcessCompleted);

  auto d = RunTool({"isoinfo", "-d", "-i", image});
  EXPECT_NE(d.out.find("Volume id: MY MOVIE2"), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("Joliet"), std::string::npos) << d.out;

  auto z = RunTool({"7z", "l", image});
  EXPECT_EQ(z.exitCode, 0) << z.out << z.err;
  auto l = RunTool({"isoinfo", "-l", "-J", "-i", image});
  EXPECT_NE(l.out.find(kLongName), std::string::npos) << l.out;
  EXPECT_NE(z.out.find(kNonLatin), std::string::npos) << z.out;  // isoinfo shows no UTF-8
  EXPECT_NE(l.out.find("inner.bin"), std::string::npos) << l.out;
  auto plain = RunTool({"isoinfo", "-l", "-i", image});
  // "a-b.dat" and "ab.dat" both reduce to AB.DAT, so one of them has to get a suffix to stay
  // reachable.
  EXPECT_NE(plain.out.find("AB.DAT;1"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("AB_1.DAT;1"), std::string::npos) << plain.out;

  EXPECT_NE(z.out.find(kLongName), std::string::npos) << z.out;
  EXPECT_NE(z.out.find("Sub folder/deeper/inner.bin"), std::string::npos) << z.out;

  auto u = RunTool({"udfinfo", image});
  EXPECT_EQ(u.exitCode, 0) << u.out << u.err;
  EXPECT_NE(u.out.find("udfrev=1.02"), std::string::npos) << u.out << u.err;

  ExpectUdfTree(dir, root, image);
  EXPECT_NE(RunTool({"7z", "l", "-tudf", image}).out.find(kNonLatin), std::string::npos);

  // Both the exit code and the messages are checked, so a reported failure counts even if the
  // program exits with 0.
  auto x = RunTool({"xorriso", "-indev", image, "-check_media", "--"});
  EXPECT_EQ(x.exitCode, 0) << x.out << x.err;
  EXPECT_EQ(x.err.find("FAILURE"), std::string::npos) << x.err;

  std::string out7 = dir.file("x7");
  // Without -tudf, 7z picks the file system itself, unlike the extraction in ExpectUdfTree.
  auto e = RunTool({"7z", "x", "-o" + out7, image});
  ASSERT_EQ(e.exitCode, 0) << e.out << e.err;
  for (std::string name : {std::string(kLongName), std::string(kNonLatin), std::string("empty.dat"),
                           std::string("a-b.dat"), std::string("ab.dat"), std::string("Sub folder/deeper/inner.bin")}) {
    std::string original = qmtest::ReadFile(root + "/" + name);
    EXPECT_TRUE(qmtest::ReadFile(out7 + "/" + name) == original) << "7z x " << name;
    // the non-Latin name by its ISO 9660 name, which the conversion emptied to "_"
    auto xi = name == kNonLatin ? RunTool({"isoinfo", "-x", "/_.TXT;1", "-i", image})
                                : RunTool({"isoinfo", "-J", "-x", "/" + name, "-i", image});
    EXPECT_TRUE(xi.out == original) << "isoinfo -x " << name << " " << xi.err;
  }
}

TEST(LBurnDataDiskTest, VideoFolderComesFirstWithContiguousFilesInPlayerOrder) {
  qmtest::TempDir dir;
  std::string root = dir.file("tree");
  std::filesystem::create_directories(root + "/VIDEO_TS");
  std::filesystem::create_directories(root + "/AUDIO_TS");
  // Sorts before VIDEO_TS by name, so a plain alphabetical layout would put its data first and
  // fail the last check.
  qmtest::WriteFile(root + "/AAA.txt", qmtest::RandomBytes(3000, 9));
  // Listed out of order on purpose: neither this order nor the alphabetical one is the layout
  // expected below.
  const char* names[] = {"VTS_01_1.VOB", "VIDEO_TS.IFO", "VTS_01_0.IFO", "VIDEO_TS.BUP", "VTS_01_0.BUP"};
  for (unsigned seed = 0; seed < 5; ++seed) {
    // Seed 0 gives 6144 bytes, exactly three sectors; the others run 7 to 28 bytes into a fourth,
    // so the rounding up is tested as well.
    qmtest::WriteFile(root + "/VIDEO_TS/" + names[seed], qmtest::RandomBytes(2048 * 3 + 7 * seed, seed));
  }
  std::string image = dir.file("dvd.iso");
  ASSERT_EQ(MakeImage(root, image, kLBurnProjectDVDVideo, "DVD"), kLProcessCompleted);

  // The script reads the image's path and the folder's name from two lines of its input.
  auto lines = qmtest::PythonLines(kWalker, image + "\nVIDEO_TS\n");
  for (std::string scheme : {"joliet", "udf"}) {
    std::vector<std::pair<std::string, std::pair<uint64_t, uint64_t>>> files;
    for (const std::string& line : lines) {
      char s[16], name[64];
      unsigned long long sector, size;
      // The widths leave room for the terminating zero in both buffers. %s ends at a space, which
      // suits these names; a line that does not parse is skipped and then missed by the count of
      // five.
      if (sscanf(line.c_str(), "%15s %63s %llu %llu", s, name, &sector, &size) == 4 && s == scheme) {
        files.push_back({name, {sector, size}});
      }
    }
    ASSERT_EQ(files.size(), 5u) << scheme;
    // Sorted by start sector, so the list shows the order on the disc rather than that of the
    // directory.
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.second.first < b.second.first; });
    // Each IFO, its VOB files, its BUP: where the IFO files' sector addresses expect them.
    const std::vector<std::string> order = {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB",
                                            "VTS_01_0.BUP"};
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(files[i].first, order[i]) << scheme;
    for (size_t i = 0; i + 1 < files.size(); ++i) {
      // A file's start plus its size in whole sectors must be the next one's start: 6151 bytes
      // take (6151 + 2047) / 2048 = 4 sectors.
      EXPECT_EQ(files[i].second.first + (files[i].second.second + 2047) / 2048, files[i + 1].second.first)
          << scheme << " " << files[i].first;  // contiguous
    }
    // nothing of the root comes before the folder's files
    auto iso = RunTool({"isoinfo", "-l", "-i", image});
    size_t at = iso.out.find("AAA.TXT;1");
    ASSERT_NE(at, std::string::npos) << iso.out;
    // isoinfo prints the start sector in brackets ahead of the name, so the nearest bracket before
    // the name belongs to this file.
    size_t open = iso.out.rfind('[', at);
    EXPECT_GT(std::stoull(iso.out.substr(open + 1)), files.back().second.first) << iso.out;
  }
}

// A file over 4 GiB is stored in several extents; both readers join them back.
TEST(LBurnDataDiskTest, FileOver4GiBReadsBackInFull) {
  for (const char* tool : {"isoinfo", "7z", "sha256sum", "truncate"}) ASSERT_TRUE(qmtest::RequireTool(tool));
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), big = root + "/big.bin", image = dir.file("big.iso");
  std::filesystem::create_directories(root);
  // truncate makes a sparse file of 5368709120 bytes, so the source takes hardly any disk space.
  ASSERT_EQ(RunTool({"truncate", "-s", "5G", big}).exitCode, 0);
  {
    // marks inside the second and the last extent, so that a dropped or misplaced
    // extent changes the sum
    FILE* f = fopen(big.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // The first extent holds 4294965248 bytes, the largest multiple of 2048 below 4 GiB. The first
    // mark lies 248 bytes before its end, the second early in the next extent and the third 10
    // bytes before the end of the file.
    for (long long at : {4294965000ll, 4294967296ll + 12345, 5368709120ll - 10}) {
      fseeko(f, at, SEEK_SET);
      fwrite("marks", 1, 5, f);
    }
    fclose(f);
  }
  qmtest::WriteFile(root + "/small.txt", "small");
  // 5 GiB exceed the 4700372992 bytes of the default DVD, so the job would be refused without the
  // dual-layer medium.
  ASSERT_EQ(MakeImage(root, image, kLBurnProjectData, "Big", nullptr, kLMediaDVDDualLayer), kLProcessCompleted);
  // Hashes through a pipe, so the 5 GiB are never held in the test's memory. The first 64
  // characters are the SHA-256 sum in hex; the file name after it is cut off.
  auto sum = [](const std::string& command) {
    auto r = RunTool({"sh", "-c", command + " | sha256sum"});
    return r.out.substr(0, 64);
  };
  std::string expected = sum("cat '" + big + "'");
  EXPECT_EQ(sum("7z x -so '" + image + "' big.bin"), expected);
  // isoinfo (cdrkit) extracts only a first extent, so its listing is read: two records
  auto l = RunTool({"isoinfo", "-l", "-J", "-i", image});
  // The space after the number keeps it from matching the start of a longer one. The second record
  // holds the remaining 1073743872 bytes.
  EXPECT_NE(l.out.find("4294965248 "), std::string::npos) << l.out;
  EXPECT_NE(l.out.find(std::to_string(5368709120ull - 4294965248ull) + " "), std::string::npos) << l.out;
  EXPECT_EQ(RunTool({"xorriso", "-indev", image, "-check_media", "--"}).exitCode, 0);
  auto z = RunTool({"7z", "l", image});
  EXPECT_NE(z.out.find("5368709120"), std::string::npos) << z.out;
}

// Directories and path tables over several sectors, UDF identifiers across blocks.
TEST(LBurnDataDiskTest, ManyFilesAndFoldersReadBack) {
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), image = dir.file("many.iso");
  // Counting from 1000 keeps all the names the same length.
  for (int i = 0; i < 150; ++i) std::filesystem::create_directories(root + "/folder number " + std::to_string(1000 + i));
  for (int i = 0; i < 400; ++i) {
    // A Joliet record takes 33 bytes and two per character, at least 87 for these names, so 400 of
    // them need 17 sectors or more.
    qmtest::WriteFile(root + "/folder number 1000/file with a long name " + std::to_string(i) + ".dat", std::to_string(i));
  }
  // The two types give UDF 1.02 and 2.50, so both revisions meet the large directories.
  for (int type : {kLBurnProjectData, kLBurnProjectBluray}) {
    ASSERT_EQ(MakeImage(root, image, type, "Many"), kLProcessCompleted);
    auto l = RunTool({"isoinfo", "-l", "-J", "-i", image});
    EXPECT_EQ(l.exitCode, 0);
    size_t folders = 0, files = 0;
    // The search position is set in the condition and moved on by one after a hit, so each
    // occurrence is counted once.
    for (size_t at = 0; (at = l.out.find("Directory listing of /folder number ", at)) != std::string::npos; ++at) ++folders;
    for (size_t at = 0; (at = l.out.find("file with a long name ", at)) != std::string::npos; ++at) ++files;
    EXPECT_EQ(folders, 150u);
    EXPECT_EQ(files, 400u);
    EXPECT_NE(l.out.find("file with a long name 399.dat"), std::string::npos);
    ExpectUdfTree(dir, root, image);
    EXPECT_EQ(RunTool({"xorriso", "-indev", image, "-check_media", "--"}).exitCode, 0);
    std::filesystem::remove(image);
  }
}

TEST(LBurnDataDiskTest, BlurayImageIsUdf250) {
  ASSERT_TRUE(qmtest::RequireTool("udfinfo"));
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), image = dir.file("bd.iso");
  MakeTree(dir, root);
  // The project type alone selects UDF 2.50 and the Blu-ray capacity; the tree is the same as in
  // the UDF 1.02 test.
  ASSERT_EQ(MakeImage(root, image, kLBurnProjectBluray, "Blu"), kLProcessCompleted);
  auto u = RunTool({"udfinfo", image});
  EXPECT_NE(u.out.find("udfrev=2.50"), std::string::npos) << u.out << u.err;
  ExpectUdfTree(dir, root, image);
  EXPECT_NE(RunTool({"7z", "l", "-tudf", image}).out.find(kNonLatin), std::string::npos);
}

TEST(LBurnDataDiskTest, StopOrUnwritableFolderLeavesNoFile) {
  qmtest::TempDir dir;
  std::string root = dir.file("tree");
  std::filesystem::create_directories(root);
  // 8 MiB in eight files, so that stopping at half falls well inside the data.
  for (int i = 0; i < 8; ++i) qmtest::WriteFile(root + "/f" + std::to_string(i), qmtest::RandomBytes(1 << 20, i));
  std::string out = dir.file("out");
  std::filesystem::create_directories(out);
  qmtest::WriteFile(out + "/disc.iso", "earlier image");
  // Taken with the earlier image in place, so equality afterwards means that no work file was
  // added and the image was not removed.
  auto before = Listing(out);
  {
    LAbstractFileSystem tree("Stop");
    LBurnFileAddFolderContent(tree.GetRoot(), root.c_str());
    // The path is a temporary string, which is fine because the job copies it.
    LBurnDataDisk job(tree, (out + "/disc.iso").c_str(), kLBurnProjectData);
    StopAt process(0.5);
    EXPECT_EQ(Process(process, job), kLProcessStopped);
  }
  EXPECT_EQ(Listing(out), before);
  EXPECT_EQ(qmtest::ReadFile(out + "/disc.iso"), "earlier image");

  // a folder that its user may not write, in a world-readable place: the job runs as
  // nobody when the test runs as root, who may write anywhere
  char base[] = "/tmp/qm_disc_ro.XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  // mkdtemp creates the folder for its owner alone; the other user needs to get through it to
  // reach the two folders inside.
  chmod(base, 0755);
  std::string locked = std::string(base) + "/locked", source = std::string(base) + "/tree";
  std::filesystem::create_directories(locked);
  std::filesystem::copy(root, source);
  chmod(source.c_str(), 0755);
  chmod(locked.c_str(), 0555);
  pid_t child = fork();
  if (child == 0) {
    // The group is changed first, since a process that has given up root may no longer change it.
    // Exit code 9 cannot be taken for the expected 5.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
    std::string error;
    LProcessResult result = MakeImage(source, locked + "/disc.iso", kLBurnProjectData, "RO", &error);
    // Packs the result and whether the path was named into the exit code, the child's only way to
    // report: failed is 2, so 2 * 2 + 1 = 5. _exit skips the destructors and exit handlers the
    // child inherited from the test.
    _exit(result * 2 + (error.find(locked + "/disc.iso") != std::string::npos ? 1 : 0));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kLProcessFailed * 2 + 1);  // failed, the path named
  EXPECT_TRUE(Listing(locked).empty());
  std::filesystem::remove_all(base);

  std::string error;
  // The job does not create missing folders on the way to the image; it fails and names the path.
  EXPECT_EQ(MakeImage(root, dir.file("missing/folder/disc.iso"), kLBurnProjectData, "RO", &error), kLProcessFailed);
  EXPECT_NE(error.find(dir.file("missing/folder/disc.iso")), std::string::npos) << error;
}

TEST(LBurnDataDiskTest, ShrunkOrVanishedSourceFailsAndLeavesNoImage) {
  qmtest::TempDir dir;
  std::string root = dir.file("tree");
  std::filesystem::create_directories(root);
  qmtest::WriteFile(root + "/keep.bin", qmtest::RandomBytes(5000, 1));
  qmtest::WriteFile(root + "/shrinks.bin", qmtest::RandomBytes(5000, 2));
  qmtest::WriteFile(root + "/vanishes.bin", qmtest::RandomBytes(5000, 3));
  for (const char* name : {"shrinks.bin", "vanishes.bin"}) {
    // The tree is built anew for each name and before the file is changed, so it still lists the
    // file at its old size. In the second round the shortened file is simply a 100-byte source,
    // and only the deleted one can fail.
    LAbstractFileSystem tree("Gone");
    LBurnFileAddFolderContent(tree.GetRoot(), root.c_str());
    std::string path = root + "/" + name;
    if (std::string(name) == "shrinks.bin") {
      ASSERT_EQ(truncate(path.c_str(), 100), 0);
    } else {
      ASSERT_EQ(unlink(path.c_str()), 0);
    }
    std::string image = dir.file("gone.iso");
    LBurnDataDisk job(tree, image.c_str(), kLBurnProjectData);
    StopAt process(2.0);
    EXPECT_EQ(Process(process, job), kLProcessFailed) << name;
    // The error has to name the source file at fault, not the image.
    EXPECT_NE(process.error.find(path), std::string::npos) << process.error;
    EXPECT_FALSE(std::filesystem::exists(image));
  }
}

TEST(LBurnDataDiskTest, FullDiskFailsWithTheImagePathAndLeavesNoFile) {
  qmtest::TempDir dir;
  std::string root = dir.file("tree"), image = dir.file("full.iso");
  std::filesystem::create_directories(root);
  qmtest::WriteFile(root + "/data.bin", qmtest::RandomBytes(3 << 20, 7));
  // The 3 MiB source cannot fit under a file size limit of 1 MiB, so writing breaks off partway,
  // as on a full disk. The result is packed as in the read-only test, 5 again being the expected
  // value.
  int status = qmtest::RunUnderFileSizeLimit(1 << 20, [&] {
    std::string error;
    LProcessResult result = MakeImage(root, image, kLBurnProjectData, "Full", &error);
    return result * 2 + (error.find(image) != std::string::npos ? 1 : 0);
  });
  EXPECT_EQ(status, kLProcessFailed * 2 + 1);
  // The source tree is all that may remain: neither the image nor its work file.
  EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"tree"});
}

TEST(LBurnDataDiskTest, CapacityRefusesOneSectorTooMany) {
  qmtest::TempDir dir;
  uint64_t capacity = 0;
  uint32_t seconds = 0;
  LProcessInterfaceVoid none;
  ASSERT_TRUE(LDiskGetCapacityTemplate(none, capacity, seconds, kLMediaDVD));
  EXPECT_EQ(capacity * 2048, 4700372992ull);
  std::string root = dir.file("tree");
  std::filesystem::create_directories(root);
  std::string big = root + "/big.bin";
  qmtest::WriteFile(big, "");
  // find the file size whose image is exactly the capacity, then one sector more
  LAbstractFileSystem probe("Fit");
  LBurnFileAddFolderContent(probe.GetRoot(), root.c_str());
  // With the file still empty, this is what the image needs besides file data. Each 2048 bytes of
  // data then add one sector, which gives the exact size to aim for.
  uint64_t overhead = LDiscImageWriter(probe, {}).GetTotalSectors();
  for (uint64_t extra : {0, 1}) {
    // The file is sparse, so a full disc's worth of data costs no space.
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>((capacity - overhead + extra) * 2048)), 0);
    LAbstractFileSystem tree("Fit");
    LBurnFileAddFolderContent(tree.GetRoot(), root.c_str());
    // The file is over 4 GiB and needs a second extent, yet the total must grow by its data
    // sectors alone. The exact fit is only computed, not written.
    EXPECT_EQ(LDiscImageWriter(tree, {}).GetTotalSectors(), capacity + extra);
    if (extra == 1) {
      std::string image = dir.file("big.iso");
      LBurnDataDisk job(tree, image.c_str(), kLBurnProjectData);
      StopAt process(2.0);
      EXPECT_EQ(Process(process, job), kLProcessFailed);
      EXPECT_EQ(process.error, "The files do not fit on the disc.");
      EXPECT_EQ(job.GetBurnErrorCode(), kLBurnErrorDoesNotFit);
      // The refusal comes before the sink is opened, so there is no file to clean up.
      EXPECT_FALSE(std::filesystem::exists(image));
    }
  }
}

}  // namespace

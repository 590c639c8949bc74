// The cache index: which entries a look-up finds, the coverage of a range, and
// "cache.cmdt" against a reader and files of Python's own, written from the format's table.
#include "engine/cache_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// Gives each test a folder and a manager of its own. The helpers use the one state text "clip", so
// the entries share a list and must be told apart by type, size, version and range.
class CacheIndex : public ::testing::Test {
protected:
  // The id's constructor reads the preview size, so it is set before any entry is made; video
  // entries become 320 by 180, which the expected Python output repeats.
  void SetUp() override { QMSetPreviewResolution(320, 180); }

  // A cached range of the state "clip" whose files exist.
  QMCacheFile Entry(int type, int start, int end, int target = -1) {
    QMCacheID id;
    QMClipState state;
    state.text = "clip";
    state.in = start;
    state.out = end;
    QMCacheManager::GetCacheID(state, type, id);
    QMCacheFile entry;
    // Makes real files, because look-ups ignore entries whose files are missing. The entry is not
    // added to the index; that is left to the test.
    manager.CreateCacheFile(id, entry);
    // Without a target the entry counts as complete; a larger target makes it one still being
    // written.
    entry.targetLength = target < 0 ? end - start : target;
    return entry;
  }
  // An id to ask with, without files. Its version stays -1 and so means the current one.
  QMCacheID Wanted(int type, int start, int end) {
    QMCacheID id;
    QMClipState state;
    state.text = "clip";
    state.in = start;
    state.out = end;
    QMCacheManager::GetCacheID(state, type, id);
    return id;
  }
  std::vector<std::pair<int, int>> Ranges(const QMCacheFileList& list) {
    std::vector<std::pair<int, int>> ranges;
    for (const QMCacheFile& entry : list) ranges.emplace_back(entry.GetStart(), entry.GetEnd());
    return ranges;
  }
  std::vector<std::pair<int, int>> Gaps(const QMCacheID& id, bool target) {
    QMCacheFileList regions;
    manager.GetUncachedRegions(id, regions, target);
    return Ranges(regions);
  }
  size_t Count() {
    QMCacheFileTree all;
    // The list of "clip" is split into one node per type, all under the same key. The sum relies
    // on the tree keeping nodes of equal keys side by side.
    for (int type : {2, 4, 5, 6, 7}) manager.GetCacheFiles(type, all);
    size_t n = 0;
    for (const auto& node : all) n += node.value->GetCount();
    return n;
  }

  // Declared before the manager, whose initializer uses its path; it is therefore also destroyed
  // after it.
  qmtest::TempDir dir;
  QMCacheManager manager{dir.path().c_str(), dir.file("cache.cmdt").c_str()};
  LProcessInterfaceVoid process;
};

TEST_F(CacheIndex, RegionsJoinOnlyWhereTheyTouch) {
  struct Case {
    std::vector<std::pair<int, int>> entries;
    bool covers0To2000;
  };
  // Touching at 1000 is enough to join, a gap from 1000 to 1500 is not. [500, 2000) reaches the
  // end but misses the start, and an empty list covers nothing.
  const Case cases[] = {
      {{{0, 1000}, {1000, 2000}}, true},
      {{{0, 1000}, {1500, 2000}}, false},
      {{{0, 1500}, {1000, 2000}}, true},
      {{{500, 2000}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    QMCacheFileList list;
    // The entries are given in start order, as merging needs it, and the list is built by hand
    // because IsRegionCached does not look at the index.
    for (auto [start, end] : c.entries) list.AddBottom(new QMCacheFile(Entry(6, start, end)));
    EXPECT_EQ(QMCacheManager::IsRegionCached(list, 0, 2000), c.covers0To2000) << c.entries.size();
  }
}

TEST_F(CacheIndex, GapsOfAnIdAndEntriesStillBeingWritten) {
  const QMCacheID whole = Wanted(6, 0, 5000);
  // With nothing cached the whole id comes back as one region.
  EXPECT_EQ(Gaps(whole, false), (std::vector<std::pair<int, int>>{{0, 5000}}));
  ASSERT_TRUE(manager.AddCacheFile(Entry(6, 2000, 3000)));
  EXPECT_EQ(Gaps(whole, false), (std::vector<std::pair<int, int>>{{0, 2000}, {3000, 5000}}));
  EXPECT_FALSE(manager.IsFullyCached(whole));
  // The end is exclusive: [2000, 3000) holds 2999 but not 3000.
  EXPECT_TRUE(manager.IsPositionCached(whole, 2999));
  EXPECT_FALSE(manager.IsPositionCached(whole, 3000));

  // [0, 500) written so far of a planned 3000: only the flag counts the plan.
  ASSERT_TRUE(manager.AddCacheFile(Entry(6, 0, 500, 3000)));
  // The planned 3000 carries the cursor past [2000, 3000) as well, so only the tail is left.
  EXPECT_EQ(Gaps(whole, true), (std::vector<std::pair<int, int>>{{3000, 5000}}));
  // Counting what is written, the cursor stops at 500, then jumps from 2000 to 3000, which gives
  // two gaps.
  EXPECT_EQ(Gaps(whole, false), (std::vector<std::pair<int, int>>{{500, 2000}, {3000, 5000}}));
  // These two close the gaps: [0, 500), [500, 2000), [2000, 3000) and [3000, 5000) now touch end
  // to end.
  ASSERT_TRUE(manager.AddCacheFile(Entry(6, 500, 2000)));
  ASSERT_TRUE(manager.AddCacheFile(Entry(6, 3000, 5000)));
  EXPECT_TRUE(manager.IsFullyCached(whole));

  QMCacheFileList list;
  manager.GetCacheFiles(whole, list, true);
  // [3000, 5000) lies outside and is dropped; the first entry loses its part before 400 and the
  // third its part after 2500.
  QMCacheManager::RemoveCacheFilesOutsideOfRegion(list, 400, 2500);
  EXPECT_EQ(Ranges(list), (std::vector<std::pair<int, int>>{{400, 500}, {500, 2000}, {2000, 2500}}));
}

TEST_F(CacheIndex, LookUpsMatchTypeSizeVersionAndFilesOnDisk) {
  QMCacheFile video = Entry(6, 0, 1000);
  QMCacheFile sound = Entry(4, 0, 1000);
  QMCacheFile oldVideo = Entry(6, 1000, 2000);
  // One below video's current version 5, so a look-up for the current version must skip it.
  oldVideo.id.fileVersion = 4;
  QMCacheFile vanished = Entry(6, 2000, 3000);
  for (const QMCacheFile* entry : {&video, &sound, &oldVideo, &vanished}) ASSERT_TRUE(manager.AddCacheFile(*entry));
  // Only the data file goes. The index file stays, which shows that one missing file is enough to
  // hide an entry.
  ASSERT_EQ(unlink(vanished.dataFilePath.GetString()), 0);

  QMCacheFileList found;
  QMCacheID current = Wanted(6, 0, 5000);
  current.fileVersion = 5;
  ASSERT_TRUE(manager.GetCacheFiles(current, found, false));
  EXPECT_EQ(Ranges(found), (std::vector<std::pair<int, int>>{{0, 1000}}));  // -1 is 5; 4 never
  // Ids made from here on ask for 640 by 360, so the video entries no longer match. Sound entries
  // have size 0 and are still found.
  QMSetPreviewResolution(640, 360);
  EXPECT_FALSE(manager.GetCacheFiles(Wanted(6, 0, 5000), found, false));
  EXPECT_TRUE(manager.GetCacheFiles(Wanted(4, 0, 5000), found, false));

  QMCacheFile got;
  EXPECT_TRUE(manager.GetCacheFile(Wanted(4, 0, 1000), got));
  EXPECT_EQ(got.dataFilePath.GetString(), std::string(sound.dataFilePath.GetString()));
  // GetCacheFile wants the exact range: 0 to 999 fails although the entry covers it.
  EXPECT_FALSE(manager.GetCacheFile(Wanted(4, 0, 999), got));

  EXPECT_FALSE(manager.AddCacheFile(video));  // equal, with its files
  // Removing leaves the files on disk, so the same entry can be added again.
  manager.RemoveCacheFile(video);
  EXPECT_TRUE(manager.AddCacheFile(video));
  // Takes all three video entries, including the old version and the one without its data file;
  // only the sound entry remains.
  manager.ClearCache(6);
  EXPECT_EQ(Count(), 1u);
  EXPECT_FALSE(LFile::TestFileExists(video.indexFilePath.GetString()));
  EXPECT_TRUE(LFile::TestFileExists(sound.dataFilePath.GetString()));
}

// Workers add, look up and save at once; under ThreadSanitizer a look-up outside the
// lock shows.
TEST_F(CacheIndex, WorkersShareTheIndex) {
  // Made before the threads start: 20 video entries at even and 20 sound entries at odd steps,
  // each 100 long.
  std::vector<QMCacheFile> entries;
  for (int i = 0; i < 40; ++i) entries.push_back(Entry(i % 2 ? 4 : 6, i * 100, i * 100 + 100));
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      // Worker w takes w, w + 4, w + 8 and so on, so each entry is added once. Saves happen at 0,
      // 10, 20 and 30, in workers 0 and 2, while the others change the tree.
      for (int i = w; i < 40; i += 4) {
        manager.AddCacheFile(entries[size_t(i)]);
        manager.IsFullyCached(Wanted(6, 0, 4000));
        manager.UpdateCacheFileDuration(entries[size_t(i)].id, i * 100, i * 100 + 100, 100);
        if (i % 10 == 0) manager.SaveToFile();
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(Count(), 40u);
  // Video covers [0, 100), [200, 300) up to [3800, 3900), leaving 20 gaps, the last of them [3900,
  // 4000). Sound entries must not fill them.
  EXPECT_EQ(Gaps(Wanted(6, 0, 4000), false).size(), 20u);
}

TEST_F(CacheIndex, FilesAreNamedByType) {
  QMCacheFile video = Entry(6, 0, 1000);
  QMCacheFile peaks = Entry(5, 0, 1000);
  const std::string index = video.indexFilePath.GetString();
  // With the folder cut off, the rest must begin with "/0"; rfind at position 0 tests just the
  // prefix.
  EXPECT_EQ(index.substr(dir.path().size()).rfind("/0", 0), 0u) << index;
  EXPECT_EQ(index.substr(index.size() - 18), ".video.INDEX.cache");
  const std::string data = video.dataFilePath.GetString();
  EXPECT_EQ(data.substr(data.size() - 12), ".video.cache");
  EXPECT_TRUE(peaks.indexFilePath.IsEmpty());
  EXPECT_NE(std::string(peaks.dataFilePath.GetString()).find(".soundPeaks.cache"), std::string::npos);
  // Type 3 lies between two known types but is none itself.
  EXPECT_EQ(QMGetCurrentCacheFileVersion(3), -1);
  EXPECT_STREQ(GetCacheTypeName(9), "unknown");
}

// The format's table, read by Python: file header, root, records of ten value chunks.
const char* kPythonReader = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
magic, fmt, ftype, fver = struct.unpack_from('<4sHIH', data, 0)
assert magic == b'lsdf' and fmt == 1 and data[6:10] == b'tdmc' and fver == 4, (magic, fmt, ftype, fver)
assert data[-4:] == b'lsdf'
rid, rtype, rsize = struct.unpack_from('<HHQ', data, 12)
assert rid == 0 and rtype == 0 and 24 + rsize + 4 == len(data)
at = 24
while at < 24 + rsize:
    cid, ctype, csize = struct.unpack_from('<HHQ', data, at)
    body, at = data[at + 12:at + 12 + csize], at + 12 + csize
    assert cid == 0 and ctype == 0
    fields, inner = [], 0
    while inner < len(body):
        vid, vtype, vsize = struct.unpack_from('<HHQ', body, inner)
        value = body[inner + 12:inner + 12 + vsize]
        inner += 12 + vsize
        if vtype == 6:
            assert value.endswith(b'\0')
            value = value[:-1].decode()
        else:
            assert vtype == 2 and vsize == 4
            value = struct.unpack('<i', value)[0]
        fields.append((vid, value))
    assert [f[0] for f in fields] == list(range(1, 11)), fields
    v = dict(fields)
    print(v[1], v[2], v[3], v[4], 'index' if v[5] else '-', v[6].rsplit('.', 2)[-2], v[7], v[8], v[9], v[10])
)";

TEST_F(CacheIndex, TheIndexFileReadsBackInPython) {
  ASSERT_TRUE(manager.AddCacheFile(Entry(6, 0, 1000)));
  ASSERT_TRUE(manager.AddCacheFile(Entry(5, 0, 60000)));
  ASSERT_TRUE(manager.SaveToFile());
  const std::string script = dir.file("read.py");
  ASSERT_TRUE(qmtest::WriteFile(script, kPythonReader));
  qmtest::ToolResult read = qmtest::RunTool({qmtest::PythonProgram(), script, manager.GetIndexFilePath()});
  // A failed assert in the script ends it with a nonzero exit code, so the layout has been checked
  // before the text is compared.
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // Newest first within the one state text; sizes 0 for sound; version -1 written as current.
  EXPECT_EQ(read.out, "clip 5 0 60000 - soundPeaks 60000 0 0 1\nclip 6 0 1000 index video 1000 320 180 5\n");

  // A stopped load answers true and leaves the index as it was.
  struct Stopping : LProcessInterfaceVoid {
    bool IsToStop() override { return true; }
  } stopping;
  // A second manager on the same index file starts with an empty tree, so what it finds can only
  // come from loading.
  QMCacheManager again(dir.path().c_str(), manager.GetIndexFilePath());
  ASSERT_TRUE(again.LoadFromFile(stopping));
  QMCacheFileTree none;
  again.GetCacheFiles(6, none);
  EXPECT_TRUE(none.IsEmpty());
  ASSERT_TRUE(again.LoadFromFile(process));
  QMCacheFile got;
  QMCacheID id = Wanted(6, 0, 1000);
  EXPECT_TRUE(again.GetCacheFile(id, got));
  // The file holds no speed, so this is the value a loaded entry starts with.
  EXPECT_EQ(got.id.clipState.speedChange, 1.0);
}

// Records written by Python: what each one holds decides whether it loads.
const char* kPythonWriter = R"(
import struct, sys
out, data_path, index_path = sys.argv[1], sys.argv[2], sys.argv[3]
def chunk(cid, ctype, body):
    return struct.pack('<HHQ', cid, ctype, len(body)) + body
def s(cid, text):
    return chunk(cid, 6, text.encode() + b'\0')
def i(cid, value):
    return chunk(cid, 2, struct.pack('<i', value))
def record(state, ctype, start, end, index, data, target, w, h, extra=b'', skip=()):
    values = [s(1, state), i(2, ctype), i(3, start), i(4, end), s(5, index), s(6, data), i(7, target),
              i(8, w), i(9, h), i(10, 5 if ctype == 6 else 1)]
    body = b''.join(v for n, v in enumerate(values, 1) if n not in skip)
    return chunk(0, 0, extra + body)
records = [
    record('done', 6, 0, 1000, index_path, data_path, 1000, 320, 180, extra=i(77, 1)),
    record('writing', 6, 0, 500, index_path, data_path, 3000, 320, 180),
    record('nodata', 4, 0, 1000, '', '', 1000, 0, 0, skip=(6,)),
    record('toolong', 4, 0, 1000, '', '/' + 'x' * 5000, 1000, 0, 0),
    record('sound', 4, 0, 1000, '', data_path, 1000, 0, 0),
    record('overflow', 6, 1000, -2**31, index_path, data_path, 1000, 320, 180),
]
root = chunk(0, 0, chunk(9, 2, struct.pack('<i', 1)) + b''.join(records))
open(out, 'wb').write(b'lsdf' + struct.pack('<H', 1) + b'tdmc' + struct.pack('<H', 4) + root + b'lsdf')
)";

TEST_F(CacheIndex, RecordsOfAnotherWriterLoadAsTheirContentSays) {
  // Lends its two existing files to the Python records, as a record whose files are missing would
  // be refused whatever else it holds.
  QMCacheFile files = Entry(6, 0, 1000);
  const std::string script = dir.file("write.py");
  const std::string index = dir.file("python.cmdt");
  ASSERT_TRUE(qmtest::WriteFile(script, kPythonWriter));
  qmtest::ToolResult wrote = qmtest::RunTool({qmtest::PythonProgram(), script, index,
                                              files.dataFilePath.GetString(), files.indexFilePath.GetString()});
  ASSERT_EQ(wrote.exitCode, 0) << wrote.err;
  QMCacheManager loaded(dir.path().c_str(), index.c_str());
  ASSERT_TRUE(loaded.LoadFromFile(process));
  std::vector<std::string> states;
  QMCacheFileTree all;
  // Sound is fetched first, yet "done", a video state, is expected first: the tree is walked in
  // the order of its keys.
  for (int type : {4, 6}) loaded.GetCacheFiles(type, all);
  for (const auto& node : all) states.push_back(node.key.GetString());
  // The unknown chunks pass; the record in progress, the one without a data path (which
  // must not take the path of the record before), the path too long to use and the range
  // whose length does not fit an int do not.
  EXPECT_EQ(states, (std::vector<std::string>{"done", "sound"}));
}

TEST_F(CacheIndex, DamagedIndexFilesAreRefusedWithTheTreeKept) {
  ASSERT_TRUE(manager.LoadFromFile(process));  // no file yet
  ASSERT_TRUE(manager.AddCacheFile(Entry(6, 0, 1000)));
  const QMCacheFile sound = Entry(4, 0, 1000);
  ASSERT_TRUE(manager.AddCacheFile(sound));
  ASSERT_TRUE(manager.SaveToFile());
  const std::string good = qmtest::ReadFile(manager.GetIndexFilePath());
  // The tree now holds one entry and the file two, so a load that replaced the tree with the full
  // file would show in the count.
  manager.RemoveCacheFile(sound);
  ASSERT_EQ(Count(), 1u);
  std::vector<std::string> damaged;
  // The cuts fall in the file header, in the first record's chunk header, in the middle, and one
  // byte before the end, where only the trailer suffers.
  for (size_t cut : {size_t(5), size_t(30), good.size() / 2, good.size() - 1}) damaged.push_back(good.substr(0, cut));
  std::string type = good;
  // Bytes 6 to 9 hold the file type, so this is a chunk file of another kind.
  type[6] = 'x';
  damaged.push_back(type);
  std::string size = good;
  size[24 + 4] = char(0xFF);  // the first record's size runs past its container
  damaged.push_back(size);
  for (const std::string& bytes : damaged) {
    ASSERT_TRUE(qmtest::WriteFile(manager.GetIndexFilePath(), bytes));
    EXPECT_FALSE(manager.LoadFromFile(process)) << bytes.size();
    EXPECT_EQ(Count(), 1u);
  }
  ASSERT_TRUE(qmtest::WriteFile(manager.GetIndexFilePath(), good));
  ASSERT_TRUE(manager.LoadFromFile(process));
  // The undamaged file brings the sound entry back, since RemoveCacheFile had left its data file
  // on disk.
  EXPECT_EQ(Count(), 2u);
}

}  // namespace

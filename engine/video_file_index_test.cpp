// The index file: written byte for byte as documented (read back by Python's struct),
// legacy files read, and damaged or hostile files refused without harm.
#include "engine/video_file_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/video_index_test_support.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

// Entry i gets the decode time i * 512 - 1024, so the first two are negative, and entry 2 has no
// presentation time. Entry 4 becomes 1024, 2048 + 1024 = 3072 and a key frame. The tests below
// rely on these numbers. A failed Reserve ends this function but not the calling test.
void Fill(LVideoFileIndex& index, int count) {
  ASSERT_TRUE(index.Reserve(size_t(count)));
  index.count = count;
  index.duration = 4321;
  for (int i = 0; i < count; ++i) {
    index.entries[size_t(i)].timeStamp = int64_t(i) * 512 - 1024;
    index.entries[size_t(i)].presentationTimeStamp = i == 2 ? INT64_MIN : int64_t(i) * 512 + (i % 3) * 1024;
    index.entries[size_t(i)].keyFrame = i % 4 == 0;
  }
}

// A chunk file built in Python from the documented layout: header fields, then chunks.
const char* kWriter = R"PY(
import struct, sys
args = sys.stdin.read().split()
path, magic, version, layout = args[0], int(args[1]), int(args[2]), args[3]
count = 3
entries = [(i * 100, i * 100 + 50, 1 if i == 0 else 0) for i in range(count)]
def chunk(cid, ctype, body): return struct.pack('<HHQ', cid, ctype, len(body)) + body
cnt = chunk(0, 2, struct.pack('<i', count))
dur = chunk(1, 2, struct.pack('<i', 120))
if layout == 'legacy':
    items = b''.join(chunk(6, 0, chunk(7, 3, struct.pack('<q', t)) + chunk(8, 3, struct.pack('<q', p)) +
                     chunk(9, 1, bytes([k * 7]))) for t, p, k in entries)
    ents = chunk(5, 0, items)
else:
    ents = chunk(5, 7, b''.join(struct.pack('<qqB', *e) for e in entries))
body = ents + cnt + dur if layout == 'blobfirst' else cnt + dur + chunk(99, 6, b'skip\0') + ents
open(path, 'wb').write(b'lsdf' + struct.pack('<HIH', 1, magic, version) + chunk(0, 0, body) + b'lsdf')
print('ok')
)PY";

// Writes the bytes as a file and loads it into index. The write is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value.
LProcessResult LoadBytes(const std::string& path, const std::string& bytes, LVideoFileIndex& index) {
  EXPECT_TRUE(qmtest::WriteFile(path, bytes));
  LProcessInterfaceVoid process;
  return index.LoadFromFile(process, path.c_str());
}

}  // namespace

TEST(VideoFileIndexFile, SavedBytesFollowTheDocumentedLayoutAndLoadBack) {
  qmtest::TempDir dir;
  LVideoFileIndex index;
  Fill(index, 5);
  LProcessInterfaceVoid process;
  const std::string path = dir.file("index.cache");
  ASSERT_EQ(index.SaveToFile(process, path.c_str()), kLProcessCompleted);
  // The offsets add up from the front: 12 bytes of file header, 12 of root chunk header, then
  // count and duration as chunks of 12 + 4 bytes. That puts the count at 36, the duration at 52
  // and the first entry at 68. Five entries of 17 bytes and the closing mark make 157 bytes. The
  // asserts stand before the first print, so a wrong header leaves no lines to compare.
  const char* reader = R"PY(
import struct, sys
d = open(sys.stdin.read().strip(), 'rb').read()
n = struct.unpack_from('<i', d, 36)[0]
assert d[0:4] == b'lsdf' and d[-4:] == b'lsdf' and len(d) == 72 + 17 * n
assert struct.unpack_from('<HIHHHQ', d, 4) == (1, 15, 1, 0, 0, 44 + 17 * n)
assert struct.unpack_from('<HHQ', d, 24) == (0, 2, 4) and struct.unpack_from('<HHQ', d, 40) == (1, 2, 4)
assert struct.unpack_from('<HHQ', d, 56) == (5, 7, 17 * n)
print(n, struct.unpack_from('<i', d, 52)[0])
for i in range(n): print(*struct.unpack_from('<qqB', d, 68 + 17 * i))
)PY";
  std::vector<std::string> lines = qmtest::PythonLines(reader, path);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "5 4321");
  EXPECT_EQ(lines[1], "-1024 0 1");
  EXPECT_EQ(lines[3], "0 -9223372036854775808 0");
  EXPECT_EQ(lines[5], "1024 3072 1");

  LVideoFileIndex loaded;
  ASSERT_EQ(loaded.LoadFromFile(process, path.c_str()), kLProcessCompleted);
  ASSERT_EQ(loaded.count, 5);
  EXPECT_EQ(loaded.duration, 4321);
  // Compares 85 bytes, five times two 64-bit times and a flag byte.
  EXPECT_EQ(std::memcmp(loaded.entries.GetData(), index.entries.GetData(), 5 * 17), 0);
}

TEST(VideoFileIndexFile, IdentifiersVersionsAndChunkOrder) {
  qmtest::TempDir dir;
  // The layout picks the branch in kWriter: "legacy" nests a chunk for each field of an entry,
  // "blob" packs the entries into one chunk, "blobfirst" puts that chunk ahead of the count. The
  // first two also carry a chunk with the id 99 before the entries, so a load shows that an
  // unknown chunk is passed over.
  struct Case {
    const char* name;
    uint32_t magic;
    int version;
    const char* layout;
    bool loads;
  } cases[] = {
      {"current", 15, 1, "blob", true},
      {"legacy identifier", 0x6C766478, 1, "blob", true},
      {"legacy entries", 0x6C766478, 0, "legacy", true},
      {"version 2", 15, 2, "blob", false},
      {"other identifier", 16, 1, "blob", false},
      {"entries before the count", 15, 1, "blobfirst", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("f.cache");
    // The script splits its input at white space, so neither the path nor a layout name may
    // contain any. It prints ok after the file is written.
    ASSERT_EQ(qmtest::PythonLines(kWriter, path + " " + std::to_string(c.magic) + " " + std::to_string(c.version) +
                                               " " + c.layout),
              std::vector<std::string>{"ok"});
    LVideoFileIndex index;
    LProcessInterfaceVoid process;
    ASSERT_EQ(index.LoadFromFile(process, path.c_str()), c.loads ? kLProcessCompleted : kLProcessFailed);
    if (!c.loads) {
      EXPECT_EQ(index.count, 0);
      continue;
    }
    ASSERT_EQ(index.count, 3);
    EXPECT_EQ(index.duration, 120);
    EXPECT_EQ(indextest::Value(index.entries[2].timeStamp), 200);
    EXPECT_EQ(indextest::Value(index.entries[2].presentationTimeStamp), 250);
    // The legacy layout stores this flag as the byte 7, which must come back as 1.
    EXPECT_EQ(indextest::Value(index.entries[0].keyFrame), 1);
    EXPECT_EQ(indextest::Value(index.entries[1].keyFrame), 0);
  }
}

// Counts that do not match the entries, or that ask for more memory than the file could
// fill, are refused before anything is allocated.
TEST(VideoFileIndexFile, MismatchedAndHostileCountsAreRefused) {
  qmtest::TempDir dir;
  LVideoFileIndex index;
  Fill(index, 4);
  LProcessInterfaceVoid process;
  const std::string path = dir.file("good.cache");
  ASSERT_EQ(index.SaveToFile(process, path.c_str()), kLProcessCompleted);
  const std::string good = qmtest::ReadFile(path);
  // Returns a copy of the good file with four bytes replaced: offset 36 is the value of the count,
  // 52 that of the duration. memcpy writes in the host's byte order, so this fits the file on a
  // little-endian machine.
  auto withInt = [&](size_t at, int32_t value) {
    std::string bytes = good;
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  // The root holding only the count and the duration.
  std::string withoutEntries = good.substr(0, 56) + "lsdf";
  // Two chunks of 16 bytes. The size field of the root is at offset 16 and still says 44 + 17 * 4
  // = 112; left so, the file could be refused for its length and not for the missing entries.
  const uint64_t rootSize = 32;
  std::memcpy(&withoutEntries[16], &rootSize, 8);
  // The blob holds four entries, 68 bytes, while a count of 3 stands for 51 and 5 for 85. The
  // count 0x7FFFFFFF would ask for about 36.5 GB.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"count one short of the blob", withInt(36, 3)},
      {"count one beyond the blob", withInt(36, 5)},
      {"count of gigabytes", withInt(36, 0x7FFFFFFF)},
      {"negative count", withInt(36, -1)},
      {"negative duration", withInt(52, -5)},
      {"count without entries", withoutEntries},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LVideoFileIndex loaded;
    EXPECT_EQ(LoadBytes(dir.file("bad.cache"), c.bytes, loaded), kLProcessFailed);
    EXPECT_EQ(loaded.count, 0);
    // Looks at the capacity too, because a load that reserved memory and then reset the count
    // would pass the check above.
    EXPECT_EQ(loaded.GetCapacity(), 0u);
  }
}

TEST(VideoFileIndexFile, EveryPrefixAndMutationLoadsOrFailsCleanly) {
  qmtest::TempDir dir;
  LVideoFileIndex index;
  Fill(index, 6);
  LProcessInterfaceVoid process;
  const std::string path = dir.file("good.cache");
  ASSERT_EQ(index.SaveToFile(process, path.c_str()), kLProcessCompleted);
  const std::string good = qmtest::ReadFile(path);
  // Six entries make a file of 72 + 102 = 174 bytes. The prefixes run from the empty file to one
  // that lacks just the last byte of the closing mark.
  for (size_t n = 0; n < good.size(); ++n) {
    LVideoFileIndex loaded;
    EXPECT_EQ(LoadBytes(dir.file("cut.cache"), good.substr(0, n), loaded), kLProcessFailed) << n;
  }
  // Four bytes are set aside for each of the 1000 changes; the first two choose the place and the
  // third the change.
  std::string noise = qmtest::RandomBytes(4000, 53);
  for (size_t i = 0; i < 1000; ++i) {
    std::string bytes = good;
    // The XOR value lies between 1 and 255, so the byte does change. Noise bytes 1 and 4 give 260,
    // which modulo 174 is offset 86.
    bytes[(size_t(uint8_t(noise[4 * i])) * 256 + uint8_t(noise[4 * i + 1])) % bytes.size()] ^=
        char(1 + uint8_t(noise[4 * i + 2]) % 255);
    LVideoFileIndex loaded;
    LProcessResult result = LoadBytes(dir.file("mutated.cache"), bytes, loaded);
    // Both results are right, since a changed time stamp still makes a readable file. What must
    // hold is that a loaded count stays within the memory reserved and that a failed load leaves
    // no entries.
    if (result == kLProcessCompleted) {
      EXPECT_LE(size_t(loaded.count), loaded.GetCapacity());
    } else {
      EXPECT_EQ(loaded.count, 0);
    }
  }
}

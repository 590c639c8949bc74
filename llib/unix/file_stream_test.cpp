// Typed streams over files, and chunk files written to disk and read back: checked byte by
// byte by an independent reader (python's struct) and read safely when cut or damaged.
#include "llib/unix/file_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/chunk_file_walker.h"
#include "testsupport/test_support.h"

namespace {

// The chunk-file layout as an outside reader understands it: it checks the header, the
// trailer and that every size fits its container exactly, and prints each chunk.
const char kPythonWalker[] = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
magic, version, ftype, fversion = struct.unpack_from('<4sHIH', data, 0)
assert magic == b'lsdf' and version == 1, (magic, version)
assert data[-4:] == b'lsdf', data[-4:]
out = ['file %d %d' % (ftype, fversion)]
def walk(start, end, depth):
    at = start
    while at < end:
        assert end - at >= 12, 'header cut'
        cid, ctype, size = struct.unpack_from('<HHQ', data, at)
        body = data[at + 12:at + 12 + size]
        assert at + 12 + size <= end, 'body past its container'
        pad = '  ' * depth
        if ctype == 0:
            out.append('%s%d container' % (pad, cid))
            walk(at + 12, at + 12 + size, depth + 1)
        elif ctype == 1:
            assert size == 1 and body in (b'\0', b'\1')
            out.append('%s%d bool %d' % (pad, cid, body[0]))
        elif ctype == 2:
            assert size == 4
            out.append('%s%d int %d' % (pad, cid, struct.unpack('<i', body)[0]))
        elif ctype == 3:
            assert size == 8
            out.append('%s%d int64 %d' % (pad, cid, struct.unpack('<q', body)[0]))
        elif ctype == 4:
            assert size == 4
            out.append('%s%d float %r' % (pad, cid, struct.unpack('<f', body)[0]))
        elif ctype == 6:
            assert size >= 1 and body[-1] == 0 and b'\0' not in body[:-1]
            out.append('%s%d text %s' % (pad, cid, body[:-1].decode('utf-8')))
        elif ctype == 7:
            out.append('%s%d blob %s' % (pad, cid, body.hex()))
        else:
            raise SystemExit('unknown type %d' % ctype)
        at += 12 + size
    assert at == end
rid, rtype, rsize = struct.unpack_from('<HHQ', data, 12)
assert rid == 0 and rtype == 0
assert 24 + rsize + 4 == len(data), 'root size'
walk(24, 24 + rsize, 0)
print('\n'.join(out))
)";

// Gives an empty string on success, else the step that failed, so the callers' ASSERT_EQ prints
// it. The chunks cover nesting, a container followed by more chunks, an empty text and a blob with
// a zero byte. The writer is declared after the file and so is destroyed first, while the file is
// still open.
std::string WriteSample(const std::string& path) {
  LOutputStreamFile out(path.c_str());
  LSDFWriter<LOutputStreamFile> writer;
  if (!writer.Open(out, LSDFFileType("cmdt"), 4)) return "not opened";
  writer.WriteString(1, "Übersicht.mov");
  writer.StartContainer(2);
  writer.WriteInt(3, -123456);
  writer.WriteInt64(4, 9876543210123LL);
  writer.StartContainer(5);
  writer.WriteBool(6, true);
  // 0.5 is exact in binary, so it prints the same from a 4-byte float in any reader.
  writer.WriteFloat(7, 0.5f);
  writer.EndContainer(5);
  // The length is passed because the blob starts with a zero byte, where a C string would end.
  writer.WriteBlob(8, "\x00\xff\x10", 3);
  writer.EndContainer(2);
  writer.WriteString(9, "");
  return writer.Close() ? "" : "not closed";
}

TEST(FileStream, AChunkFileOnDiskIsWhatAnOutsideReaderExpects) {
  ASSERT_TRUE(qmtest::RequireTool("python3"));
  qmtest::TempDir dir;
  std::string path = dir.file("cache.cmdt");
  ASSERT_EQ(WriteSample(path), "");
  auto walked = qmtest::RunTool({"python3", "-c", kPythonWalker, path});
  ASSERT_EQ(walked.exitCode, 0) << walked.err;
  // The file type packs the four letters with the first one highest: "cmdt" is 0x636D6474, or
  // 1668113524. The indents show the depth of the containers.
  EXPECT_EQ(walked.out,
            "file 1668113524 4\n"
            "1 text Übersicht.mov\n"
            "2 container\n"
            "  3 int -123456\n"
            "  4 int64 9876543210123\n"
            "  5 container\n"
            "    6 bool 1\n"
            "    7 float 0.5\n"
            "  8 blob 00ff10\n"
            "9 text \n");
}

TEST(FileStream, ChunkFilesReadBackThroughTheBufferedFileAndSurviveDamage) {
  qmtest::TempDir dir;
  std::string path = dir.file("index.dat");
  ASSERT_EQ(WriteSample(path), "");
  // Each chunk reads as id:type#index within its container. 8:7#3=3b is chunk 8 of type 7, the
  // fourth one in container 2, a blob of 3 bytes.
  const std::string whole =
      "1:6#0='Übersicht.mov' 2:0#1{3:2#0=-123456 4:3#1=9876543210123 5:0#2{6:1#0=true 7:4#1=0.5 } 8:7#3=3b } "
      "9:6#2='' ";
  {
    LInputStreamFile in(path.c_str());
    EXPECT_EQ(qmtest::DescribeChunkFile(in, LSDFFileType("cmdt")), whole);
    // The sample's type is that of "cmdt", so asking for type 15 must be refused.
    EXPECT_EQ(qmtest::DescribeChunkFile(in, 15), "not opened");
  }
  const std::string bytes = qmtest::ReadFile(path);
  std::string cut = dir.file("cut.dat");
  // Every length is tried, from the empty file to the whole one.
  for (size_t n = 0; n <= bytes.size(); ++n) {
    ASSERT_TRUE(qmtest::WriteFile(cut, bytes.substr(0, n)));
    LInputStreamFile in(cut.c_str());
    std::string seen = qmtest::DescribeChunkFile(in, LSDFFileType("cmdt"));
    // The last four bytes are the trailer. A cut inside it leaves the root container complete and
    // everything still reads; one byte less cuts into the root, and the file is refused.
    if (n >= bytes.size() - 4)
      EXPECT_EQ(seen, whole) << n;
    else
      EXPECT_EQ(seen, "not opened") << n;
  }
  // Sizes that lie: every size field made larger and smaller, and stray bytes anywhere.
  std::string bad = dir.file("bad.dat");
  // Starts at the root chunk's header. A size field begins 4 bytes into a header, so going through
  // every offset hits each size without knowing where the headers lie; the other offsets damage
  // ids, types and bodies. The bound keeps at + 4 and at + 6 inside the data.
  for (size_t at = 12; at + 8 <= bytes.size(); ++at) {
    for (int change : {-1, 1, 12, 1 << 20}) {
      std::string mutated = bytes;
      mutated[at + 4] = static_cast<char>(static_cast<unsigned char>(mutated[at + 4]) + change);
      // 1 << 20 has a zero low byte, so the line above changes nothing in this case and the damage
      // is done here: 0x7f in the third byte of a size claims at least 0x7F0000 bytes, about 8 MB,
      // far past the end of the file.
      if (change == 1 << 20) mutated[at + 6] = 0x7f;
      ASSERT_TRUE(qmtest::WriteFile(bad, mutated));
      LInputStreamFile in(bad.c_str());
      // The result is not compared, since some damage still gives a readable file. The test is
      // that the reader comes back from each one.
      qmtest::DescribeChunkFile(in, LSDFFileType("cmdt"));
    }
  }
}

// A writer over a file gathers its output: containers and bodies across its pieces, a
// body larger than a piece, and a writer dropped before Close all give the bytes of the
// writer that writes at once (over memory). A write refused by the system (the file size
// limit) shows, at the latest, when the writer closes.
TEST(FileStream, AChunkFileWrittenInPiecesHasTheBytesOfOneWrittenAtOnce) {
  qmtest::TempDir dir;
  const std::string big(200000, 'x');
  // Generic, so that both writer types get exactly the same calls. A pass takes 77 bytes: 12 for
  // the container's header, 45 for the text and 20 for the number. 9000 passes make 693000 bytes,
  // and the blob adds 200012.
  auto write = [&](auto& writer, auto& stream, bool close) {
    if (!writer.Open(stream, LSDFFileType("cmdt"), 4)) return false;
    for (int i = 0; i < 9000; ++i) {
      writer.StartContainer(1);
      writer.WriteString(2, "0123456789abcdef0123456789abcdef");
      writer.WriteInt64(3, i);
      // Comes in the middle of the small chunks, so bytes gathered before it must reach the file
      // ahead of it and those after it must follow.
      if (i == 4000) writer.WriteBlob(4, big.data(), big.size());
      writer.EndContainer(1);
    }
    // This chunk is never ended here: Close, or the destructor when close is false, has to finish
    // it and the root container.
    writer.StartChunk(5, kLSDFBlob);
    writer.WriteBytes("tail", 4);
    return !close || writer.Close();
  };
  // With false the last bytes come from the writer's destructor, which is why both writers sit in
  // inner scopes that end before the results are compared.
  for (bool close : {true, false}) {
    LSizedArray<unsigned char> array;
    LOutputStreamByteArray memory(array);
    {
      LSDFWriter<LOutputStreamByteArray> atOnce;
      ASSERT_TRUE(write(atOnce, memory, close));
    }
    const std::string path = dir.file(close ? "closed.cmdt" : "dropped.cmdt");
    {
      LOutputStreamFile file(path.c_str());
      LSDFWriter<LOutputStreamFile> gathering;
      ASSERT_TRUE(write(gathering, file, close));
    }
    const std::string expected(reinterpret_cast<const char*>(array.GetData()), array.GetSize());
    EXPECT_EQ(qmtest::ReadFile(path), expected) << (close ? "closed" : "dropped before Close");
  }

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again without special rights.
  // 100000 bytes are reached after about 1300 of the 9000 passes.
  small.rlim_cur = 100000;
  // By default SIGXFSZ ends the process; when it is ignored, the write fails with EFBIG and the
  // writer can report it.
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool closed;
  {
    LOutputStreamFile file(dir.file("limited.cmdt").c_str());
    LSDFWriter<LOutputStreamFile> gathering;
    closed = write(gathering, file, true);
  }
  // The scope above has ended, so the last writes of its destructors also ran under the limit. It
  // is lifted before the check, so that gtest's report and later tests are free of it.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(closed);
}

TEST(FileStream, TypedFileStreamsWriteSeekAndRead) {
  qmtest::TempDir dir;
  std::string path = dir.file("stream.bin");
  {
    LOutputStreamFile out(path.c_str());
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(out.WriteUInt32BE(0));  // patched below
    EXPECT_TRUE(out.WriteUInt16LE(0xBEEF));
    EXPECT_TRUE(out.WriteSInt64LE(-5));
    // 4 + 2 + 8 = 14 bytes, the number that is then written over the zero at the start.
    int64_t end = out.Tell64();
    ASSERT_TRUE(out.Seek64(0));
    EXPECT_TRUE(out.WriteUInt32BE(static_cast<uint32_t>(end)));
    // Back to the end, where more data would go; without it the next write would land on the word
    // at offset 4.
    ASSERT_TRUE(out.Seek64(end));
  }
  LInputStreamFile in(path.c_str());
  uint32_t size = 0;
  uint16_t word = 0;
  int64_t value = 0;
  unsigned char peek[2];
  EXPECT_TRUE(in.ReadUInt32BE(size));
  EXPECT_EQ(size, 14u);
  // Peek moves back over what it read, so the ReadUInt16LE below still gets the same two bytes.
  // Little-endian puts 0xEF first.
  EXPECT_EQ(in.Peek(peek, 2), 2u);
  EXPECT_EQ(peek[0], 0xEF);
  EXPECT_TRUE(in.ReadUInt16LE(word));
  EXPECT_EQ(word, 0xBEEF);
  EXPECT_TRUE(in.ReadSInt64LE(value));
  EXPECT_EQ(value, -5);
  // All 14 bytes are used up, so a further read has to fail.
  EXPECT_FALSE(in.ReadUInt16BE(word));

  // A stream without an open file reports failure for each value, as does one whose file is
  // missing.
  LOutputStreamFile closed;
  EXPECT_FALSE(closed.WriteUInt16LE(1));
  LInputStreamFile missing(dir.file("missing").c_str());
  EXPECT_FALSE(missing.ReadUInt16LE(word));
}

TEST(FileStream, AnAtomicStreamReplacesItsTargetOnlyOnCommit) {
  qmtest::TempDir dir;
  std::string path = dir.file("index.cmdt");
  ASSERT_TRUE(qmtest::WriteFile(path, "old"));
  LOutputStreamAtomicFile out(path.c_str());
  LSDFWriter<LOutputStreamAtomicFile> writer;
  ASSERT_TRUE(writer.Open(out, 15, 1));
  writer.WriteInt(0, 7);
  ASSERT_TRUE(writer.Close());
  // Close finishes the chunk file, but the target keeps its old content until Commit.
  EXPECT_EQ(qmtest::ReadFile(path), "old");
  ASSERT_TRUE(out.Commit());
  // 12 bytes of file header, 12 of root header, 16 for the int chunk and 4 of trailer.
  EXPECT_EQ(qmtest::ReadFile(path).size(), 44u);
}

// Gathers the counts in the order they arrive. The data comes as an untyped pointer, so memcpy
// takes the number out without relying on its alignment.
class ByteCounts : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override {
    ASSERT_EQ(code, LOutputStreamFileNotifyBase::kNotifyBytesWritten);
    ASSERT_EQ(length, 8u);
    uint64_t count;
    memcpy(&count, data, 8);
    counts.push_back(count);
  }
  std::vector<uint64_t> counts;
};

TEST(FileStream, TheNotifyingStreamReportsEachMebibyteWritten) {
  // Notifications are queued, so they need a main loop; they are delivered in RunUntil below, not
  // during the writes.
  TestMainLoop loop;
  qmtest::TempDir dir;
  ByteCounts handler;
  std::vector<unsigned char> piece(400000, 1);
  {
    LOutputStreamFileNotify out(dir.file("export.mov").c_str(), &handler);
    ASSERT_TRUE(out.IsOpen());
    // The third write brings the count to 1200000, past 1048576, and is reported. The next report
    // is due from 2248576 on: the fifth write reaches only 2000000, the sixth 2400000. The 4 bytes
    // after that cause none.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(out.Write(piece.data(), piece.size()), piece.size());
    EXPECT_TRUE(out.WriteUInt32BE(1));
    EXPECT_EQ(out.GetBytesWritten(), 2400004u);
  }
  // The stream is gone by now, and both counts must still arrive with the values they had when
  // posted.
  ASSERT_TRUE(loop.RunUntil([&] { return handler.counts.size() == 2; }));
  EXPECT_EQ(handler.counts, (std::vector<uint64_t>{1200000, 2400000}));
  EXPECT_EQ(LFile::GetFileSizeBytes64(dir.file("export.mov").c_str()), 2400004u);
}

// A write that comes up short keeps why: a full disk (the kernel's /dev/full answers every
// write so) is told from a file over its size limit.
TEST(FileStream, TheNotifyingStreamKeepsWhyAWriteCameUpShort) {
  std::vector<unsigned char> piece(5000, 1);
  {
    LOutputStreamFileNotify full("/dev/full");
    ASSERT_TRUE(full.IsOpen());
    EXPECT_EQ(full.GetWriteError(), 0);
    EXPECT_NE(full.Write(piece.data(), piece.size()), piece.size());
    EXPECT_NE(full._WriteAt(0, piece.data(), piece.size()), piece.size());
    // Two writes came up short by now; the error kept is that of the first.
    EXPECT_EQ(full.GetWriteError(), ENOSPC);
    EXPECT_TRUE(LFile::IsDiskFullError(full.GetWriteError()));
  }
  // In a child under the limit: 1 when the write came up short for the limit, not for room.
  qmtest::TempDir dir;
  EXPECT_EQ(qmtest::RunUnderFileSizeLimit(4096, [&] {
              LOutputStreamFileNotify limited(dir.file("limited.bin").c_str());
              // 4096 of the 5000 bytes fit. The write is resumed for the rest and fails with
              // EFBIG, so the count is short and errno tells why. 0 stands for no short write, 2
              // for the wrong reason.
              if (limited.Write(piece.data(), piece.size()) == piece.size()) return 0;
              const int error = limited.GetWriteError();
              return error == EFBIG && !LFile::IsDiskFullError(error) ? 1 : 2;
            }),
            1);
}

}  // namespace

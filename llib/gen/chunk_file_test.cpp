/*
 * Checks the chunk-file writer and reader against byte strings built by hand and against each
 * other. LE, Chunk and File spell out the expected layout independently of the writer, so an error
 * made alike by both sides still shows. Writer output lands in an array, which is compared byte by
 * byte or wrapped in Memory and read: Open comes first, then an iterator over the root, then
 * further iterators over container chunks. An iterator stops at damage just as it does at the end,
 * so tests ask the reader's IsOk after the walk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"
#include "testsupport/chunk_file_walker.h"

namespace {

using Writer = LSDFWriter<LOutputStreamByteArray>;
using Reader = LSDFReader<LInputStreamBuffer>;
using Iterator = LSDFReaderChunkIterator<LInputStreamBuffer>;

// Passes the length explicitly, because bodies contain zero bytes that would otherwise end the
// string early.
std::string Bytes(const LSizedArray<unsigned char>& array) {
  return std::string(reinterpret_cast<const char*>(array.GetData()), array.GetSize());
}

// Little-endian pieces of a hand-built file.
std::string LE(uint64_t value, int bytes) {
  // The lowest byte goes first: LE(0x3FC00000, 4) gives 00 00 C0 3F. Negative numbers arrive as
  // their unsigned two's complement, so LE(uint64_t(-3), 8) is FD followed by seven FF.
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}
// Twelve bytes: the magic, format version 1 in two, the file type in four and the file version in
// two.
std::string FileHeader(uint32_t type, uint16_t version) { return "lsdf" + LE(1, 2) + LE(type, 4) + LE(version, 2); }
// The size field counts the body alone, not the 12 bytes of identifier, type and size before it.
// Nested calls therefore give correct sizes at each level, the inner string being complete before
// the outer one measures it.
std::string Chunk(uint16_t id, uint16_t type, const std::string& body) {
  return LE(id, 2) + LE(type, 2) + LE(body.size(), 8) + body;
}
// The root is an ordinary chunk of identifier 0 and type 0, and the magic is repeated as the
// trailer outside the root's size.
std::string File(uint32_t type, uint16_t version, const std::string& rootBody) {
  return FileHeader(type, version) + Chunk(0, 0, rootBody) + "lsdf";
}

// Keeps the bytes alive for as long as the stream that is given their address. Members are
// initialised in declaration order, so data has to stay declared before stream.
struct Memory {
  explicit Memory(const std::string& bytes) : data(bytes), stream(data.data(), data.size()) {}
  std::string data;
  LInputStreamBuffer stream;
};

TEST(ChunkFile, TheSmallestFileIsFortyFourBytesAsLaidOut) {
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Writer writer;
  ASSERT_TRUE(writer.Open(out, 15, 1));
  // The arguments are identifier 0, value 7 and order -1. The order only places a chunk among kept
  // ones and is never written to the file.
  ASSERT_TRUE(writer.WriteInt(0, 7, -1));
  ASSERT_TRUE(writer.Close());
  EXPECT_FALSE(writer.IsOk());
  EXPECT_EQ(Bytes(array), File(15, 1, Chunk(0, 2, LE(7, 4))));
  // 12 bytes of file header, 12 of root header, 12 + 4 for the integer chunk and 4 of trailer make
  // 44.
  EXPECT_EQ(array.GetSize(), 44u);
  EXPECT_FALSE(writer.WriteInt(0, 1)) << "closed";
  EXPECT_FALSE(writer.Close());
}

TEST(ChunkFile, ValueChunksHaveTheirTypesAndBodies) {
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Writer writer;
  ASSERT_TRUE(writer.Open(out, LSDFFileType("cmdt"), 4));
  EXPECT_TRUE(writer.WriteBool(1, true));
  EXPECT_TRUE(writer.WriteInt64(2, -3));
  EXPECT_TRUE(writer.WriteFloat(3, 1.5f));
  EXPECT_TRUE(writer.WriteString(4, ""));
  EXPECT_TRUE(writer.WriteString(5, "é"));
  // The count is given separately, so the leading zero is part of the body.
  EXPECT_TRUE(writer.WriteBlob(6, "\0\1", 2));
  EXPECT_TRUE(writer.StartContainer(7));
  EXPECT_TRUE(writer.WriteInt(8, -1));
  EXPECT_TRUE(writer.EndContainer(7));
  EXPECT_TRUE(writer.Close());
  // Each value has its own type number and a body without padding. 1.5f is stored as its bit
  // pattern 0x3FC00000, and texts include their terminating zero: the empty one has a body of one
  // byte, "é" one of three. The outer Chunk(7, ...) gets its size only from the writer's patch at
  // EndContainer.
  std::string body = Chunk(1, 1, "\x01") + Chunk(2, 3, LE(uint64_t(-3), 8)) + Chunk(3, 4, LE(0x3FC00000, 4)) +
                     Chunk(4, 6, std::string(1, 0)) + Chunk(5, 6, "\xc3\xa9" + std::string(1, 0)) +
                     Chunk(6, 7, std::string("\0\1", 2)) + Chunk(7, 0, Chunk(8, 2, LE(0xFFFFFFFF, 4)));
  EXPECT_EQ(Bytes(array), File(1668113524, 4, body));
  // The first letter of the type is the highest byte of the number, so the little-endian field at
  // offset 6 shows the letters reversed.
  EXPECT_EQ(Bytes(array).substr(6, 4), "tdmc");

  Memory file(Bytes(array));
  Reader reader;
  ASSERT_TRUE(reader.Open(file.stream, LSDFFileType("cmdt")));
  EXPECT_EQ(reader.GetFileVersion(), 4);
  Iterator it(reader);
  bool b = false;
  int64_t i64 = 0;
  float f = 0;
  int32_t i32 = 0;
  LStringLongTemplate<char> text;
  LSizedArray<unsigned char> blob;
  ASSERT_TRUE(it.IsValid());
  EXPECT_TRUE(it.GetChunk().ReadBool(b));
  EXPECT_TRUE(b);
  // An integer needs four bytes and this body has one. The refusal concerns this read only: the
  // iterator goes on, and the reader is still expected to be fine at the end of the test.
  EXPECT_FALSE(it.GetChunk().ReadInt(i32)) << "a body of another size";
  ASSERT_TRUE(it.Next());
  EXPECT_TRUE(it.GetChunk().ReadInt64(i64));
  EXPECT_EQ(i64, -3);
  ASSERT_TRUE(it.Next());
  EXPECT_TRUE(it.GetChunk().ReadFloat(f));
  EXPECT_EQ(f, 1.5f);
  ASSERT_TRUE(it.Next());
  EXPECT_TRUE(it.GetChunk().ReadString(text));
  EXPECT_STREQ(text.GetString(), "");
  ASSERT_TRUE(it.Next());
  EXPECT_TRUE(it.GetChunk().ReadString(text));
  EXPECT_STREQ(text.GetString(), "é");
  ASSERT_TRUE(it.Next());
  EXPECT_TRUE(it.GetChunk().ReadData(blob));
  EXPECT_EQ(Bytes(blob), std::string("\0\1", 2));
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.GetType(), kLSDFContainer);
  // The inner iterator works on the same reader and stream as the outer one. It is walked to its
  // end before the outer one moves on.
  Iterator inner(reader, it.GetChunk());
  ASSERT_TRUE(inner.IsValid());
  EXPECT_EQ(inner.GetID(), 8);
  EXPECT_TRUE(inner.GetChunk().ReadInt(i32));
  EXPECT_EQ(i32, -1);
  EXPECT_FALSE(inner.Next());
  EXPECT_FALSE(it.Next());
  EXPECT_TRUE(reader.IsOk());
}

TEST(ChunkFile, OpenRefusesOtherFilesAndTheCallerJudgesTheVersion) {
  // Each row fails at a different point of Open, from the file header to the root's own header and
  // size. The last row writes identifier and type together as four zero bytes, then claims a body
  // of 100 bytes where none follows.
  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"empty", ""},
      {"short", "lsdf"},
      {"header only", FileHeader(15, 1)},
      {"other magic", "lsdX" + LE(1, 2) + LE(15, 4) + LE(1, 2) + Chunk(0, 0, "") + "lsdf"},
      {"format version 2", "lsdf" + LE(2, 2) + LE(15, 4) + LE(1, 2) + Chunk(0, 0, "") + "lsdf"},
      {"other file type", File(16, 1, "")},
      {"root of type 2", FileHeader(15, 1) + Chunk(0, 2, LE(7, 4))},
      {"root with identifier 1", FileHeader(15, 1) + Chunk(1, 0, "")},
      {"root header cut", FileHeader(15, 1) + Chunk(0, 0, "").substr(0, 11)},
      {"root larger than the file", FileHeader(15, 1) + LE(0, 4) + LE(100, 8)},
  };
  for (const auto& c : refused) {
    Memory file(c.bytes);
    Reader reader;
    EXPECT_FALSE(reader.Open(file.stream, 15)) << c.what;
    EXPECT_FALSE(reader.IsOk());
    // An iterator over a reader that refused its file must be made without harm and be invalid at
    // once, so that a caller's loop simply does not run.
    EXPECT_FALSE(Iterator(reader).IsValid()) << c.what;
  }
  // No trailer, another trailer, bytes after the root, an unknown file version: all read.
  for (const std::string& bytes : {FileHeader(15, 9) + Chunk(0, 0, Chunk(3, 2, LE(1, 4))),
                                   FileHeader(15, 9) + Chunk(0, 0, Chunk(3, 2, LE(1, 4))) + "junkjunk"}) {
    Memory file(bytes);
    Reader reader;
    ASSERT_TRUE(reader.Open(file.stream, 15));
    EXPECT_EQ(reader.GetFileVersion(), 9);
    Iterator it(reader);
    EXPECT_TRUE(it.IsValid());
    EXPECT_FALSE(it.Next());
    EXPECT_TRUE(reader.IsOk());
  }
  // A second Open with an older type tests the same header again.
  Memory file(File(LSDFFileType("lvdx"), 1, ""));
  Reader reader;
  // The refusal must neither latch the reader nor spoil the stream's position, or the second Open
  // could not succeed.
  EXPECT_FALSE(reader.Open(file.stream, 15));
  EXPECT_TRUE(reader.Open(file.stream, LSDFFileType("lvdx")));
}

TEST(ChunkFile, BodiesMayBeReadSkippedOrLeftHalfRead) {
  // The four chunks sit in a container inside the root, so two iterators are needed to reach them.
  std::string body = Chunk(0, 0, Chunk(1, 2, LE(10, 4)) + Chunk(2, 6, std::string("skip me") + '\0') +
                                     Chunk(3, 7, "abcdef") + Chunk(4, 2, LE(40, 4)));
  Memory file(File(15, 1, body));
  Reader reader;
  ASSERT_TRUE(reader.Open(file.stream, 15));
  Iterator outer(reader);
  ASSERT_TRUE(outer.IsValid());
  Iterator it(reader, outer.GetChunk());
  std::vector<int> ids, indexes;
  for (; it.IsValid(); it.Next()) {
    ids.push_back(it.GetID());
    indexes.push_back(it.GetIndex());
    if (it.GetID() == 3) {
      char two[2];
      // Two of six bytes are consumed, so Next cannot rely on where the stream stands. It has to
      // go by the chunk's own bounds to land on the header of chunk 4; the chunks never read at
      // all need the same.
      it.GetChunk().GetStream().ReadBase(two, 2);  // and leave the rest
    }
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
  // The index counts siblings from 0 and is independent of the identifiers, which here start at 1.
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(reader.IsOk());
  EXPECT_FALSE(outer.Next());
  Iterator notContainer(reader, it.GetChunk());
  EXPECT_FALSE(notContainer.IsValid());
}

TEST(ChunkFile, LongTextsIntoAFixedBufferAreCut) {
  std::string text(3000, 'x');
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Writer writer;
  ASSERT_TRUE(writer.Open(out, 15, 1));
  // The results can be ignored here: the first failure disables the writer, so the checked Close
  // would report it.
  writer.WriteString(1, text.c_str());
  writer.WriteString(2, "short");
  writer.WriteBlob(3, "no zero", 7);
  ASSERT_TRUE(writer.Close());
  Memory file(Bytes(array));
  Reader reader;
  ASSERT_TRUE(reader.Open(file.stream, 15));
  Iterator it(reader);
  char buffer[LSDFReaderChunk<LInputStreamBuffer>::kStringBufferSize];
  EXPECT_TRUE(it.GetChunk().ReadString(buffer));
  // The cut text keeps 1559 of its 3000 characters and leaves the last place of the buffer for the
  // terminating zero.
  EXPECT_EQ(std::string(buffer), text.substr(0, 1559));
  LStringLongTemplate<char> whole;
  // Reads the same chunk again after a cut read, so the read has to begin at the start of the body
  // and not where the last one stopped.
  EXPECT_TRUE(it.GetChunk().ReadString(whole));
  EXPECT_EQ(std::string(whole.GetString()), text);
  char small[4] = {1, 1, 1, 1};
  // The buffer handed over is the middle two bytes of four. One character and the zero fit, and
  // the outer bytes must still be 1, which shows that nothing is written on either side.
  EXPECT_TRUE(it.GetChunk().ReadString(small + 1, 2)) << "a buffer of the size it was given";
  EXPECT_EQ(std::string(small, 4), std::string("\1x\0\1", 4));
  ASSERT_TRUE(it.Next());
  EXPECT_TRUE(it.GetChunk().ReadString(buffer));
  EXPECT_STREQ(buffer, "short");
  ASSERT_TRUE(it.Next());
  // This chunk was written as a blob: ReadString does not insist on the text type, and it puts its
  // zero over the last of the seven bytes.
  EXPECT_TRUE(it.GetChunk().ReadString(whole));
  EXPECT_STREQ(whole.GetString(), "no zer") << "a body without its zero ends one byte short";
}

// Writes a container with known chunks at the given orders beside the kept ones.
std::string WriteWithKept(const std::vector<int>& keptOrders, const std::vector<int>& knownOrders, bool emptyBody) {
  LList<LSDFUnknownChunk> kept;
  LListIterator<LSDFUnknownChunk> tail;
  for (int order : keptOrders) {
    auto* chunk = new LSDFUnknownChunk;
    chunk->id = static_cast<uint16_t>(100 + order);
    chunk->type = 7;
    chunk->order = order;
    // With emptyBody the first kept chunk stays without a body. Calling front() is fine here, as
    // the loop runs only when there is an element.
    if (!(emptyBody && order == keptOrders.front())) {
      chunk->body.SetArrayCapacity(1);
      chunk->body[0] = static_cast<unsigned char>(order);
      // The writer goes by the size of the body and drops a chunk whose size is 0, so the stored
      // byte has to be counted.
      chunk->body.SetSize(1);
    }
    kept.AddAfter(chunk, tail);
    // Moving the tail along makes each new chunk follow the previous one, which keeps the list in
    // the order given.
    tail.Set(chunk);
  }
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Writer writer;
  writer.Open(out, 15, 1);
  writer.StartContainer(9, &kept, -1);
  for (int order : knownOrders) writer.WriteInt(static_cast<uint16_t>(order), order, order);
  writer.EndContainer(9);
  EXPECT_TRUE(writer.Close());
  return Bytes(array);
}

// Lists the identifiers inside the first chunk of the root, in file order. A file that does not
// open gives an empty list, which fails the comparison wherever chunks are expected.
std::vector<int> Order(const std::string& bytes) {
  Memory file(bytes);
  Reader reader;
  std::vector<int> ids;
  if (!reader.Open(file.stream, 15)) return ids;
  Iterator container(reader);
  for (Iterator it(reader, container.GetChunk()); it.IsValid(); it.Next()) ids.push_back(it.GetID());
  return ids;
}

TEST(ChunkFile, KeptChunksGoBackToTheirPlacesAmongKnownOnes) {
  // StartContainer writes 100 and 101 at once, as their orders run 0, 1; order 5 breaks the run
  // and waits. Known chunks 2, 3 and 4 go ahead of it, and known chunk 6 releases 105 first
  // because 5 < 6.
  EXPECT_EQ(Order(WriteWithKept({0, 1, 5}, {2, 3, 4, 6}, false)), (std::vector<int>{100, 101, 2, 3, 4, 105, 6}));
  // No known order exceeds 3, so both kept chunks wait until EndContainer writes them.
  EXPECT_EQ(Order(WriteWithKept({3, 7}, {0, 1}, false)), (std::vector<int>{0, 1, 103, 107})) << "the rest at the end";
  EXPECT_EQ(Order(WriteWithKept({0, 2}, {1}, true)), (std::vector<int>{1, 102})) << "an empty kept chunk is dropped";
  EXPECT_EQ(Order(WriteWithKept({}, {0, 1}, false)), (std::vector<int>{0, 1}));
}

// A reader that understands identifiers 1 (an integer) and 2 (a container of texts) and
// keeps everything else, then writes the file back.
std::string ReadAndWriteBack(const std::string& bytes) {
  Memory file(bytes);
  Reader reader;
  if (!reader.Open(file.stream, 15)) return "not opened";
  // An index of -1 means the chunk was not met; it is then not written back either.
  struct Known {
    int32_t index;
    int32_t value;
  } number{-1, 0};
  std::vector<std::pair<int32_t, std::string>> texts;
  int32_t textsIndex = -1;
  LList<LSDFUnknownChunk> keptRoot, keptTexts;
  LListIterator<LSDFUnknownChunk> rootTail, textsTail;
  // Appends the chunk to the list in reading order. The kept copy has to carry the chunk's place
  // among its siblings, since the writer sorts it back in by that order.
  auto keep = [](LSDFReaderChunk<LInputStreamBuffer>& chunk, LList<LSDFUnknownChunk>& list,
                 LListIterator<LSDFUnknownChunk>& tail) {
    auto* kept = new LSDFUnknownChunk;
    EXPECT_TRUE(chunk.ReadUnknownChunk(*kept));
    list.AddAfter(kept, tail);
    tail.Set(kept);
  };
  for (Iterator it(reader); it.IsValid(); it.Next()) {
    // The type is tested along with the identifier. A chunk with a familiar identifier but another
    // type is kept like an unknown one instead of being misread or lost.
    if (it.GetID() == 1 && it.GetType() == kLSDFInt) {
      number.index = it.GetIndex();
      it.GetChunk().ReadInt(number.value);
    } else if (it.GetID() == 2 && it.GetType() == kLSDFContainer) {
      textsIndex = it.GetIndex();
      for (Iterator inner(reader, it.GetChunk()); inner.IsValid(); inner.Next()) {
        LStringLongTemplate<char> text;
        if (inner.GetType() == kLSDFString && inner.GetChunk().ReadString(text))
          texts.emplace_back(inner.GetIndex(), text.GetString());
        else
          keep(inner.GetChunk(), keptTexts, textsTail);
      }
    } else {
      keep(it.GetChunk(), keptRoot, rootTail);
    }
  }
  // Asked only after the loops, since a walk that met damage ends like a complete one. Writing
  // back at that point would silently shorten the file.
  if (!reader.IsOk()) return "damaged";

  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Writer writer;
  // The writer holds pointers into the kept lists rather than copies, and those of the root are
  // followed until Close. Both lists must therefore outlive that call.
  writer.Open(out, 15, reader.GetFileVersion(), &keptRoot);
  if (number.index >= 0) writer.WriteInt(1, number.value, number.index);
  if (textsIndex >= 0) {
    writer.StartContainer(2, &keptTexts, textsIndex);
    // The index seen while reading is passed as the order, which lets the writer put kept chunks
    // out before the text they preceded.
    for (const auto& [index, text] : texts) writer.WriteString(3, text.c_str(), index);
    writer.EndContainer(2);
  }
  if (!writer.Close()) return "not written";
  return Bytes(array);
}

TEST(ChunkFile, AFileWithUnknownChunksIsWrittenBackAsItWas) {
  // The kept chunks stand first, in the middle and last, at indexes 0, 2 and 4, so each of the
  // writer's three moments for putting them back is used. Chunk 51 is itself a container and must
  // survive as an uninterpreted body. The root below repeats the pattern.
  std::string texts = Chunk(50, 7, "kept first") + Chunk(3, 6, std::string("one") + '\0') +
                      Chunk(51, 0, Chunk(1, 2, LE(5, 4))) + Chunk(3, 6, std::string("two") + '\0') +
                      Chunk(52, 3, LE(9, 8));
  std::string root = Chunk(40, 5, "type five") + Chunk(1, 2, LE(77, 4)) + Chunk(41, 1, "\1") + Chunk(2, 0, texts) +
                     Chunk(42, 6, std::string("later") + '\0');
  std::string original = File(15, 3, root);
  EXPECT_EQ(ReadAndWriteBack(original), original);

  // An empty kept chunk is the one thing a save drops.
  std::string withEmpty = File(15, 3, Chunk(1, 2, LE(77, 4)) + Chunk(43, 7, ""));
  EXPECT_EQ(ReadAndWriteBack(withEmpty), File(15, 3, Chunk(1, 2, LE(77, 4))));
}

TEST(ChunkFile, AWriterThatStoppedBeforeCloseLeavesAnEmptyRoot) {
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  {
    Writer writer;
    ASSERT_TRUE(writer.Open(out, 15, 1));
    // The container and the root stay open when the scope ends. Size fields start as zero and are
    // patched only when a chunk ends, so the root claims an empty body although bytes follow it.
    writer.StartContainer(1);
    writer.WriteInt(2, 5);
  }
  Memory file(Bytes(array));
  Reader reader;
  ASSERT_TRUE(reader.Open(file.stream, 15));
  EXPECT_EQ(reader.GetRoot().bodySize, 0u);
  EXPECT_FALSE(Iterator(reader).IsValid());
  // The bytes behind the empty root lie outside its size and do not count as damage.
  EXPECT_TRUE(reader.IsOk());
}

TEST(ChunkFile, CloseEndsChunksLeftOpen) {
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Writer writer;
  ASSERT_TRUE(writer.Open(out, 15, 1));
  writer.StartContainer(1);
  writer.StartChunk(2, kLSDFBlob);
  // Written to the stream directly, past the writer. It still counts, because EndChunk takes the
  // size from the difference of stream positions; a writer that gathers its output would need
  // WriteBytes here.
  out.WriteUInt8(9);
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(Bytes(array), File(15, 1, Chunk(1, 0, Chunk(2, 7, "\x09"))));
  Writer unopened;
  // A writer starts out disabled, so the call returns before it touches the stream pointer, which
  // is still null.
  EXPECT_FALSE(unopened.EndChunk());
}

// A sink that takes a fixed number of bytes, then refuses.
class LimitedSinkBase {
public:
  bool IsOpen() const { return true; }
  // Accepts as much as fits and reports the shorter count, which is how the writer recognises the
  // failure.
  size_t WriteBase(const void*, size_t count) {
    size_t n = count <= room ? count : room;
    room -= n;
    position += n;
    return n;
  }
  int64_t Tell64() const { return static_cast<int64_t>(position); }
  // Moves the position only and gives no room back, so going back to patch a size uses up room
  // like any other write.
  bool Seek64(int64_t at) {
    position = static_cast<size_t>(at);
    return true;
  }
  size_t Write(const void* bytes, size_t count) { return WriteBase(bytes, count); }
  size_t room = 0;
  size_t position = 0;
};

TEST(ChunkFile, TheFirstWriteFailureDisablesTheWriter) {
  // Open needs 24 bytes, the file header and the root header, so 0, 5 and 12 fail there. With 30
  // the first integer's header is cut, and 40 holds just that chunk's 12 + 4 bytes. No room listed
  // is enough for both integers.
  for (size_t room : {0, 5, 12, 24, 30, 40}) {
    LOutputStream<LimitedSinkBase> sink;
    sink.room = room;
    LSDFWriter<LOutputStream<LimitedSinkBase>> writer;
    bool open = writer.Open(sink, 15, 1);
    EXPECT_EQ(open, room >= 24) << room;
    bool wrote = writer.WriteInt(1, 1) && writer.WriteInt(2, 2);
    EXPECT_EQ(wrote, room >= 56) << room;
    EXPECT_FALSE(writer.Close()) << room;
    EXPECT_FALSE(writer.StartChunk(3, 2)) << "stays disabled";
  }
}

TEST(ChunkFile, DamagedFilesAreRefusedAndNeverReadOutOfBounds) {
  // Only the children lie; File gives the root its true size. In the third row the body starts at
  // 12 + 12 + 12 = 36, and adding 2^64 - 6 wraps round to 30, which looks like a place inside the
  // file. A bounds check by plain addition would accept it. The last row leaves 3 bytes where a
  // header needs 12.
  const struct {
    const char* what;
    std::string root;
  } damaged[] = {
      {"child past its container", Chunk(1, 0, LE(2, 2) + LE(2, 2) + LE(100, 8) + LE(1, 4))},
      {"child past the file", LE(1, 2) + LE(7, 2) + LE(uint64_t(1) << 40, 8)},
      {"size near 2^64", LE(1, 2) + LE(6, 2) + LE(~uint64_t(0) - 5, 8)},
      {"header cut inside the container", Chunk(1, 2, LE(1, 4)) + "\x05\x00\x02"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    Memory file(File(15, 1, c.root));
    Reader reader;
    // Open looks no further than the root, so this damage comes to light only during the walk.
    ASSERT_TRUE(reader.Open(file.stream, 15));
    int seen = 0;
    for (Iterator it(reader); it.IsValid(); it.Next()) {
      ++seen;
      LSizedArray<unsigned char> data;
      it.GetChunk().ReadData(data);
      // An inner iterator is tried on whatever chunk comes, container or not, so the wrong kind
      // has to give an empty walk.
      for (Iterator inner(reader, it.GetChunk()); inner.IsValid(); inner.Next()) ++seen;
    }
    EXPECT_FALSE(reader.IsOk());
    EXPECT_LE(seen, 2);
  }
}

TEST(ChunkFile, ContainersNestedTooDeepMakeTheFileDamaged) {
  // The integer itself is level 1 and each turn of the loop wraps one container round it: a depth
  // of 3 means two containers and the integer, all inside the root.
  auto nested = [](uint32_t depth) {
    std::string body = Chunk(1, 2, LE(42, 4));
    for (uint32_t i = 1; i < depth; ++i) body = Chunk(1, 0, body);
    return File(15, 1, body);
  };
  // Walks every container it meets, as a generic reader would.
  struct Walk {
    static int Depth(Reader& reader, Iterator& it) {
      int deepest = 0;
      for (; it.IsValid(); it.Next()) {
        int depth = 1;
        if (it.GetType() == kLSDFContainer) {
          Iterator inner(reader, it.GetChunk());
          // Recursion is bounded by the reader, which stops handing out chunks beyond the depth
          // limit, so deepest never exceeds it.
          depth += Depth(reader, inner);
        }
        deepest = std::max(deepest, depth);
      }
      return deepest;
    }
  };
  // The last depth allowed and the first one refused.
  for (uint32_t depth : {kLSDFMaxDepth, kLSDFMaxDepth + 1}) {
    Memory file(nested(depth));
    Reader reader;
    ASSERT_TRUE(reader.Open(file.stream, 15));
    Iterator it(reader);
    int deepest = Walk::Depth(reader, it);
    EXPECT_EQ(reader.IsOk(), depth <= kLSDFMaxDepth) << depth;
    EXPECT_LE(deepest, int(kLSDFMaxDepth));
  }
}

TEST(ChunkFile, TheWriterRefusesTheDepthTheReaderWouldCallDamaged) {
  for (bool withValue : {false, true}) {
    LSizedArray<unsigned char> array;
    LOutputStreamByteArray out(array);
    Writer writer;
    ASSERT_TRUE(writer.Open(out, 15, 1));
    // The root has depth 0, so this loop opens containers at depths 1 to kLSDFMaxDepth and uses up
    // the whole allowance.
    for (uint32_t depth = 1; depth <= kLSDFMaxDepth; ++depth)
      ASSERT_TRUE(writer.StartContainer(1)) << depth;
    // One level more, as a container or a value: refused, and the writer fails.
    EXPECT_FALSE(withValue ? writer.WriteInt(2, 7) : writer.StartContainer(1));
    EXPECT_FALSE(writer.IsOk());
    EXPECT_FALSE(writer.Close());
  }
  // The deepest containers the writer makes, empty or holding a value one level up,
  // read without damage.
  for (bool withValue : {false, true}) {
    LSizedArray<unsigned char> array;
    LOutputStreamByteArray out(array);
    Writer writer;
    ASSERT_TRUE(writer.Open(out, 15, 1));
    // One container fewer than above, so the chunk started next sits exactly at the limit. Close
    // then ends all that are open.
    for (uint32_t depth = 1; depth < kLSDFMaxDepth; ++depth) ASSERT_TRUE(writer.StartContainer(1));
    ASSERT_TRUE(withValue ? writer.WriteInt(2, 7) : writer.StartContainer(1));
    ASSERT_TRUE(writer.Close());
    LInputStreamBuffer in(array.GetData(), array.GetSize());
    std::string seen = qmtest::DescribeChunkFile(in, 15);
    EXPECT_EQ(seen.find("damaged"), std::string::npos) << withValue;
    // Also looks for the innermost chunk itself, since an absent "damaged" alone would not show
    // that the walk got that far.
    EXPECT_NE(seen.find(withValue ? "2:2#0=7" : "1:0#0{}"), std::string::npos) << seen;
  }
}

// Holds each kind of value the writer has, two nested containers and a chunk after them, in 153
// bytes: small enough to try each cut and each byte.
std::string SampleFile() {
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Writer writer;
  writer.Open(out, 15, 2);
  writer.WriteString(1, "clip.mov");
  writer.StartContainer(2);
  writer.WriteInt64(3, 1234567890123);
  writer.WriteBool(4, false);
  writer.StartContainer(5);
  writer.WriteFloat(6, 0.25f);
  writer.WriteBlob(7, "\1\2\3", 3);
  writer.EndContainer(5);
  writer.EndContainer(2);
  writer.WriteInt(8, -9);
  writer.Close();
  return Bytes(array);
}

TEST(ChunkFile, EveryPrefixAndEveryMutationIsReadSafely) {
  const std::string sample = SampleFile();
  // Each chunk reads as identifier:type#index, then its value or its children in braces. A blob
  // shows only its length, so 3b stands for three bytes.
  const std::string whole = "1:6#0='clip.mov' 2:0#1{3:3#0=1234567890123 4:1#1=false 5:0#2{6:4#0=0.25 7:7#1=3b } } "
                            "8:2#2=-9 ";
  {
    Memory file(sample);
    EXPECT_EQ(qmtest::DescribeChunkFile(file.stream, 15), whole);
  }
  // Each prefix is opened in its own exact-size block, so reading past it is an error the
  // address sanitizer sees.
  for (size_t n = 0; n < sample.size(); ++n) {
    std::vector<char> exact(sample.begin(), sample.begin() + static_cast<long>(n));
    // For n = 0 the vector is empty and its data() may be null, so opening has to cope with that
    // as well.
    LInputStreamBuffer stream(exact.data(), exact.size());
    std::string seen = qmtest::DescribeChunkFile(stream, 15);
    // A cut in the trailer still reads whole; any earlier cut is noticed.
    if (n >= sample.size() - 4)
      EXPECT_EQ(seen, whole) << n;
    else
      EXPECT_TRUE(seen == "not opened" || seen.find("damaged") != std::string::npos) << n << ": " << seen;
  }
  for (size_t at = 0; at < sample.size(); ++at) {
    // The result is not compared, because a changed value byte can still give a well-formed file.
    // What counts is that the walk ends and stays within the block, even when 0xFF lands in the
    // top byte of a size.
    for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<char> mutated(sample.begin(), sample.end());
      mutated[at] = static_cast<char>(value);
      LInputStreamBuffer stream(mutated.data(), mutated.size());
      qmtest::DescribeChunkFile(stream, 15);
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"

namespace {

std::string Bytes(const LSizedArray<unsigned char>& array) {
  return std::string(reinterpret_cast<const char*>(array.GetData()), array.GetSize());
}

TEST(TypedStream, WritesEachWidthInItsByteOrder) {
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  EXPECT_TRUE(out.WriteUInt32BE(0x01020304));
  EXPECT_TRUE(out.WriteUInt32LE(0x01020304));
  EXPECT_TRUE(out.WriteUInt16BE(0x0102));
  EXPECT_TRUE(out.WriteUInt16LE(0x0102));
  EXPECT_TRUE(out.WriteSInt32BE(-2));
  EXPECT_TRUE(out.WriteSInt64LE(-2));
  EXPECT_TRUE(out.WriteUInt64LE(0x0102030405060708ull));
  EXPECT_EQ(Bytes(array), std::string("\x01\x02\x03\x04\x04\x03\x02\x01\x01\x02\x02\x01"
                                      "\xff\xff\xff\xfe\xfe\xff\xff\xff\xff\xff\xff\xff"
                                      "\x08\x07\x06\x05\x04\x03\x02\x01",
                                      32));

  LInputStreamBuffer in(array.GetData(), array.GetSize());
  uint32_t u32;
  uint16_t u16;
  int32_t s32;
  int64_t s64;
  EXPECT_TRUE(in.ReadUInt32BE(u32));
  EXPECT_EQ(u32, 0x01020304u);
  EXPECT_TRUE(in.ReadUInt32LE(u32));
  EXPECT_EQ(u32, 0x01020304u);
  EXPECT_TRUE(in.ReadUInt16BE(u16));
  EXPECT_EQ(u16, 0x0102);
  EXPECT_TRUE(in.ReadUInt16LE(u16));
  EXPECT_EQ(u16, 0x0102);
  EXPECT_TRUE(in.ReadSInt32BE(s32));
  EXPECT_EQ(s32, -2);
  EXPECT_TRUE(in.ReadSInt64LE(s64));
  EXPECT_EQ(s64, -2);
  EXPECT_TRUE(in.ReadSInt32LE(s32));
  EXPECT_EQ(s32, 0x05060708);
  EXPECT_TRUE(in.ReadUInt16LE(u16));
  EXPECT_EQ(u16, 0x0304);
  EXPECT_TRUE(in.ReadUInt8(*reinterpret_cast<uint8_t*>(&u16)));
  // One byte left: a 16-bit read fails and consumes it.
  EXPECT_FALSE(in.ReadUInt16BE(u16));
  EXPECT_EQ(in.GetRemaining(), 0u);
  EXPECT_FALSE(in.ReadUInt32LE(u32));
}

TEST(TypedStream, MemoryInputPeeksAndSeeksWithinItsBlock) {
  const unsigned char block[] = {1, 2, 3, 4, 5, 6};
  LInputStreamBuffer in(block, sizeof block);
  unsigned char got[4];
  EXPECT_EQ(in.Peek(got, 4), 4u);
  EXPECT_EQ(in.GetPosition(), 0u);
  in.SeekOffset(4);
  EXPECT_EQ(in.ReadBase(got, 4), 2u);
  EXPECT_EQ(got[0], 5);
  in.SeekOffset(-100);
  EXPECT_EQ(in.GetPosition(), 0u);
  in.SeekOffset(100);
  EXPECT_EQ(in.GetPosition(), 6u);
  EXPECT_FALSE(in.Seek64(7));
  EXPECT_TRUE(in.Seek64(6));
  EXPECT_FALSE(in.SeekOffset64(INT64_MAX));

  LInputStreamBuffer empty;
  EXPECT_FALSE(empty.IsOpen());
  EXPECT_EQ(empty.ReadBase(got, 1), 0u);
}

TEST(TypedStream, ByteArrayGrowsByHalfAgainAndKeepsEveryByte) {
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  std::string expected(10, 'a');
  EXPECT_EQ(out.WriteBase(expected.data(), 10), 10u);
  std::vector<uint32_t> capacities = {out.GetCapacity()};
  for (int i = 0; i < 30; ++i) {
    char c = static_cast<char>('b' + i % 20);
    expected += c;
    ASSERT_EQ(out.WriteBase(&c, 1), 1u);
    if (out.GetCapacity() != capacities.back()) capacities.push_back(out.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{10, 15, 22, 33, 49}));
  EXPECT_EQ(Bytes(array), expected);

  // A seek back patches a field without changing the length.
  ASSERT_TRUE(out.Seek64(2));
  EXPECT_TRUE(out.WriteUInt16LE(0x5A59));
  EXPECT_EQ(Bytes(array).substr(0, 5), "aaYZa");
  EXPECT_EQ(array.GetSize(), expected.size());
  EXPECT_FALSE(out.Seek64(1000));

  // Opening again empties the array.
  out.Open(array);
  EXPECT_EQ(array.GetSize(), 0u);
  EXPECT_EQ(out.GetCapacity(), 0u);
  LOutputStreamByteArray closed;
  EXPECT_FALSE(closed.WriteUInt16LE(1));
}

class Progress : public LProcessInterface {
public:
  bool IsToStop() override { return fractions.size() >= stopAfter; }
  int ProcessWait(unsigned) override { return 0; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return 2; }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return 2; }
  void SetProgress(double fraction) override { fractions.push_back(fraction); }
  std::vector<double> fractions;
  size_t stopAfter = 1000;
};

TEST(TypedStream, LargeWritesReportProgressPerPieceAndStopOnRequest) {
  std::vector<unsigned char> data(20000, 7);
  LSizedArray<unsigned char> array;
  LOutputStreamByteArray out(array);
  Progress progress;
  EXPECT_EQ(out.Write(progress, data.data(), data.size()), kLProcessCompleted);
  ASSERT_EQ(progress.fractions.size(), 3u);
  EXPECT_DOUBLE_EQ(progress.fractions[0], 8192.0 / 20000);
  EXPECT_DOUBLE_EQ(progress.fractions[1], 16384.0 / 20000);
  EXPECT_DOUBLE_EQ(progress.fractions[2], 1.0);
  EXPECT_EQ(array.GetSize(), 20000u);

  Progress stop;
  stop.stopAfter = 1;
  out.Open(array);
  EXPECT_EQ(out.Write(stop, data.data(), data.size()), kLProcessStopped);
  EXPECT_EQ(array.GetSize(), 8192u);
  EXPECT_EQ(out.Write(stop, data.data(), 0), kLProcessCompleted);
  LOutputStreamByteArray closed;
  EXPECT_EQ(closed.Write(progress, data.data(), data.size()), kLProcessFailed);
}

}  // namespace

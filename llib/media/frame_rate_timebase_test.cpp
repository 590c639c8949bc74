/*
 * Checks the writers' time-base fractions, 100 ns durations and byte reversal, then the starting
 * state of a media packet and how a multiplexer accepts packets by stream number. The rate tests
 * compare free functions with fixed numbers, while the multiplexer test runs a small subclass that
 * counts packets in a stream the test owns.
 */
#include "llib/media/frame_rate_timebase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "llib/media/media_packet.h"
#include "llib/media/multiplexer.h"

namespace {

// Rates 0 and NaN fail the fps > 0 check and come back as 0/1, which LConvertFPStoTimebase
// replaces with 1/30. 12.5 is near neither a whole nor an NTSC rate, so it takes the general
// fraction search.
TEST(FrameRateTimebase, OneFramesTimeBase) {
  struct Case {
    double fps;
    int num;
    int den;
  } cases[] = {{25, 1, 25},          {30000.0 / 1001, 1001, 30000}, {24000.0 / 1001, 1001, 24000},
               {50, 1, 50},          {29.97, 1001, 30000},          {double(23.976f), 1001, 24000},
               {12.5, 2, 25},        {0, 1, 30},
               {std::nan(""), 1, 30}, {std::numeric_limits<double>::infinity(), 1, 30}};
  for (const Case& c : cases) {
    LRational base = LConvertFPStoTimebase(c.fps);
    EXPECT_EQ(base.num, c.num) << c.fps;
    EXPECT_EQ(base.den, c.den) << c.fps;
  }
  // Noise in the last digits is cut to two decimals rather than giving huge terms.
  LRational noisy = LConvertFPStoTimebase(29.9100001234);
  // Cut to 29.91, one frame lasts 100/2991 s, so the denominator fits in 16 bits.
  EXPECT_LE(noisy.den, 65535);
  EXPECT_NEAR(double(noisy.den) / noisy.num, 29.91, 0.001);
}

TEST(FrameRateTimebase, FrameDurationIn100ns) {
  EXPECT_EQ(LConvertFPSto100ns(25), 400000);
  // 1e7 x 1001 / 30000 is 333666.67, and the added half makes the cast round it to 333667.
  EXPECT_EQ(LConvertFPSto100ns(30000.0 / 1001), 333667);
  EXPECT_EQ(LConvertFPSto100ns(0), 0);
  EXPECT_EQ(LConvertFPSto100ns(0x1p-53), 0);
}

TEST(FrameRateTimebase, EndianReverse) {
  uint64_t value = 0x0102030405060708ull;
  LEndianReverse(value);
  EXPECT_EQ(value, 0x0807060504030201ull);
}

TEST(MediaPacket, StartsEmptyAndUnstamped) {
  LMediaPacket packet;
  EXPECT_EQ(packet.pts, INT64_MIN);
  EXPECT_EQ(packet.dts, INT64_MIN);
  EXPECT_EQ(packet.timeBaseNum, 1);
  EXPECT_EQ(packet.timeBaseDen, 1);
  EXPECT_EQ(packet.payload.GetData(), nullptr);
  EXPECT_EQ(packet.payloadSize, 0);
  EXPECT_EQ(packet.flags, 0);
  // Encoders queue their packets in the system's list.
  LList<LMediaPacket> queue;
  queue.AddBottom(new LMediaPacket());
  queue.AddBottom(new LMediaPacket());
  EXPECT_EQ(queue.GetCount(), 2u);
}

// A multiplexer writes to a stream it does not own.
struct CountingStream {
  int packets = 0;
};
class CountingMultiplexer : public LMultiplexer<CountingStream> {
public:
  using LMultiplexer::LMultiplexer;
  bool Init() override { return true; }
  bool WritePacket(const LMediaPacket&, int stream) override {
    // Counted before the stream number is judged, so the refused subpicture packet below still
    // brings the total to 2.
    ++output.packets;
    return stream == kLMultiplexStreamVideo || stream == kLMultiplexStreamSound;
  }
  bool Finish() override { return true; }
};

TEST(MediaPacket, MultiplexersTakePacketsByStream) {
  CountingStream stream;
  {
    CountingMultiplexer multiplexer(stream);
    LMediaPacket packet;
    EXPECT_TRUE(multiplexer.Init());
    EXPECT_TRUE(multiplexer.WritePacket(packet, kLMultiplexStreamVideo));
    EXPECT_FALSE(multiplexer.WritePacket(packet, kLMultiplexStreamSubpicture));
  }
  EXPECT_EQ(stream.packets, 2);
}

}  // namespace

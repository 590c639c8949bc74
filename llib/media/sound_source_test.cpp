/*
 * Checks the source and sink handles against small in-memory implementations and against the quiet
 * error objects that empty handles hold. Handles share one reference-counted implementation, and a
 * closed handle falls back to an error object, so it can still be queried. The tests see
 * destruction through the static live counters of the test implementations, sampled before and
 * after or compared with a known count. The last test covers the buffer-clearing helpers by
 * themselves.
 */
#include "llib/media/sound_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sample_codecs.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

// Rate and channels are corrected separately: a rate of 0 or less becomes 44100 and 0 channels
// become 1, and either correction sets code 3. The extremes 1 Hz and 255 channels pass unchanged
// with code 0.
TEST(SoundSource, BaseRefusesImpossibleFormats) {
  struct Case {
    int rate;
    unsigned char channels;
    int expectRate;
    unsigned char expectChannels;
    unsigned char code;
  } cases[] = {{0, 2, 44100, 2, 3}, {-8000, 2, 44100, 2, 3}, {48000, 0, 48000, 1, 3},
               {0, 0, 44100, 1, 3}, {1, 255, 1, 255, 0},     {96000, 6, 96000, 6, 0}};
  for (const Case& c : cases) {
    LSoundSource source(new VectorSource(c.rate, c.channels, kLSoundMaxSample16, {}));
    EXPECT_EQ(source.GetSampleRate(), c.expectRate);
    EXPECT_EQ(source.GetChannels(), c.expectChannels);
    // Without the cast the unsigned char would print as a character instead of a number.
    EXPECT_EQ(source.GetErrorCode(), c.code) << c.rate << " Hz, " << int(c.channels) << " channels";
  }
}

TEST(SoundSource, EmptyHandleHoldsAQuietErrorSource) {
  LSoundSource source;
  EXPECT_EQ(source.GetErrorCode(), kLSoundErrorNoSource);
  EXPECT_TRUE(source.Error());
  EXPECT_EQ(source.GetSampleRate(), 11025);
  EXPECT_EQ(source.GetChannels(), 1);
  EXPECT_EQ(source.GetMaxSample(), 0x200000);
  EXPECT_EQ(source.GetPositionSample(), 0);
  EXPECT_EQ(source.GetEndSample(), 0);
  EXPECT_EQ(source.GetEnd().GetTime(), 0);
  EXPECT_TRUE(source.IsEnd());
  EXPECT_FALSE(source.IsStreaming());
  int dummy = 0;
  EXPECT_FALSE(source.ControlMessage(kLSoundMsgGetLimited, &dummy));

  // 100 frames of one channel are zeroed and nothing after them is touched.
  std::vector<int> buffer(101, 7);
  source.Read(buffer.data(), 100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(buffer[i], 0);
  EXPECT_EQ(buffer[100], 7);
  // At 11025 Hz this time would be frame 55125, but the error source does not move.
  source.Seek(LSoundTime(5000));
  EXPECT_EQ(source.GetPositionSample(), 0);

  LSoundSource coded(kLSoundErrorEncrypted);
  EXPECT_EQ(coded.GetErrorCode(), kLSoundErrorEncrypted);
  // A null implementation pointer gives the same error code as a default-constructed handle.
  LSoundSource null(static_cast<LSoundSourceBase*>(nullptr));
  EXPECT_EQ(null.GetErrorCode(), kLSoundErrorNoSource);
}

TEST(SoundSource, HandlesShareOneImplementation) {
  int before = VectorSource::live.load();
  {
    // The handles own the object; impl only reads the count and must not be used once the last
    // handle has closed.
    auto* impl = new VectorSource(48000, 2, kLSoundMaxSample16, std::vector<int>(96000, 1));
    LSoundSource a(impl);
    EXPECT_EQ(impl->GetRefCount(), 1u);
    {
      LSoundSource b(a);
      LSoundSource c;
      // The assignment drops the error source c held and adds the third reference, after a and b.
      c = b;
      EXPECT_EQ(impl->GetRefCount(), 3u);
      EXPECT_TRUE(c == a);
    }
    EXPECT_EQ(impl->GetRefCount(), 1u);

    // Assigning a handle to itself keeps the implementation alive.
    LSoundSource& same = a;
    a = same;
    EXPECT_EQ(VectorSource::live.load(), before + 1);
    EXPECT_EQ(impl->GetRefCount(), 1u);

    // A handle that holds the only reference, assigned from a handle of the same
    // implementation, keeps it too.
    LSoundSource d(a);
    a = d;
    EXPECT_EQ(impl->GetRefCount(), 2u);

    // Close of the last holder destroys the implementation.
    d.Close();
    a.Close();
    EXPECT_EQ(VectorSource::live.load(), before);
    EXPECT_EQ(a.GetErrorCode(), kLSoundErrorNoSource);
    // Closing a handle that is already closed is allowed and changes nothing.
    a.Close();
    EXPECT_EQ(a.GetErrorCode(), kLSoundErrorNoSource);
  }
  EXPECT_EQ(VectorSource::live.load(), before);
}

// Times are in milliseconds: 88200 frames at 44100 Hz last 2000, and 1500 maps to frame 66150.
TEST(SoundSource, HandleConvertsTimesAtTheSourceRate) {
  LSoundSource source(new VectorSource(44100, 1, kLSoundMaxSample16, std::vector<int>(88200)));
  EXPECT_EQ(source.GetEnd().GetTime(), 2000);
  source.Seek(LSoundTime(1500));
  EXPECT_EQ(source.GetPositionSample(), 66150);
  EXPECT_EQ(source.GetPosition().GetTime(), 1500);
  EXPECT_FALSE(source.IsEnd());
  // The end is exclusive: position 88200 is the end, while 88199 still has one frame to read.
  source.SeekSample(88200);
  EXPECT_TRUE(source.IsEnd());
  source.SeekSample(88199);
  EXPECT_FALSE(source.IsEnd());
}

TEST(SoundSink, EmptyHandleHoldsAFailedSink) {
  LSoundSink sink;
  EXPECT_TRUE(sink.IsFailed());
  // Only the failed bit is compared, so other flags may be set beside it.
  EXPECT_EQ(sink.GetErrorFlags() & kLSoundSinkFailed, kLSoundSinkFailed);
  EXPECT_EQ(sink.GetSampleRate(), 44100);
  EXPECT_EQ(sink.GetChannels(), 1);
  int samples[4] = {1, 2, 3, 4};
  sink.Write(samples, 4);
  sink.Seek(LSoundTime(10));
  EXPECT_EQ(sink.GetFramesWritten(), 0);
  LSoundSink null(nullptr);
  EXPECT_TRUE(null.IsFailed());
}

// Adds up the samples it is given and counts its live instances, so a test can tell what arrived
// and when the last handle let go.
class CountingSink : public LSoundSinkBase {
public:
  CountingSink(int rate, unsigned char channels) : LSoundSinkBase(rate, channels) { ++live; }
  ~CountingSink() override { --live; }
  void Write(const int* buffer, int frames) override {
    for (int i = 0; i < frames * GetChannels(); ++i) sum += buffer[i];
    AddFramesWritten(frames);
  }
  // The written count doubles as the position, so a seek sets it directly.
  void Seek(int64_t frame) override { SetFramesWritten(frame); }
  int64_t sum = 0;
  static inline int live = 0;
};

TEST(SoundSink, HandlesShareAndCloseSinks) {
  auto* impl = new CountingSink(48000, 2);
  LSoundSink sink(impl);
  EXPECT_FALSE(sink.IsFailed());
  int samples[6] = {1, 2, 3, 4, 5, 6};
  // Three stereo frames are six samples: the frame count grows by 3 while the sum covers all six,
  // 21.
  sink.Write(samples, 3);
  EXPECT_EQ(sink.GetFramesWritten(), 3);
  EXPECT_EQ(impl->sum, 21);
  sink.Seek(LSoundTime(500));
  EXPECT_EQ(sink.GetFramesWritten(), 24000);
  LSoundSink copy;
  copy = sink;
  // The copy still holds a reference, so closing the first handle must not destroy the sink.
  sink.Close();
  EXPECT_EQ(CountingSink::live, 1);
  EXPECT_TRUE(sink.IsFailed());
  copy.Close();
  EXPECT_EQ(CountingSink::live, 0);

  // As with sources, 0 channels become 1, and the sink counts as failed from the start.
  LSoundSink mono(new CountingSink(8000, 0));
  EXPECT_TRUE(mono.IsFailed());
  EXPECT_EQ(mono.GetChannels(), 1);
}

// Counts that are zero or negative touch nothing. With a channel count the size is frames times
// channels, so 3 x 3 clears nine values; without one it is the plain number of values.
TEST(SoundBuffer, ClearTouchesOnlyWhatItIsAskedTo) {
  std::vector<int> buffer(12, 9);
  ClearAudioBuffer(buffer.data(), -4, 2);
  ClearAudioBuffer(buffer.data(), 0, 2);
  ClearAudioBuffer(buffer.data(), 5, 0);
  ClearAudioBuffer(buffer.data(), -1);
  EXPECT_EQ(buffer, std::vector<int>(12, 9));
  ClearAudioBuffer(buffer.data(), 3, 3);
  EXPECT_EQ(buffer, std::vector<int>({0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9}));
  ClearAudioBuffer(buffer.data(), 11);
  EXPECT_EQ(buffer[10], 0);
  EXPECT_EQ(buffer[11], 9);
}

}  // namespace

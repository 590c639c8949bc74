#include "llib/media/sound_source_to_sink_auto.h"

#include <gtest/gtest.h>

#include "llib/media/sound_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Streams until it has been read to its end, as a decoder that has finished does.
class Decoding : public soundtest::VectorSource {
public:
  using VectorSource::VectorSource;
  bool IsStreaming() override { return GetPositionSample() < GetEndSample(); }
};

TEST(SoundJob, CopiesFinishedAndStreamingSourcesAtTheSinksFormat) {
  for (bool streaming : {false, true}) {
    SCOPED_TRACE(streaming);
    // 1 s of mono at 24000 Hz into a stereo sink at 48000 Hz.
    auto* sink = new soundtest::VectorSink(48000, 2);
    LSoundSourceToSinkAuto job;
    const std::vector<int> tone = soundtest::Sine(24000, 1, 300000, 0.01);
    job.source = LSoundSource(streaming ? new Decoding(24000, 1, 524287, tone)
                                        : new soundtest::VectorSource(24000, 1, 524287, tone));
    LSoundSink keep(sink);
    job.sink = keep;
    job.expectedLength = 1000;
    LProcessInterfaceVoid process;
    EXPECT_EQ(Process(process, job), kLProcessCompleted);
    EXPECT_NEAR(double(sink->GetFramesWritten()), 48000, 64);
    const std::vector<int> written = sink->Written();
    for (size_t i = 0; i + 1 < written.size(); i += 2) ASSERT_EQ(written[i], written[i + 1]);
  }
  // A sink that has failed fails the job.
  LSoundSourceToSinkAuto failing;
  failing.source = LSoundSource(new soundtest::VectorSource(48000, 1, 524287, std::vector<int>(4800, 1)));
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, failing), kLProcessFailed);
}

}  // namespace

/*
 * Checks the sample conversion against hand-worked values at full scale and around the rounding
 * points, for packed and planar formats alike, and checks that a refused format leaves the output
 * buffer as it was.
 */
#include "llib/media/ffmpeg_native_samples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

template <class T>
std::vector<T> Convert(const std::vector<int>& samples, AVSampleFormat format) {
  // One output element per input sample, so T must have the width of the format's sample.
  std::vector<T> out(samples.size());
  EXPECT_TRUE(WriteAudioToNativeCodecBuffersFormat(out.data(), samples.data(), int(samples.size()),
                                                   format));
  return out;
}

TEST(NativeCodecSamples, EachFormatAndItsPlanarFormGetTheSameInterleavedSamples) {
  // For 8 bits the step is 4096: 2047 rounds down to 128 and 2048 up to 129. 522240 is 127.5
  // steps, rounds to 128 and is held at 127, giving 255.
  const std::vector<int> samples = {0, -524288, 524287, 2047, 2048, 522240, -16, 8};
  for (AVSampleFormat f : {AV_SAMPLE_FMT_U8, AV_SAMPLE_FMT_U8P}) {
    std::vector<uint8_t> u8 = Convert<uint8_t>(samples, f);
    // Full scale is held at the top instead of wrapping round to the bottom.
    EXPECT_EQ(u8, (std::vector<uint8_t>{128, 0, 255, 128, 129, 255, 128, 128}));
  }
  for (AVSampleFormat f : {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_S16P})
    EXPECT_EQ(Convert<int16_t>(samples, f),
              (std::vector<int16_t>{0, -32768, 32767, 128, 128, 32640, -1, 1}));
  for (AVSampleFormat f : {AV_SAMPLE_FMT_S32, AV_SAMPLE_FMT_S32P})
    EXPECT_EQ(Convert<int32_t>(samples, f)[1], INT32_MIN);
  for (AVSampleFormat f : {AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_FLTP}) {
    std::vector<float> floats = Convert<float>(samples, f);
    EXPECT_FLOAT_EQ(floats[1], -1.0f);
    EXPECT_FLOAT_EQ(floats[0], 0.0f);
  }
}

TEST(NativeCodecSamples, DoubleAndOtherFormatsWriteNothing) {
  std::vector<int> samples = {1, 2};
  // The 0xAB fill makes a stray write visible.
  std::vector<uint8_t> out(16, 0xAB);
  for (AVSampleFormat f :
       {AV_SAMPLE_FMT_DBL, AV_SAMPLE_FMT_DBLP, AV_SAMPLE_FMT_S64, AV_SAMPLE_FMT_NONE})
    EXPECT_FALSE(WriteAudioToNativeCodecBuffersFormat(out.data(), samples.data(), 2, f));
  EXPECT_EQ(out, std::vector<uint8_t>(16, 0xAB));
}

}  // namespace

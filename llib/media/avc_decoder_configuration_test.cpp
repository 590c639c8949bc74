/*
 * Checks the record and sample conversions against bytes worked out by hand. One small stream
 * feeds both the record test and the start-code to sample direction, while the opposite direction
 * uses hand-made sets and frames. Truncated and damaged input is covered beside the regular cases.
 */
#include "llib/media/avc_decoder_configuration.h"

#include <gtest/gtest.h>

namespace {

// A baseline sequence set, a picture set and a slice in start-code form, the first with
// a 4-byte start code and zero bytes before the next.
const std::vector<uint8_t> kStream = {0,    0, 0, 1,    0x67, 66,   0xC0, 30,   0xDA, 0x02,
                                      0x80, 0, 0, 0,    0,    1,    0x68, 0xCE, 0x3C, 0x80,
                                      0,    0, 1, 0x65, 0x88, 0x84, 0x00, 0x33};

TEST(AVCDecoderConfiguration, RecordRoundTripsTheParameterSets) {
  std::vector<uint8_t> record;
  ASSERT_TRUE(LAVCMakeDecoderConfigurationRecord(kStream.data(), kStream.size(), record));
  // 0xE1 is the marker bits with a count of one sequence set, followed by its length 0, 7. After
  // the set come the picture set count 1 and the length 0, 4. Profile 66 adds no chroma and depth
  // bytes, so the record ends with the picture set.
  const std::vector<uint8_t> expected = {1,    66, 0xC0, 30,   0xFF, 0xE1, 0,    7,
                                         0x67, 66, 0xC0, 30,   0xDA, 0x02, 0x80, 1,
                                         0,    4,  0x68, 0xCE, 0x3C, 0x80};
  EXPECT_EQ(record, expected);
  LAVCParameterSets sets;
  ASSERT_TRUE(LAVCParseDecoderConfigurationRecord(record.data(), record.size(), sets));
  EXPECT_EQ(sets.nalLengthSize, 4);
  EXPECT_EQ(sets.sequenceSets,
            (std::vector<uint8_t>{0, 0, 0, 1, 0x67, 66, 0xC0, 30, 0xDA, 0x02, 0x80}));
  // The stream had a 3-byte start code style in places, but parsed sets carry the 4-byte one
  // whatever the source used.
  EXPECT_EQ(sets.pictureSets, (std::vector<uint8_t>{0, 0, 0, 1, 0x68, 0xCE, 0x3C, 0x80}));
  // Cut anywhere, the record is refused.
  for (size_t n = 0; n < record.size(); ++n)
    EXPECT_FALSE(LAVCParseDecoderConfigurationRecord(record.data(), n, sets)) << n;
  std::vector<uint8_t> slice = {0, 0, 1, 0x65, 0x88};
  EXPECT_FALSE(LAVCMakeDecoderConfigurationRecord(slice.data(), slice.size(), record))
      << "no parameter sets";
}

TEST(AVCDecoderConfiguration, SamplesConvertBetweenTheTwoForms) {
  std::vector<uint8_t> sample;
  LAVCAnnexBToLengthPrefixed(kStream.data(), kStream.size(), sample);
  // Units of 7, 4 and 5 bytes, each behind a 4-byte length; the start codes and padding zeros do
  // not count.
  ASSERT_EQ(sample.size(), 4 + 7 + 4 + 4 + 4 + 5u);
  EXPECT_EQ(std::vector<uint8_t>(sample.begin(), sample.begin() + 5),
            (std::vector<uint8_t>{0, 0, 0, 7, 0x67}));
  LAVCParameterSets sets;
  sets.sequenceSets = {0, 0, 0, 1, 0x67, 1};
  sets.pictureSets = {0, 0, 0, 1, 0x68, 2};
  std::vector<uint8_t> out;
  // Two units, of 2 bytes and of 1 byte. The sets differ from those in the stream, so the output
  // shows that they come from the argument.
  std::vector<uint8_t> frame = {0, 0, 0, 2, 0x65, 9, 0, 0, 0, 1, 0x01};
  LAVCConvertFrameToBSF(out, sets, frame.data(), frame.size(), true);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 1, 0x67, 1, 0, 0, 0, 1,   0x68,
                                       2, 0, 0, 1, 0x65, 9, 0, 0, 1, 0x01}));
  LAVCConvertFrameToBSF(out, sets, frame.data(), frame.size(), false);
  // Without the key flag no sets are written: two 3-byte start codes and 3 bytes of units.
  EXPECT_EQ(out.size(), 3 + 2 + 3 + 1u);
  // A unit that claims more than the data ends the conversion.
  std::vector<uint8_t> damaged = {0, 0, 0, 1, 0x41, 0, 0, 0, 200, 0x41};
  // The second length is 200 with one byte left, so the first unit is kept and nothing is written
  // for the second.
  LAVCConvertFrameToBSF(out, sets, damaged.data(), damaged.size(), false);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 1, 0x41}));
}

}  // namespace

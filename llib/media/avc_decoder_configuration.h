// H.264 in its two stored forms (ISO/IEC 14496-10 annex B start codes, and ISO/IEC
// 14496-15 length-prefixed samples with an AVCDecoderConfigurationRecord, 'avcC', that
// holds the parameter sets), and the conversions the writers need between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The parameter sets of a configuration record, each with the start code 00 00 00 01
// in front, and the size of the NAL lengths of the samples.
struct LAVCParameterSets {
  std::vector<uint8_t> sequenceSets;
  std::vector<uint8_t> pictureSets;
  int nalLengthSize = 4;
};

// Calls visit(unit, size) for each NAL unit of a start-code stream, without the
// start codes and the zero bytes that pad before them.
template <class Visit>
void LAVCForEachAnnexBUnit(const uint8_t* data, size_t size, Visit visit);

// The record (4-byte NAL lengths) from the sequence and picture parameter sets found in
// a start-code stream; false when it holds no sequence set or no picture set.
bool LAVCMakeDecoderConfigurationRecord(const uint8_t* annexB, size_t size,
                                        std::vector<uint8_t>& record);
// A start-code access unit as a sample with 4-byte big-endian NAL lengths.
void LAVCAnnexBToLengthPrefixed(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
// False for a damaged record.
bool LAVCParseDecoderConfigurationRecord(const uint8_t* record, size_t size,
                                         LAVCParameterSets& out);
// A length-prefixed sample in start-code form: for a key frame the sequence and the
// picture sets first, then 00 00 01 and each unit; a unit whose length runs past the
// data ends the conversion.
void LAVCConvertFrameToBSF(std::vector<uint8_t>& out, const LAVCParameterSets& sets,
                           const uint8_t* data, size_t size, bool key);

template <class Visit>
void LAVCForEachAnnexBUnit(const uint8_t* data, size_t size, Visit visit) {
  size_t at = 0;
  auto nextStart = [&](size_t from) {
    for (size_t i = from; i + 2 < size; ++i)
      if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) return i;
    return size;
  };
  at = nextStart(0);
  while (at < size) {
    size_t begin = at + 3;
    size_t next = nextStart(begin);
    size_t end = next;
    while (end > begin && data[end - 1] == 0) --end;
    if (end > begin) visit(data + begin, end - begin);
    at = next;
  }
}

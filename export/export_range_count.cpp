#include "export/export_range_count.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/multiplexer_ffmpeg.h"
#include "llib/media/range_video_source.h"

namespace {

// The formats whose files the join writes as the writer does. Matroska keeps no decoding
// times of its own to move on.
bool Joinable(const char* name) {
  return name != nullptr && (strcmp(name, "mp4") == 0 || strcmp(name, "mov") == 0);
}

const LVideoOutputSettings::tagCodecBitrates* Bitrates(const LVideoOutputSettings& s) {
  switch (s.GetType()) {
    case kLOutputTypeMP4: return &s.MP4;
    case kLOutputTypeMOV: return &s.MOV;
    default: return nullptr;
  }
}

}  // namespace

int QMChooseExportRanges(const QMExportRangeInput& in) {
  if (!Joinable(in.formatName) || in.bitRate || in.rateChange || LRangeGrain(in.frameRate) == 0) return 1;
  // The processors nothing else uses; the first encoder has its own share already.
  const double idle = std::max(0.0, double(in.processors) - in.busy);
  const int byCores = int(std::floor(idle / kQMRangeEncoderCores));
  const int byLength = int(std::floor(in.seconds / kQMShortestRangeSeconds));
  return std::clamp(std::min(byCores, byLength), 1, kQMMostRanges);
}

QMExportRangeInput QMExportRangeInputFor(const LVideoOutputSettings& s) {
  QMExportRangeInput in;
  LVideoOutputSettings::tagCodecData codec{};
  if (!s.GetFFMPEGCodecData(codec) || codec.VideoCodecId != kLCodecH264 ||
      !(codec.AudioCodecId == kLCodecAAC || codec.AudioCodecId == kLCodecNone))
    return in;
  const LVideoOutputSettings::tagCodecBitrates* rates = Bitrates(s);
  if (rates == nullptr) return in;
  in.formatName = LMultiplexerFFMPEG<LOutputStreamFileNotify>::FormatName(s);
  in.bitRate = (codec.QTUseAverageBitrate && codec.QTAverageBitrate > 0) ||
               (rates->CustomBitrate && rates->AverageBitrate > 0);
  return in;
}

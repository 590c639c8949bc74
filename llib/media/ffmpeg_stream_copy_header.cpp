/*
 * Keeps an owned copy of a stream's codec parameters beside its timing fields, calling the library
 * through the lff shims.
 */
#include "llib/media/ffmpeg_stream_copy_header.h"

#include "llib/media/ffmpeg_shims.h"

LFFMPEGStreamCopyHeader::~LFFMPEGStreamCopyHeader() {
  if (parameters) lff::avcodec_parameters_free(&parameters);
}

bool LFFMPEGStreamCopyHeader::CopyFrom(const AVStream& stream) {
  if (!parameters && !(parameters = lff::avcodec_parameters_alloc())) return false;
  if (!stream.codecpar || lff::avcodec_parameters_copy(parameters, stream.codecpar) < 0) {
    // Freeing also nulls the pointer, so IsValid turns false and a later CopyFrom allocates again.
    lff::avcodec_parameters_free(&parameters);
    return false;
  }
  timeBase = stream.time_base;
  averageFrameRate = stream.avg_frame_rate;
  realFrameRate = stream.r_frame_rate;
  sampleAspectRatio = stream.sample_aspect_ratio;
  disposition = stream.disposition;
  startTime = stream.start_time;
  duration = stream.duration;
  return true;
}

// System samples (20-bit values in 32-bit integers) in the sample format an FFmpeg
// encoder takes, interleaved: the packed counterpart of a planar format, which the
// writer de-interleaves afterwards.
#pragma once

#include "llib/media/ffmpeg_types.h"

// The packed form of a planar format; other formats stay as they are.
AVSampleFormat LFFMPEGPackedSampleFormat(AVSampleFormat format);

// count samples into out as the packed form of format: unsigned 8-bit, signed 16- and
// 32-bit and 32-bit float (sample_codecs.h). False, writing nothing, for double and any
// other format.
bool WriteAudioToNativeCodecBuffersFormat(void* out, const int* samples, int count,
                                          AVSampleFormat format);

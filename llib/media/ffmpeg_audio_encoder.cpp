/*
 * Drives an FFmpeg sound encoder through its send and receive calls. Allocate makes the context,
 * the caller may adjust it, and Open fixes the frame size and creates the buffers. After that,
 * full frames go in through EncodeInterleaved and packets come out through ReceivePacket; SendEnd
 * starts the draining, after which packets are still to be received until none is left.
 */
#include "llib/media/ffmpeg_audio_encoder.h"

#include <cstring>

#include "llib/media/convert_to_planar.h"
#include "llib/media/ffmpeg_shims.h"

LFFMPEGAudioEncoder::~LFFMPEGAudioEncoder() {
  lff::avcodec_free_frame(&frame_);
  lff::av_packet_free(&packet_);
  lff::avcodec_free_context(&context_);
}

AVCodecContext* LFFMPEGAudioEncoder::Allocate(AVCodecID codec, int sampleRate, int channels) {
  // One object serves one encoder, so a second call gives null. The channel limit exists because
  // each channel needs its own entry in the frame's fixed data array.
  if (context_ || sampleRate <= 0 || channels <= 0 || channels > AV_NUM_DATA_POINTERS)
    return nullptr;
  codec_ = lff::avcodec_find_encoder(codec);
  if (!codec_) return nullptr;
  bool planarFloat = false;
  for (const AVSampleFormat* f = codec_->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
    planarFloat |= *f == AV_SAMPLE_FMT_FLTP;
  if (!planarFloat) return nullptr;
  context_ = lff::avcodec_alloc_context(codec_);
  if (!context_) return nullptr;
  context_->codec_type = AVMEDIA_TYPE_AUDIO;
  context_->codec_id = codec;
  context_->sample_rate = sampleRate;
  context_->sample_fmt = AV_SAMPLE_FMT_FLTP;
  // One tick is one sample, which lets the frame times be plain sample counts.
  context_->time_base = {1, sampleRate};
  // Mono is front centre, stereo front left and right.
  if (channels == 1)
    lff::av_channel_layout_from_mask(&context_->ch_layout, AV_CH_LAYOUT_MONO);
  else if (channels == 2)
    lff::av_channel_layout_from_mask(&context_->ch_layout, AV_CH_LAYOUT_STEREO);
  else
    lff::av_channel_layout_default(&context_->ch_layout, channels);
  // Freeing also nulls context_, so the return below reports the failure.
  if (context_->ch_layout.nb_channels != channels) lff::avcodec_free_context(&context_);
  return context_;
}

bool LFFMPEGAudioEncoder::Open() {
  if (!context_ || open_) return open_;
  // Encoders without a fixed frame size report zero and are refused, since the buffers and
  // EncodeInterleaved depend on it.
  if (lff::avcodec_open(context_, codec_, nullptr) < 0 || context_->frame_size <= 0) return false;
  frame_ = lff::avcodec_alloc_frame();
  packet_ = lff::av_packet_alloc();
  size_t samples = size_t(context_->frame_size) * context_->ch_layout.nb_channels;
  planar_.SetArrayCapacityLarge(samples);
  scratch_.SetArrayCapacityLarge(samples);
  open_ = frame_ && packet_ && planar_.GetData() && scratch_.GetData();
  return open_;
}

bool LFFMPEGAudioEncoder::EncodeInterleaved(float* samples) {
  if (!open_ || ended_) return false;
  const int frameSize = context_->frame_size, channels = context_->ch_layout.nb_channels;
  const size_t count = size_t(frameSize) * channels;
  float* planar = samples;
  // Mono is already planar. Stereo is rearranged within the caller's buffer, and more channels are
  // gathered in planar_: with 3 channels of 1,024 samples, sample 5 of channel 2 moves from index
  // 17 to 2,053.
  if (channels == 2) {
    LConvertToPlanar(samples, scratch_.GetData(), count * sizeof(float), count);
  } else if (channels > 2) {
    planar = planar_.GetData();
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < frameSize; ++i)
        planar[size_t(c) * frameSize + i] = samples[size_t(i) * channels + c];
  }
  // A frame over our own planes: the library copies it.
  frame_->format = AV_SAMPLE_FMT_FLTP;
  frame_->nb_samples = frameSize;
  frame_->sample_rate = context_->sample_rate;
  frame_->ch_layout = context_->ch_layout;
  frame_->pts = samplesSent_;
  for (int c = 0; c < channels && c < AV_NUM_DATA_POINTERS; ++c)
    frame_->data[c] = reinterpret_cast<uint8_t*>(planar + size_t(c) * frameSize);
  frame_->extended_data = frame_->data;
  frame_->linesize[0] = int(frameSize * sizeof(float));
  int result = lff::avcodec_send_frame(context_, frame_);
  // The frame's layout is the context's: nothing of it may be freed with the frame.
  frame_->ch_layout = AVChannelLayout{};
  // Cleared before the result is looked at, so that a failed send leaves no pointers to the
  // caller's samples in the frame either.
  for (uint8_t*& plane : frame_->data) plane = nullptr;
  frame_->extended_data = nullptr;
  if (result < 0) return false;
  // A refused frame does not advance the time.
  samplesSent_ += frameSize;
  return true;
}

bool LFFMPEGAudioEncoder::SendEnd() {
  if (!open_) return false;
  if (ended_) return true;
  ended_ = true;
  // The null frame tells the encoder to drain.
  return lff::avcodec_send_frame(context_, nullptr) >= 0;
}

bool LFFMPEGAudioEncoder::ReceivePacket(LMediaPacket& packet) {
  // A negative result covers needing more input, having reached the end, and real errors alike.
  if (!open_ || lff::avcodec_receive_packet(context_, packet_) < 0) return false;
  packet.SetPayload(packet_->data, size_t(packet_->size));
  lff::av_free_packet(packet_);
  return true;
}

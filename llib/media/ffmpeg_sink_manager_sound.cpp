// The library writer's sound stream: the library's encoder or one of the encoder
// threads (AAC, MP3 without the library's encoder, AMR-NB through opencore-amr), samples
// cut into the encoder's frames, and the packets the threads deliver.
#include <atomic>
#include <cstring>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_native_samples.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_sink_manager.h"
#include "llib/media/ffmpeg_sinks.h"
#include "llib/media/mp3_encode_settings.h"
#include "llib/media/mp3_encode_sink_dll.h"
#include "llib/media/sound_encoder_thread_aac.h"
#include "llib/media/sound_encoder_thread_amr_nb.h"
#include "llib/media/sound_encoder_thread_mp3.h"

namespace {

constexpr int kPCMFrameBytes = 65536;
// The quality setting is multiplied by this to reach FFmpeg's lambda units.
constexpr int kVorbisQualityScale = FF_QP2LAMBDA;

// Shared by the whole process and read when a sound stream is made, so a change does not reach
// streams that exist already.
std::atomic<bool> gLibraryMP3Hidden{false};

// Relies on the 16-bit PCM kinds having four consecutive numbers from S16LE on; renumbering them
// would break the frame size worked out below.
bool IsPCM16(int codec) { return codec >= kLCodecPCM_S16LE && codec <= kLCodecPCM_S16LE + 3; }

bool TakesFormat(const AVCodec* codec, AVSampleFormat format) {
  // An encoder without a list states no limits and counts as taking the format.
  if (!codec->sample_fmts) return true;
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == format) return true;
  return false;
}

// One and two channels get fixed layouts; other counts get FFmpeg's default for that number.
void SetLayout(AVChannelLayout& layout, int channels) {
  if (channels == 1)
    lff::av_channel_layout_from_mask(&layout, AV_CH_LAYOUT_MONO);
  else if (channels == 2)
    lff::av_channel_layout_from_mask(&layout, AV_CH_LAYOUT_STEREO);
  else
    lff::av_channel_layout_default(&layout, channels);
}

}  // namespace

void LFFMPEGSinkManager::SetLibraryMP3EncoderHiddenForTesting(bool hidden) {
  gLibraryMP3Hidden.store(hidden);
}

// Settles the rate and channels, picks the library's encoder or an encoder thread, sizes the
// buffers and last adds the stream. It belongs between InitFile and Init and works once per
// manager. An error sink is returned on failure, and what was allocated by then stays with the
// manager until FreeAll.
LSoundSink LFFMPEGSinkManager::GetSoundSink(const Handle& self, int sampleRate,
                                            unsigned char channels) {
  // The sink keeps the handle it is given, so self has to be a handle to this very manager.
  if (!choices_.usable || !output_ || !container_ || audio_ || thread_ || self.Get() != this)
    return LSoundSink();
  LFFMPEGAudioParameters p;
  p.bitrate = int64_t(choices_.audioBitrate) * 1000;
  // DVD output has a fixed rate; otherwise the settings win, and the source's rate fills in when
  // they leave it open.
  p.sampleRate = choices_.vobMode           ? 48000
                 : choices_.sampleRate >= 1 ? choices_.sampleRate
                                            : sampleRate;
  p.channels = choices_.channels != 0 ? choices_.channels : channels;
  const int codecNumber = choices_.audioCodec;
  LFFMPEGAdjustAudioParameters(codecNumber, GetContainerName(), p);
  // Tested after the adjustment, which may change the values. The channel limit matters because
  // EncodeSoundFrame puts each planar channel into the frame's fixed data array.
  if (p.sampleRate < 1 || p.channels < 1 || p.channels > AV_NUM_DATA_POINTERS) return LSoundSink();

  const AVCodecID id = LFFMPEGCodecIDFromNumber(codecNumber);
  const AVCodec* encoder = nullptr;
  // AAC always goes through the encoder thread, MP3 only without the library's encoder.
  if (codecNumber != kLCodecAAC && !(codecNumber == kLCodecMP3 && gLibraryMP3Hidden.load()))
    encoder = lff::avcodec_find_encoder(id);
  const int kbps = int(p.bitrate / 1000);
  if (!encoder && codecNumber == kLCodecMP3) {
    LMp3EncodeSettings settings;
    settings.constantBitrate = true;
    settings.highQuality = true;
    settings.channelMode = 1;
    settings.constantBitrateKbps = kbps;
    bool failed = true;
    thread_.reset(
        new LSoundEncoderThreadFFMPEGMP3(*this, p.sampleRate, p.channels, kbps, settings, failed));
    if (failed) {
      thread_.reset();
      return LSoundSink();
    }
    // LAME's own rate for what it is given is what the stream plays at.
    p.sampleRate = LMp3CorrectSampleRate(settings, p.sampleRate);
  } else if (!encoder && codecNumber == kLCodecAAC) {
    auto* aac = new LSoundEncoderThreadFFMPEGAAC(*this, kLQTAACLowComplexity, p.sampleRate,
                                                 p.channels, kbps, kLQTBitRateConstant, -1);
    // Owned by thread_ before the error test, so the reset disposes of a failed one.
    thread_.reset(aac);
    if (aac->IsError()) {
      thread_.reset();
      return LSoundSink();
    }
  } else if (!encoder && codecNumber == kLCodecAMR_NB) {
    auto* amr = new LSoundEncoderThreadFFMPEGAMRNB(*this, p.bitrate);
    thread_.reset(amr);
    if (amr->IsError()) {
      thread_.reset();
      return LSoundSink();
    }
    // The encoder has a fixed set of modes, so the stream is labelled with the rate of the mode it
    // chose, not the rate asked for.
    p.bitrate = LSoundEncoderThreadFFMPEGAMRNB::BitrateOfMode(amr->GetMode());
  } else if (!encoder) {
    return LSoundSink();
  }

  // Such containers keep the codec's setup data once in the stream header instead of in the
  // packets.
  const bool globalHeader = (container_->flags & AVFMT_GLOBALHEADER) != 0;
  AVCodecParameters* parameters = nullptr;
  int extraSize = 0;
  if (thread_) {
    audioFormat_ = AV_SAMPLE_FMT_S16;
    // frameLength_ counts the samples of all channels together: 1024 per channel in stereo make
    // 2048.
    frameLength_ = thread_->GetInputSamplesNumber() * p.channels;
    if (globalHeader) extraSize = thread_->GetExtraInfo(extraData_);
  } else {
    audio_ = lff::avcodec_alloc_context(encoder);
    if (!audio_) return LSoundSink();
    AVCodecContext& c = *audio_;
    c.codec_id = id;
    c.codec_type = AVMEDIA_TYPE_AUDIO;
    c.bit_rate = p.bitrate;
    c.bit_rate_tolerance = 0;
    // Equal minimum and maximum ask for a constant bitrate.
    c.rc_min_rate = c.rc_max_rate = p.bitrate;
    c.sample_rate = p.sampleRate;
    c.time_base = {1, p.sampleRate};
    SetLayout(c.ch_layout, p.channels);
    if (codecNumber == kLCodecVorbis) {
      // Vorbis is steered by quality instead of bitrate. FFmpeg marks its own Vorbis encoder
      // experimental and will not open it without the compliance setting.
      c.flags |= AV_CODEC_FLAG_QSCALE;
      c.global_quality = choices_.audioQuality * kVorbisQualityScale;
      c.strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    }
    if (globalHeader) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // 16-bit interleaved is preferred. Indexing the list is sound, since TakesFormat answers true
    // when there is none.
    c.sample_fmt =
        TakesFormat(encoder, AV_SAMPLE_FMT_S16) ? AV_SAMPLE_FMT_S16 : encoder->sample_fmts[0];
    if (lff::avcodec_open(&c, encoder, nullptr) < 0) return LSoundSink();
    audioFormat_ = c.sample_fmt;
    int perChannel = c.frame_size;
    // PCM encoders name no frame size, so a frame is cut from a fixed byte count: 65536 / 2
    // channels / 2 bytes gives 16384 samples per channel.
    if (perChannel <= 1) perChannel = kPCMFrameBytes / p.channels / (IsPCM16(codecNumber) ? 2 : 1);
    frameLength_ = perChannel * p.channels;
    // A WMA stream keeps the encoder's own stamps: its priming before the start is where a
    // decoder places it (ffmpeg's own ASF is written so), and stamped a frame and the
    // priming later its sound was heard 85 ms after the picture.
  }
  audioRate_ = p.sampleRate;
  audioChannels_ = p.channels;
  // AVI times its sound by the chunks, SWF by its frames and RealMedia by none that a
  // player reads: stamps before the start would be lost, and the encoder's delay heard
  // (the MP3's; RealAudio 14.4's one frame, 20 ms).
  const int priming = thread_ ? thread_->GetDelaySamples() : audio_->initial_padding;
  const char* container = GetContainerName();
  primingCut_ = priming > 0 &&
                (((codecNumber == kLCodecMP3 || thread_) &&
                  (std::strncmp(container, "avi", 3) == 0 || std::strncmp(container, "swf", 3) == 0)) ||
                 std::strcmp(container, "rm") == 0);
  if (primingCut_) {
    // Write drops this many input frames. With a priming of 1105, the encoder's 1105 frames of
    // delay take the place of the 1105 left out, so the rest of the sound is heard at its right
    // time.
    inputToCut_ = priming;
    // The library's encoder stamps its packets the priming before the start: back to 0.
    if (audio_) soundLead_ += priming;
  }
  // With one channel, planar and interleaved samples lie the same way in memory, so no rearranging
  // is needed.
  planar_ = !thread_ && lff::av_sample_fmt_is_planar(audioFormat_) && p.channels > 1;
  bitsPerSample_ = lff::av_get_bits_per_sample_format(audioFormat_);
  if (bitsPerSample_ <= 0) bitsPerSample_ = 16;
  // One encoder frame in the codec's own format: 2048 samples of 16 bits take 4096 bytes.
  native_.assign(size_t(frameLength_) * size_t(bitsPerSample_) / 8, 0);
  if (planar_) planarScratch_.assign(native_.size(), 0);
  pending_.assign(size_t(frameLength_), 0);
  if (!(audioFrame_ = lff::avcodec_alloc_frame()) || !(audioPacket_ = lff::av_packet_alloc()) ||
      !(threadPacket_ = lff::av_packet_alloc()))
    return LSoundSink();

  audioStream_ = lff::av_new_stream(output_, 1);
  if (!audioStream_) return LSoundSink();
  // Only a proposal: the container may replace it when the header is written, so packet times are
  // converted later from the stream's current value.
  audioStream_->time_base = {1, p.sampleRate};
  parameters = audioStream_->codecpar;
  if (audio_) {
    if (lff::avcodec_parameters_from_context(parameters, audio_) < 0) return LSoundSink();
  } else {
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = id;
    parameters->bit_rate = p.bitrate;
    parameters->sample_rate = p.sampleRate;
    parameters->format = AV_SAMPLE_FMT_S16;
    SetLayout(parameters->ch_layout, p.channels);
    // MP3 below 32000 Hz has 576 samples per channel in a frame instead of 1152, whatever amount
    // the thread takes as input.
    parameters->frame_size =
        codecNumber == kLCodecMP3 && p.sampleRate < 32000 ? 576 : thread_->GetInputSamplesNumber();
    const int size = extraSize;
    if (size > 0) {
      // Allocated with FFmpeg's allocator because FFmpeg frees it along with the stream. The
      // zeroed padding is required, as its bit readers may read past the end.
      parameters->extradata =
          static_cast<uint8_t*>(lff::av_malloc(size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE));
      if (!parameters->extradata) return LSoundSink();
      std::memcpy(parameters->extradata, extraData_.GetData(), size_t(size));
      std::memset(parameters->extradata + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
      parameters->extradata_size = size;
    }
  }
  return LSoundSink(
      new LFFMPEGSoundSinkBase(p.sampleRate, static_cast<unsigned char>(p.channels), self));
}

// Cuts interleaved samples into encoder frames: it tops up pending_, encodes whole frames straight
// from the caller's buffer and keeps the rest. With frames of 2048 samples, 500 waiting and 3000
// stereo frames coming in, 1548 of the 6000 samples fill the waiting frame, 4096 go out as two
// more and 356 wait.
void LFFMPEGSinkManager::Write(const int* samples, int frames) {
  if (!choices_.usable || (!audio_ && !thread_) || native_.empty() || !headerWritten_ ||
      finished_ || !samples || frames <= 0)
    return;
  if (inputToCut_ > 0) {
    // The cut may span calls: with 1105 to drop and 1000 frames per call, the first call vanishes
    // whole and the second loses 105.
    const int cut = int(std::min<int64_t>(inputToCut_, frames));
    inputToCut_ -= cut;
    samples += size_t(cut) * size_t(audioChannels_);
    frames -= cut;
    if (frames == 0) return;
  }
  int64_t total = int64_t(frames) * audioChannels_;
  if (pendingCount_ > 0) {
    int take = int(std::min<int64_t>(frameLength_ - pendingCount_, total));
    std::memcpy(pending_.data() + pendingCount_, samples, size_t(take) * sizeof(int));
    pendingCount_ += take;
    samples += take;
    total -= take;
    // Still short of a frame, so the samples wait for the next call or for FinishSound.
    if (pendingCount_ < frameLength_) return;
    pendingCount_ = 0;
    if (!EncodeSoundFrame(pending_.data())) return;
  }
  for (; total >= frameLength_; total -= frameLength_, samples += frameLength_)
    if (!EncodeSoundFrame(samples)) return;
  // The loop leaves less than one frame and pending_ is empty by now, so the rest fits at its
  // start.
  std::memcpy(pending_.data(), samples, size_t(total) * sizeof(int));
  pendingCount_ = int(total);
}

// Takes exactly frameLength_ samples and does nothing once a write has failed.
bool LFFMPEGSinkManager::EncodeSoundFrame(const int* samples) {
  if (HasFailed()) return false;
  if (thread_) {
    // samplesEncoded_ is not advanced here: on this path WriteSoundPacket counts it as the packets
    // come back. A failure in the thread may therefore show only at a later call.
    thread_->WriteSound(samples, frameLength_ / audioChannels_);
    return !HasFailed();
  }
  WriteAudioToNativeCodecBuffersFormat(native_.data(), samples, frameLength_, audioFormat_);
  const int perChannel = frameLength_ / audioChannels_;
  const int bytes = bitsPerSample_ / 8;
  uint8_t* data = native_.data();
  // Turns L0 R0 L1 R1 into L0 L1 R0 R1: the first right sample moves from index 1 to index
  // perChannel.
  if (planar_) {
    const uint8_t* in = native_.data();
    uint8_t* out = planarScratch_.data();
    for (int c = 0; c < audioChannels_; ++c)
      for (int i = 0; i < perChannel; ++i)
        std::memcpy(out + (size_t(c) * perChannel + i) * bytes,
                    in + (size_t(i) * audioChannels_ + c) * bytes, size_t(bytes));
    data = out;
  }
  AVFrame* frame = audioFrame_;
  frame->format = audioFormat_;
  frame->nb_samples = perChannel;
  frame->sample_rate = audioRate_;
  frame->ch_layout = audio_->ch_layout;
  // The encoder's time base is 1/rate, so the running count of sample frames is the time stamp
  // itself.
  frame->pts = samplesEncoded_;
  const int planes = planar_ ? audioChannels_ : 1;
  for (int c = 0; c < planes; ++c) frame->data[c] = data + size_t(c) * perChannel * bytes;
  // For planar sound this is the size of one channel's plane, otherwise of the channels together.
  frame->linesize[0] = perChannel * bytes * (planar_ ? 1 : audioChannels_);
  frame->extended_data = frame->data;
  // The frame has no reference-counted buffers, so FFmpeg copies what it keeps and native_ can be
  // filled again by the next call.
  bool sent = SendSound(frame);
  // The frame's layout and planes are the context's and ours: nothing goes with the frame.
  frame->ch_layout = AVChannelLayout{};
  for (uint8_t*& plane : frame->data) plane = nullptr;
  frame->extended_data = nullptr;
  samplesEncoded_ += perChannel;
  return sent;
}

// A null frame tells the encoder that the input has ended, and Drain then collects packets until
// it reports its end.
bool LFFMPEGSinkManager::SendSound(AVFrame* frame) {
  if (lff::avcodec_send_frame(audio_, frame) < 0) {
    failed_ = true;
    return false;
  }
  return Drain(audio_, audioStream_, audioPacket_);
}

bool LFFMPEGSinkManager::FinishSound() {
  if (!audio_ && !thread_) return true;
  bool ok = true;
  if (pendingCount_ > 0) {
    // The last frame is filled up with silence: with 356 of 2048 samples waiting, 1692 zeros
    // follow. It goes straight to EncodeSoundFrame because Write refuses samples once finished_ is
    // set.
    std::memset(pending_.data() + pendingCount_, 0,
                size_t(frameLength_ - pendingCount_) * sizeof(int));
    pendingCount_ = 0;
    ok = EncodeSoundFrame(pending_.data());
  }
  if (thread_) {
    thread_->EndOfStream();
    // The thread's last packets must be in the container before Finish writes the trailer. lock_
    // must not be held while waiting, because the thread needs it to deliver them.
    thread_->WaitToStop();
    return ok && thread_->IsFinished();
  }
  // The flush stands first so that it happens even when the padded frame failed.
  return SendSound(nullptr) && ok;
}

// Runs on the encoder thread. An empty packet counts as written, so it does not stop the encoder.
bool LFFMPEGSinkManager::WriteSoundPacket(LMediaPacket& packet) {
  if (packet.payloadSize <= 0 || !audioStream_) return true;
  // Held from here on, as it guards the stamping and the reused threadPacket_ as well as the write
  // itself.
  LLockObjectScope guard(lock_);
  AVPacket* p = threadPacket_;
  lff::av_free_packet(p);
  // A packet over our own bytes: the library copies what it keeps.
  p->data = packet.payload.GetData();
  p->size = packet.payloadSize;
  // Each sound packet can be decoded from by itself, so a player may seek to it.
  p->flags = AV_PKT_FLAG_KEY;
  p->stream_index = audioStream_->index;
  // Back from samples of all channels to sample frames, the unit of samplesEncoded_.
  const int perFrame = frameLength_ / audioChannels_;
  // Stamped from the samples before it where the encoder did not stamp it itself; never
  // 0 for all, which containers take as time going backwards.
  AVRational base = {1, audioRate_};
  int64_t time = samplesEncoded_;
  if (packet.pts != kLMediaNoTime && packet.timeBaseNum > 0 && packet.timeBaseDen > 0) {
    base = {packet.timeBaseNum, packet.timeBaseDen};
    time = packet.pts;
  }
  // The encoder's priming goes before the start, where containers that can keep it
  // hidden (an edit list) do so.
  time -= lff::av_rescale_q(thread_ && !primingCut_ ? thread_->GetDelaySamples() : 0, {1, audioRate_}, base);
  // Sound packets are not reordered, so both stamps are the same.
  p->pts = p->dts = lff::av_rescale_q(time, base, audioStream_->time_base);
  bool written = WritePacket(p) >= 0;
  lff::av_free_packet(p);
  samplesEncoded_ += perFrame;
  return written;
}

/*
 * Feeds a video consumer and a sound consumer from one file, read packet by packet. PrepareFrame
 * and GetSamplesAvailable both pull from it: each decodes for its own side and passes the other's
 * packets on, sound into the ring and video into queue_. A packet read but not yet placed stays in
 * pending_, where either pull finds it. Seek resets both sides and leaves samplesToDrop and
 * seekTimestamp for SetAudioTimePosition, which lines the first sound packet up with the picture.
 */
#include "llib/media/ffmpeg_source_manager.h"

#include <algorithm>
#include <cstdlib>

#include "llib/gen/rational.h"
#include "llib/gen/tick_count.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/sample_codecs.h"

namespace {

constexpr int64_t kTenSeconds = 10000000;  // µs
constexpr int64_t kSilenceLimitSeconds = 60;
constexpr LRational kMicro = {1, 1000000};

LRational Rational(AVRational r) { return LRational{r.num, r.den}; }
bool IsNoTime(int64_t t) { return t == AV_NOPTS_VALUE; }
bool HasData(const AVPacket& packet) { return packet.data && packet.size > 0; }

}  // namespace

LFFMPEGSourceManager::LFFMPEGSourceManager() = default;

LFFMPEGSourceManager::~LFFMPEGSourceManager() {
  FlushPackets();
  if (pending_) lff::av_packet_free(&pending_);
  if (decoding_) lff::av_packet_free(&decoding_);
  if (soundFrame_) lff::avcodec_free_frame(&soundFrame_);
}

void LFFMPEGSourceManager::ClearPendingPacket() {
  // Only the data is released; the AVPacket itself is kept for the next ReadPendingPacket and
  // freed in the destructor.
  if (pending_) lff::av_free_packet(pending_);
  hasPending_ = false;
}

void LFFMPEGSourceManager::FlushPackets() {
  LLockObjectScope guard(lock_);
  // av_packet_free clears just the loop's copy of the pointer, so queue_ must be emptied right
  // after.
  for (AVPacket* packet : queue_) lff::av_packet_free(&packet);
  queue_.clear();
  queuedBytes_ = 0;
  ClearPendingPacket();
}

bool LFFMPEGSourceManager::ReadVideoPacketFromList(AVPacket*& packet) {
  LLockObjectScope guard(lock_);
  if (queue_.empty()) return false;
  packet = queue_.front();
  queue_.pop_front();
  queuedBytes_ -= uint32_t(packet->size);
  return true;
}

bool LFFMPEGSourceManager::ReadPendingPacket() {
  if (!pending_ && !(pending_ = lff::av_packet_alloc())) return false;
  // The end of the file and a read error look alike here; both pulls take either as the end.
  if (lff::av_read_frame(formatContext, pending_) < 0) return false;
  hasPending_ = true;
  // The 100th packet in a row without data exceeds kEmptyPacketsLimit; one with data starts the
  // count again.
  emptyPackets_ = HasData(*pending_) ? 0 : emptyPackets_ + 1;
  return true;
}

bool LFFMPEGSourceManager::DispatchVideoPacket(AVPacket& packet, bool keyFramesOnly, LTranscodePacket* copy) {
  if (keyFramesOnly && !(packet.flags & AV_PKT_FLAG_KEY)) return false;
  ProcessVideoPacket(packet, decodedSinceSeek, copy == nullptr, nullptr);
  if (!copy) return false;
  copy->CopyFrom(packet, currentTimeMs);
  return true;
}

bool LFFMPEGSourceManager::PrepareFrame(unsigned timeout, bool keyFramesOnly, LTranscodePacket* copy) {
  if (!formatContext || !videoCodec || videoStream < 0) return false;
  LLockObjectScope video(videoLock_);
  if (frameReady && !copy) return true;
  uint32_t start = timeout == kLWaitForever ? 0 : LGetTickCountMS();
  for (;;) {
    if (frameReady && !copy) return true;
    // A timeout of 0 ends in the first round, so such a call can only report a frame that was
    // ready before it.
    if (endOfFile || (timeout != kLWaitForever && LGetTickCountMS() - start >= timeout))
      return false;
    // A timed pull is ended by its timeout; one without needs this count to get out of a run of
    // empty packets.
    if (timeout == kLWaitForever) {
      LLockObjectScope reading(lock_);
      if (emptyPackets_ > kEmptyPacketsLimit) return false;
    }
    // Pictures the decoder still holds come before any new packet.
    if (decoderHasOutput && !copy) {
      if (!ReceiveVideoFrames(PacketTimes(), decodedSinceSeek, nullptr)) decoderHasOutput = false;
      continue;
    }
    // The next video packet in file order is taken under the reading lock and decoded
    // without it, so that the sound consumer reads and decodes sound meanwhile.
    bool atEnd = false;
    {
      LLockObjectScope reading(lock_);
      // The queue goes before pending_ because its packets were read earlier; the other order
      // would decode packets out of file order.
      if (!queue_.empty()) {
        AVPacket* queued = queue_.front();
        queue_.pop_front();
        queuedBytes_ -= uint32_t(queued->size);
        // decoding_ takes over the queued packet, so the one it held must be freed first.
        lff::av_packet_free(&decoding_);
        decoding_ = queued;
      } else {
        // The sound consumer must drain the ring first.
        if (soundStream >= 0 && ring &&
            (RingBytesFree() < kVideoPullRingRoom || HasWaitingSamples()))
          return false;
        if (!hasPending_ && !ReadPendingPacket()) {
          atEnd = true;
        } else if (pending_->stream_index == videoStream) {
          if (!decoding_ && !(decoding_ = lff::av_packet_alloc())) return false;
          // A copy is needed because pending_ belongs to the reading lock: once that is released,
          // the sound consumer may read the next packet into it.
          if (lff::av_copy_packet(decoding_, pending_) < 0) return false;
          ClearPendingPacket();
        } else {
          if (pending_->stream_index == soundStream && soundStream >= 0)
            ProcessSoundPacket(*pending_);
          ClearPendingPacket();
          continue;
        }
      }
    }
    if (atEnd) {
      if (keyFramesOnly) {
        endOfFile = true;
        return false;
      }
      // An empty packet asks for the pictures the decoder still holds. A round that gets one goes
      // back to the top, where a ready frame ends the pull; the round that gets none marks the
      // end.
      AVPacket* flush = lff::av_packet_alloc();
      if (!flush) return false;
      flush->stream_index = videoStream;
      bool got = false;
      ProcessVideoPacket(*flush, decodedSinceSeek, true, &got);
      lff::av_packet_free(&flush);
      if (!got) {
        endOfFile = true;
        return DeliverHeldFrameAtEnd();
      }
      continue;
    }
    bool copied = DispatchVideoPacket(*decoding_, keyFramesOnly, copy);
    lff::av_free_packet(decoding_);
    if (copied) break;
  }
  // Only a copied raw packet leads here, and a decoded picture still waiting from before is given
  // up.
  frameReady = false;
  return true;
}

bool LFFMPEGSourceManager::ReadFrame(LProcessInterface&, const LFFMPEGManagerHandle&, LVideoFrame& frame,
                                     unsigned timeout) {
  // The hand-over is short; holding the video lock for it keeps every field of the
  // video side under one lock.
  LLockObjectScope guard(videoLock_);
  // PrepareFrame locks videoLock_ again, which works because the lock is recursive.
  if (!frameReady && !PrepareFrame(timeout, false, nullptr)) return false;
  if (seeking && !hasHeld) {
    bool output = !hasNext || OutputVideoFrame();
    seeking = false;
    ForgetSeekFrames();
    if (!output) {
      frameReady = false;
      return false;
    }
  }
  AVFrame* picture = GetAVFrame();
  if (!picture) {
    frameReady = false;
    return false;
  }
  UpdateFormatForLinesize(outputFormat, picture->linesize);
  SetFrame(frame, picture);
  // The held frame has now been given. If a next one waits, frameReady and seeking stay set, so
  // the following call skips decoding, finds hasHeld false and puts that frame out through the
  // branch above.
  if (seeking && hasHeld) {
    lff::av_frame_unref(heldFrame);
    hasHeld = false;
    if (hasNext) {
      frameReady = true;
      currentTimeMs = nextTime;
      currentTimeUs = int64_t(nextTime) * 1000;
    } else {
      seeking = false;
      ForgetSeekFrames();
    }
  }
  return true;
}

bool LFFMPEGSourceManager::IsEnd() {
  LLockObjectScope video(videoLock_);
  LLockObjectScope reading(lock_);
  // Reaching the end of the file is not enough: a packet still queued or a frame still ready has
  // yet to be delivered.
  return endOfFile && queue_.empty() && !frameReady;
}

bool LFFMPEGSourceManager::IsStreaming() {
  LLockObjectScope guard(lock_);
  return !soundEnded;
}

// Transport and program streams (their times may jump) are read again from their first
// byte for a target at the start: the library's search by time misses the frames before
// the first key frame's time and, in a short file, finds none at all, so that a seek to
// the start of a camera's .mts ended it.
bool LFFMPEGSourceManager::SeekLibrary(int64_t seekTs, int t) {
  const AVInputFormat* format = formatContext->iformat;
  if (t <= 0 && format && (format->flags & AVFMT_TS_DISCONT) && !(format->flags & AVFMT_NO_BYTE_SEEK) &&
      lff::av_seek_frame(formatContext, -1, 0, AVSEEK_FLAG_BYTE) >= 0)
    return true;
  // The flag asks for a place at or before seekTs, from which decoding can run forward to the
  // target. A byte seek that failed above ends up here too.
  return lff::av_seek_frame(formatContext, videoStream, seekTs, AVSEEK_FLAG_BACKWARD) >= 0;
}

bool LFFMPEGSourceManager::Seek(int t) {
  if (!formatContext || !videoCodec || videoStream < 0) return false;
  LLockObjectScope video(videoLock_);
  LLockObjectScope reading(lock_);
  AVStream* st = formatContext->streams[videoStream];
  int64_t offset = VideoOffsetInStream();
  int64_t target = MicrosecondsToStream(int64_t(t) * 1000, kLRoundTowardZero) - offset;
  int64_t current = MicrosecondsToStream(currentTimeUs, kLRoundTowardZero) - offset;
  // Sound positions count frames, not interleaved samples: 1500 ms at 48000 Hz is 72000.
  int64_t targetSample = ring ? int64_t(t) * sampleRate / 1000 : 0;
  int64_t seekTs = target;
  bool librarySeek = true;
  int entries = lff::avformat_index_get_entries_count(st);
  if (entries > 0) {
    int firstKey = -1;
    for (int i = 0; i < entries && firstKey < 0; ++i) {
      const AVIndexEntry* entry = lff::avformat_index_get_entry(st, i);
      if (entry && (entry->flags & AVINDEX_KEYFRAME)) firstKey = i;
    }
    if (firstKey < 0) return false;
    int64_t firstTs = lff::avformat_index_get_entry(st, firstKey)->timestamp;
    // Nothing can be decoded before the first key frame, so the picture, the milliseconds and the
    // sound all move to it together. Adding 500 before the division rounds to the nearest
    // millisecond: 33600 µs becomes 34 ms.
    if (target < firstTs) {
      target = firstTs;
      t = int((StreamToMicroseconds(firstTs) + videoTimeOffset + 500) / 1000);
      targetSample = ring ? int64_t(t) * sampleRate / 1000 : 0;
    }
    if (frameReady && current == target && soundPosition == targetSample) return true;
    frameReady = false;
    // Going on without the library needs both sides to move forward, since decoding on cannot
    // bring back sound already read or a picture already passed.
    librarySeek = !(targetSample >= soundPosition && current < target);
    int key = lff::av_index_search_timestamp(st, target, AVSEEK_FLAG_BACKWARD);
    if (key < 0) return false;
    int64_t keyTs = lff::avformat_index_get_entry(st, key)->timestamp;
    // With a key frame at 4000 ms, a target of 4800 seeks to the key frame, while one of 5500 asks
    // for 5500 itself.
    int64_t keyMs = (StreamToMicroseconds(keyTs) + videoTimeOffset + 500) / 1000;
    // Far from its key frame the library is asked for the target itself.
    seekTs = t - keyMs > 999 ? target : keyTs;
    if (!librarySeek) {
      int currentKey = lff::av_index_search_timestamp(st, current, AVSEEK_FLAG_BACKWARD);
      if (currentKey < 0) currentKey = firstKey;
      // Decoding on is kept within one key-frame interval; a target that belongs to another key
      // frame goes to the library.
      if (currentKey != key) {
        librarySeek = true;
      } else if (ring) {
        // Decoding on reaches the target; the sound between is dropped.
        int64_t drop = int64_t(channels) * (targetSample - soundPosition);
        // What is not dropped from the queued sound is left for samples still to come: of 48000 to
        // drop, 30000 dropped at once leave 18000.
        samplesToDrop += drop - DropQueuedSamples(drop);
      }
    }
  }
  if (librarySeek) {
    // A refused seek returns before the packet queue, the ring and the decoders are reset.
    if (!SeekLibrary(seekTs, t)) return false;
    ++librarySeeks;
    soundAligned = false;
    // While this is true, a packet that fails to decode leaves soundAligned alone, so the
    // alignment is not run again and its drop not added twice.
    soundDecoded = true;
    expectedVideoTime = AV_NOPTS_VALUE;
    expectedSoundTime = AV_NOPTS_VALUE;
    FlushPackets();
    samplesToDrop = 0;
    silenceToGive = 0;
    frameReady = false;
    if (ring && soundStream >= 0) {
      // Flushing also takes the decoder out of draining, which is why soundDraining is cleared
      // with it.
      if (soundCodec) lff::avcodec_flush_buffers(soundCodec);
      if (converter) converter->Reset();
      soundDraining = false;
      EmptyRing();
      seekTimestamp = seekTs;
      // Decoding starts at the key frame: the sound up to the target goes. Both
      // times are taken from the start of the file.
      int64_t keyUs = StreamToMicroseconds(seekTs) + videoTimeOffset;
      // For a target of 5000 ms and a key frame at 4600 the lead is 400000 µs, which at 48000 Hz
      // stereo makes 38400 samples to drop.
      int64_t lead = int64_t(t) * 1000 - keyUs;
      samplesToDrop = lead > 0 ? LRescaleWithRounding(lead, int64_t(sampleRate) * channels, 1000000, kLRoundNearest) : 0;
    }
    FlushVideoDecoder();
  }
  seeking = true;
  ForgetSeekFrames();
  currentTimeMs = t;
  currentTimeUs = int64_t(t) * 1000;
  soundPosition = targetSample;
  // Both end marks are lifted with or without a library seek, else the pulls would go on reporting
  // the end.
  endOfFile = false;
  soundEnded = false;
  decodedSinceSeek = false;
  return true;
}

int64_t LFFMPEGSourceManager::GetSamplesAvailable() {
  if (!formatContext || soundStream < 0 || !soundCodec || !ring) return 0;
  int64_t available = 0;
  for (;;) {
    // The lock is taken anew for each packet, which lets the video consumer in between two of
    // them.
    LLockObjectScope guard(lock_);
    MoveWaitingSamplesIntoRing();
    // A sample takes 4 bytes in the ring. silenceToGive is negative after a read that ran short,
    // and then lowers the count.
    available = RingBytesFilled() / 4 + silenceToGive;
    // Half a second is enough to stop at: 48000 samples for stereo at 48000 Hz.
    if (available >= int64_t(channels) * sampleRate / 2 || RingBytesFree() <= kSoundPullRingRoom ||
        HasWaitingSamples() || emptyPackets_ > kEmptyPacketsLimit || soundEnded)
      break;
    if (!hasPending_ && !ReadPendingPacket()) {
      // The decoder may still hold sound at the end of the file. What it gives is counted in
      // another round; only a flush that gives nothing ends the sound.
      if (!FlushSound()) {
        soundEnded = true;
        if (videoStream < 0) endOfFile = true;
        break;
      }
      continue;
    }
    AVPacket& packet = *pending_;
    // When the queue is full, the break leaves hasPending_ set, so the packet is neither lost nor
    // read over.
    if (packet.stream_index == videoStream && videoStream >= 0) {
      // The video consumer takes the packet from here when the queue is full.
      if (uint64_t(queuedBytes_) + uint64_t(std::max(packet.size, 0)) > kQueueBytesLimit) break;
      AVPacket* queued = lff::av_packet_alloc();
      if (queued && lff::av_copy_packet(queued, &packet) >= 0) {
        queue_.push_back(queued);
        queuedBytes_ += uint32_t(std::max(packet.size, 0));
      } else if (queued) {
        lff::av_packet_free(&queued);
      }
    } else if (packet.stream_index == soundStream) {
      ProcessSoundPacket(packet);
    }
    ClearPendingPacket();
  }
  return available;
}

void LFFMPEGSourceManager::Read(int* samples, int frames) {
  if (frames <= 0) return;
  int64_t wanted = int64_t(frames) * channels;
  if (!formatContext || soundStream < 0 || !soundCodec || !ring) {
    ClearAudioBuffer(samples, int(wanted));
    return;
  }
  LLockObjectScope guard(lock_);
  // The position moves by the whole request, silence included.
  soundPosition += frames;
  int64_t done = 0;
  if (silenceToGive > 0) {
    done = std::min(silenceToGive, wanted);
    ClearAudioBuffer(samples, int(done));
    silenceToGive -= done;
    if (done == wanted) return;
  }
  // Samples waiting for room follow the ring's without a gap.
  for (;;) {
    MoveWaitingSamplesIntoRing();
    int64_t take = std::min<int64_t>(RingBytesFilled() / 4, wanted - done);
    if (take <= 0) break;
    ring->Read(reinterpret_cast<unsigned char*>(samples + done), size_t(take) * 4);
    done += take;
  }
  MoveWaitingSamplesIntoRing();
  int64_t shortfall = wanted - done;
  ClearAudioBuffer(samples + done, int(shortfall));
  // Silence given for want of sound is kept as a debt: a request for 2048 samples that finds 1500
  // gets 548 of silence and takes silenceToGive from 0 to -548.
  silenceToGive -= shortfall;
}

void LFFMPEGSourceManager::SetAudioTimePosition(AVPacket& packet) {
  const AVStream* st = formatContext->streams[soundStream];
  LRational tb = Rational(st->time_base);
  // soundTimeOffset carries the corrections made below for earlier jumps, so that later packets
  // stay on the same continuous time.
  int64_t offset = LRescaleRational(soundTimeOffset, kMicro, tb, kLRoundNearest);
  if (!IsNoTime(packet.dts)) packet.dts += offset;
  if (!IsNoTime(packet.pts)) packet.pts += offset;

  if (!soundAligned) {
    if (!IsNoTime(packet.pts)) {
      int rate = sampleRate;
      if (rate == 0) return;
      LRational samples = {1, rate};
      // f is the frame at which sound is due and g the one at which this packet's sound starts;
      // without video, sound is due from 0.
      int64_t f = 0;
      if (videoStream >= 0) {
        // The seek point, taken from the start of the file like the packet's time.
        AVRational vtb = formatContext->streams[videoStream]->time_base;
        f = LRescaleRational(seekTimestamp + VideoOffsetInStream(), Rational(vtb), samples, kLRoundNearest);
      }
      int64_t g = LRescaleRational(packet.pts, tb, samples, kLRoundNearest);
      // Samples the decoder discards at the start of this packet never come out.
      size_t size = 0;
      const uint8_t* skip = lff::av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
      // The count is stored lowest byte first. A packet stamped at frame -1024 that skips 1024
      // starts at 0.
      if (skip && size >= 4) g += int64_t(uint32_t(skip[0]) | uint32_t(skip[1]) << 8 | uint32_t(skip[2]) << 16 |
                                          uint32_t(skip[3]) << 24);
      if (f < g) {
        // A gap is filled with its own length of silence, up to a minute.
        int64_t gap = std::min<int64_t>(g - f, kSilenceLimitSeconds * rate);
        silenceToGive = gap * channels;
      } else if (g < f) {
        // This adds to the lead Seek may have set: a packet 20 ms early brings 1920 more samples
        // at 48000 Hz stereo.
        samplesToDrop += (f - g) * channels;
      }
      // The silence stands for the start of what is to be dropped after a seek to a
      // key frame shown before the first sound: dropping it first keeps the sound
      // in step.
      int64_t both = std::min(silenceToGive, samplesToDrop);
      // With 38400 samples to drop and a first packet 100 ms after the key frame, the 9600 of
      // silence cancel out and 28800 remain to be dropped.
      if (both > 0) {
        silenceToGive -= both;
        samplesToDrop -= both;
      }
    }
    // A first packet without a pts counts as aligned too, with no silence or drop worked out for
    // it.
    soundAligned = true;
  }

  if (!IsNoTime(packet.dts) && !IsNoTime(expectedSoundTime)) {
    int64_t t = LRescaleRational(packet.dts, tb, kMicro, kLRoundNearest);
    int64_t diff = t - expectedSoundTime;
    // A jump of over ten seconds or a step back is taken out of the time. If 20 s is expected and
    // the packet says 3600 s, the offset falls by 3580 s and the packet itself moves to 20 s. The
    // 1 µs of slack allows for rounding.
    if (std::llabs(diff) > kTenSeconds || lastSoundTime > t + 1) {
      soundTimeOffset -= diff;
      int64_t shift = LRescaleRational(diff, kMicro, tb, kLRoundNearest);
      packet.dts -= shift;
      if (!IsNoTime(packet.pts)) packet.pts -= shift;
    }
  }
  if (IsNoTime(expectedSoundTime)) expectedSoundTime = lastSoundTime;
  if (!IsNoTime(packet.dts)) {
    int64_t t = LRescaleRational(packet.dts, tb, kMicro, kLRoundNearest);
    lastSoundTime = expectedSoundTime = t;
  }
  // Without a dts the last time becomes the estimate that ReceiveSoundFrames runs on with each
  // decoded block.
  lastSoundTime = expectedSoundTime;
}

bool LFFMPEGSourceManager::ReceiveSoundFrames() {
  if (!soundFrame_ && !(soundFrame_ = lff::avcodec_alloc_frame())) return false;
  bool gave = false;
  for (;;) {
    int received = lff::avcodec_receive_frame(soundCodec, soundFrame_);
    if (received < 0) {
      // An error before anything was decoded opens the alignment again, so that the next packet is
      // lined up in place of the failed one.
      if (received != AVERROR(EAGAIN) && received != AVERROR_EOF && !soundDecoded) soundAligned = false;
      return gave;
    }
    soundDecoded = true;
    const AVFrame& frame = *soundFrame_;
    int count = ProcessSoundData(frame);
    if (count > 0 && frame.sample_rate > 0) {
      int64_t lasts = frame.nb_samples;
      // A packet that lasts less than the frame it decodes to (the encoder's padding of
      // the last AAC frame) keeps its own length, where its time base counts samples.
      const AVRational tb = formatContext->streams[soundStream]->time_base;
      if (tb.num == 1 && tb.den == frame.sample_rate && frame.sample_rate == sampleRate && frame.pkt_duration > 0 &&
          frame.pkt_duration < count / channels) {
        // A stereo frame of 1024 whose packet lasts 600 keeps 1200 of its 2048 samples.
        lasts = frame.pkt_duration;
        count = int(lasts) * channels;
      }
      // A block of 1024 at 48000 Hz moves the expected time on by 21333 µs.
      if (!IsNoTime(expectedSoundTime)) expectedSoundTime += lasts * 1000000 / frame.sample_rate;
      if (PutSoundDataIntoBucket(count)) gave = true;
    }
    lff::av_frame_unref(soundFrame_);
  }
}

void LFFMPEGSourceManager::ProcessSoundPacket(AVPacket& packet) {
  if (!soundCodec) return;
  SetAudioTimePosition(packet);
  // An empty packet is timed but not sent, because null data with no size tells the decoder to
  // drain.
  if (!HasData(packet)) return;
  int sent = lff::avcodec_send_packet(soundCodec, &packet);
  // The decoder takes no more input until its output is fetched, so the blocks are taken out and
  // the same packet is sent again.
  if (sent == AVERROR(EAGAIN)) {
    ReceiveSoundFrames();
    sent = lff::avcodec_send_packet(soundCodec, &packet);
  }
  if (sent < 0) {
    if (!soundDecoded) soundAligned = false;
    return;
  }
  ReceiveSoundFrames();
}

bool LFFMPEGSourceManager::FlushSound() {
  if (!soundCodec) return false;
  if (!soundDraining) {
    // The null packet starts draining and is sent once; soundDraining stays set until a library
    // seek flushes the decoder.
    lff::avcodec_send_packet(soundCodec, nullptr);
    soundDraining = true;
  }
  return ReceiveSoundFrames();
}

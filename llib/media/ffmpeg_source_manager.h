// LFFMPEGSourceManager: the decoding manager's reading layer. It reads the file's
// packets for two consumers that pull at their own pace on their own threads: the
// video consumer's pull decodes video and passes sound packets into the sample ring;
// the sound consumer's pull decodes sound and keeps video packets in a bounded queue
// for the video consumer. Two recursive locks share the work: the reading lock (the
// file, the packet queue, the sound decoder and the ring) is held by either consumer
// for one packet at a time, the video lock (the video decoder and the frames) by the
// video consumer for a whole pull. A video packet is decoded outside the reading lock,
// so a sound read never waits for a picture to decode. Seeks take both locks, the
// video lock first, and go through the key-frame index, staying inside the current
// key-frame interval without calling the library when they can.
#pragma once

#include <cstdint>
#include <deque>

#include "llib/media/ffmpeg_source_manager_base.h"
#include "llib/unix/lock_object.h"

class LFFMPEGSourceManager : public LFFMPEGSourceManagerBase {
public:
  // Video packets read ahead for the sound consumer, bytes of data at most.
  static constexpr uint32_t kQueueBytesLimit = 12499999;
  // The video pull stops while the ring has less room than this.
  static constexpr uint32_t kVideoPullRingRoom = 1152000;
  // The sound pull reads ahead while the ring has more room than this.
  static constexpr uint32_t kSoundPullRingRoom = 191999;
  // Reads give up after this many packets in a row without data.
  static constexpr int kEmptyPacketsLimit = 99;

  LFFMPEGSourceManager();
  ~LFFMPEGSourceManager() override;

  bool ReadFrame(LProcessInterface& process, const LFFMPEGManagerHandle& self, LVideoFrame& frame,
                 unsigned timeout) override;
  bool Seek(int milliseconds) override;
  bool IsEnd() override;
  // Reads until a video frame is ready or, with a packet to fill, until one raw video
  // packet was copied out. timeout in ms, kLWaitForever for none.
  bool PrepareFrame(unsigned timeout, bool keyFramesOnly, LTranscodePacket* packet) override;

  // Reads ahead for the sound consumer; the interleaved samples it can give now.
  int64_t GetSamplesAvailable() override;
  // frames of interleaved samples; silence for what is not there.
  void Read(int* samples, int frames) override;
  // True until no more sound will come.
  bool IsStreaming() override;

  bool ReadVideoPacket(LTranscodePacket& packet) { return PrepareFrame(kLWaitForever, false, &packet); }
  // Takes the first queued video packet (the caller frees it); false when none.
  bool ReadVideoPacketFromList(AVPacket*& packet);
  void FlushPackets();

  uint32_t GetQueuedVideoBytes() const { return queuedBytes_; }

protected:
  // The sound packet step: times the packet and decodes it into the ring.
  void ProcessSoundPacket(AVPacket& packet);
  // Drains the sound decoder at the end of the file; true when it gave samples.
  bool FlushSound();
  void SetAudioTimePosition(AVPacket& packet);
  // Puts every block the decoder has into the ring; true when one gave samples.
  bool ReceiveSoundFrames();
  // Hands a packet to the video packet step; true when it must end the pull with a
  // copied packet.
  bool DispatchVideoPacket(AVPacket& packet, bool keyFramesOnly, LTranscodePacket* copy);
  bool ReadPendingPacket();
  void ClearPendingPacket();

private:
  // The library's seek for a seek to t ms (seekTs in the video stream's time).
  bool SeekLibrary(int64_t seekTs, int t);
  std::deque<AVPacket*> queue_;
  uint32_t queuedBytes_ = 0;
  AVPacket* pending_ = nullptr;
  bool hasPending_ = false;
  int emptyPackets_ = 0;
  AVFrame* soundFrame_ = nullptr;
  AVPacket* decoding_ = nullptr;  // the video packet being decoded, out of the reading lock
  LLockObject lock_;              // reading: file, queue, pending packet, sound, ring
  LLockObject videoLock_;         // the video side; taken before the reading lock, never after
};

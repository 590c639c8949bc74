// LFFMPEGSinkManager: the library writer. It writes one media file of one output kind
// through FFmpeg's encoders and multiplexers (every call through the shims): the
// settings choose a container, a video stream and a sound stream; the video sink and
// the sound sink it hands out encode what the conversion loop writes, and the packets
// go interleaved into the file, which takes its target's place only once complete.
// Also: stream copy (already encoded video packets put in unchanged), subtitle streams
// given by disc authoring, and VOB mode for DVDs, in which the multiplexer's 2048-byte
// packs go into a numbered series of VOB files and every navigation pack is recorded.
//
// Order of use: construct, InitFile, optionally navPacks and subtitles, GetVideoSink,
// GetSoundSink, Init, then frames and samples through the sinks (or WriteVideoPacket),
// and Finish through either sink before the handles go. The sinks hold the manager;
// one that is let go unfinished is finished by its last release, as well as it can.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/arrays.h"
#include "llib/gen/counted_ptr.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/rational.h"
#include "llib/media/ffmpeg_output_file.h"
#include "llib/media/ffmpeg_sink_codec_choices.h"
#include "llib/media/ffmpeg_stream_copy_header.h"
#include "llib/media/ffmpeg_types.h"
#include "llib/media/sound_encoder_thread.h"
#include "llib/media/sound_sink.h"
#include "llib/media/subtitle_container.h"
#include "llib/media/transcode_packet.h"
#include "llib/media/video_output_settings.h"
#include "llib/media/video_sink.h"
#include "llib/media/vob_file_series.h"
#include "llib/media/vob_nav_pack.h"
#include "llib/unix/lock_object.h"

// Bytes of one row of width pixels as the library writer lays frames out: 4 per pixel
// for ids 0 and 5, 3 and 2 per pixel rounded up to 4 bytes for ids 1 and 2 to 6, the
// luma row for ids 7 and 8, one byte per pixel rounded up to 4 for ids 9 and 10; 0 else.
int LGetScanLineSize(int width, int32_t pixelFormat);

// In a DVD subpicture unit, the first colour command followed by a contrast command
// that shows colour 3 and hides the others (03 03 7F 04 F0 00) becomes one that shows
// colours 1 and 2 half transparent (contrast 8 of 15; the last two bytes F8 80). True
// when the unit had that pair.
bool LPatchSubpictureContrast(uint8_t* unit, int size);

class LFFMPEGSinkManager : public LCountable, public LSoundEncoderThreadOutput {
public:
  using Handle = LCountedPtr<LFFMPEGSinkManager>;

  static constexpr size_t kVOBPackBufferBytes = 2000000;
  static constexpr int kEncoderThreadPriority = 20;

  // Never fails: a manager for settings it cannot write fails every later call.
  // vobFileBytes other than the DVD size is for tests.
  explicit LFFMPEGSinkManager(const LVideoOutputSettings& settings,
                              int64_t vobFileBytes = LVOBFileSeries::kFileBytes);
  ~LFFMPEGSinkManager() override;
  LFFMPEGSinkManager(const LFFMPEGSinkManager&) = delete;
  LFFMPEGSinkManager& operator=(const LFFMPEGSinkManager&) = delete;

  // Chooses the container for the path; false when the manager is unusable, has a file
  // already, or the path is empty, longer than a path may be, or names no container.
  bool InitFile(const char* path);
  // The encoded video stream for frames of about that format; the sink tells the exact
  // format it takes. An error sink when anything fails.
  LVideoSink GetVideoSink(const Handle& self, const LVideoFormat& format);
  // A stream taking copied packets of the stream the header describes; timeBase (may be
  // null) is the time base of the packets that will come, else the header's own.
  LVideoSink GetVideoSink(const Handle& self, const LFFMPEGStreamCopyHeader& header,
                          const LVideoFormat& format, const LRational* timeBase);
  // The sound stream; rate and channels are the caller's source's, taken where the kind
  // leaves them open. The sink tells what it takes.
  LSoundSink GetSoundSink(const Handle& self, int sampleRate, unsigned char channels);
  // Opens the output and writes the container's header.
  bool Init();

  // What the sinks call. The first frame at a later position is also written at 0, so
  // every file starts at time 0. False when the frame could not be written.
  bool WriteFrame(const LVideoFrame& frame, int position);
  void Write(const int* samples, int frames);
  bool WriteVideoPacket(LTranscodePacket& packet, AVCodecParserContext* parser);
  // From the encoder threads: the packet goes on the sound stream, stamped in 1/rate.
  bool WriteSoundPacket(LMediaPacket& packet) override;
  // One packet into the container, under the writer's lock; the library's result.
  int WritePacket(AVPacket* packet);

  // Writes what waits (pending sound, the encoders' last packets), the trailer, and puts
  // the file (or the VOB files) in place. True when all of it succeeded and no write
  // failed before; then nothing more can be written. Runs once.
  bool Finish();
  // Ends the file without putting it in place (a recording called off): the target stays
  // as it was and nothing more can be written.
  void Abandon() {
    failed_.store(true, std::memory_order_release);
    Finish();
  }
  // A write has failed; the file will not be put in place.
  bool HasFailed() const { return failed_.load(std::memory_order_acquire); }
  // Why the system refused a write of the file or of a VOB part (LVideoWriteErrorCode), 0
  // when it did not.
  unsigned char WriteErrorCode() const;
  // The container refused a packet as more than it can hold.
  bool IsBeyondFormat() const { return beyondFormat_.load(std::memory_order_acquire); }
  bool IsUsable() const { return choices_.usable; }
  const LFFMPEGSinkCodecChoices& GetChoices() const { return choices_; }
  // The container's short name ("mp4", "matroska", ...); empty before InitFile.
  const char* GetContainerName() const;

  // Hides the library's MP3 encoder, so that MP3 goes through the LAME bridge, for the
  // tests of that path.
  static void SetLibraryMP3EncoderHiddenForTesting(bool hidden);

  // Set by disc authoring before Init, not owned: the records that VOB mode keeps of the
  // NAV packs (grown as needed) and the subtitles to write with the video.
  LVector<NAVPackData>* navPacks = nullptr;
  LSubtitleContainer* subtitles = nullptr;

private:
  struct SubtitleStream {
    int index = 0;  // in the container of subtitles
    AVCodecContext* context = nullptr;
    AVStream* stream = nullptr;
  };

  LVideoSink GetVideoSinkBase(const Handle& self, bool streamCopy);
  bool OpenVideoEncoder();
  bool SetUpPictureConversion();
  bool SendVideo(AVFrame* picture);
  bool EncodeSoundFrame(const int* samples);
  bool SendSound(AVFrame* frame);
  bool Drain(AVCodecContext* context, AVStream* stream, AVPacket* packet);
  bool WriteEncoded(AVPacket* packet, AVRational from, AVStream* stream);
  bool FinishSound();
  void CloseByteIOContext(bool commit, bool& ok);
  // The sound's length into its RealMedia stream header, which the multiplexer leaves 0;
  // false when that write failed.
  bool SetRealMediaSoundDuration();
  void FreeAll();
  bool UsesInterleavedWrite() const;

  // Subtitle streams and VOB mode.
  bool InitSubtitles();
  void WriteSubtitles(int position);
  bool WriteSubtitle(int index, int position);
  bool OpenVOBOutput();
  static int write_packet(void* opaque, uint8_t* data, int length);
  bool VOBAppendPacketData(const uint8_t* data, int length);
  bool VOBWriteData(const uint8_t* data, size_t length);
  void NoteNavReference(int64_t packsBefore, bool video, bool key);
  NAVPackData* CurrentNav();

  friend class LFFMPEGVideoSinkBase;
  friend class LFFMPEGSoundSinkBase;

  LFFMPEGSinkCodecChoices choices_;
  const AVOutputFormat* container_ = nullptr;
  AVFormatContext* output_ = nullptr;
  std::string path_;
  bool headerWritten_ = false;
  LFFMPEGOutputFile file_;
  AVDictionary* headerOptions_ = nullptr;

  LVideoFormat videoFormat_;
  const AVCodec* videoEncoder_ = nullptr;
  AVCodecContext* video_ = nullptr;
  bool videoOpened_ = false;
  AVStream* videoStream_ = nullptr;
  AVRational videoTimeBase_ = {1, 25};
  AVFrame* picture_ = nullptr;
  AVFrame* converted_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVPacket* videoPacket_ = nullptr;
  int64_t lastVideoPts_ = INT64_MIN;
  AVDictionary* videoOptions_ = nullptr;
  bool streamCopy_ = false;
  AVRational copyTimeBase_ = {1, 1};

  AVCodecContext* audio_ = nullptr;
  AVStream* audioStream_ = nullptr;
  AVFrame* audioFrame_ = nullptr;
  AVPacket* audioPacket_ = nullptr;
  AVPacket* threadPacket_ = nullptr;
  AVSampleFormat audioFormat_ = AV_SAMPLE_FMT_S16;
  int audioRate_ = 0;
  int audioChannels_ = 0;
  std::vector<uint8_t> native_;
  std::vector<uint8_t> planarScratch_;
  bool planar_ = false;
  int frameLength_ = 0;         // samples of all channels
  int64_t samplesEncoded_ = 0;  // sample frames, 1/rate
  int64_t soundLead_ = 0;  // sample frames added to every sound packet's time
  int bitsPerSample_ = 16;
  std::vector<int> pending_;
  int pendingCount_ = 0;
  // Where the container cannot hide an encoder's priming before the start (AVI, SWF), that
  // many input frames are left out instead.
  int64_t inputToCut_ = 0;
  bool primingCut_ = false;

  LLockObject lock_;
  bool started_ = false;
  LPtr<LSoundEncoderThreadFFMPEGBase> thread_;
  int lastVideoPosition_ = 0;
  LArray<unsigned char> extraData_;

  std::vector<SubtitleStream> subtitleStreams_;
  std::vector<uint8_t> subtitleBuffer_;

  int64_t vobFileBytes_;
  std::unique_ptr<LVOBFileSeries> vobFiles_;
  AVIOContext* vobOutput_ = nullptr;
  std::vector<uint8_t> packBuffer_;
  size_t packFill_ = 0;
  int64_t runningPosition_ = 0;
  size_t navIndex_ = 0;
  bool firstNavSeen_ = false;
  int64_t packCount_ = 0;

  bool finished_ = false;
  bool finishResult_ = false;
  std::atomic<bool> failed_{false};
  std::atomic<bool> beyondFormat_{false};
};

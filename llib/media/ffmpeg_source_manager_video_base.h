// The decoding manager of one media file, video layer: opening the file through the
// FFmpeg libraries, the choice of the main video stream, stream durations, and the
// video decoder with its frame timing, deinterlacing, conversion and seek landing.
// The manager is shared by counted handles between its video source, its sound
// source and the stores of the frames it handed out; the reading layer
// (ffmpeg_source_manager.h) adds the packet loops, seeking and the lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/ffmpeg_stream_copy_header.h"
#include "llib/media/ffmpeg_types.h"
#include "llib/media/media_handle.h"
#include "llib/media/transcode_packet.h"
#include "llib/media/video_format.h"
#include "llib/media/video_frame.h"
#include "llib/media/video_source.h"

class LFFMPEGSourceManagerVideoBase;
class LFFMPEGVideoSourceBase;

// A counted handle of a manager; the manager goes with the last one.
class LFFMPEGManagerHandle : public LMediaHandle<LFFMPEGSourceManagerVideoBase> {
public:
  // A new manager (count 0) or one already held.
  explicit LFFMPEGManagerHandle(LFFMPEGSourceManagerVideoBase* manager) : LMediaHandle(manager) {}
};

// Pixel formats of the library that the image layer holds as they are, and back.
int32_t LFFMPEGPixelFormatToImage(AVPixelFormat format);
// Ids 3 and 4 both go to RGB555LE.
AVPixelFormat LFFMPEGPixelFormatFromImage(int32_t id);

class LFFMPEGSourceManagerVideoBase : public LMediaCountable {
public:
  LFFMPEGSourceManagerVideoBase();
  virtual ~LFFMPEGSourceManagerVideoBase();
  LFFMPEGSourceManagerVideoBase(const LFFMPEGSourceManagerVideoBase&) = delete;
  LFFMPEGSourceManagerVideoBase& operator=(const LFFMPEGSourceManagerVideoBase&) = delete;

  // The reading layer overrides these.
  virtual bool ReadFrame(LProcessInterface& process, const LFFMPEGManagerHandle& self, LVideoFrame& frame,
                         unsigned timeout);
  virtual bool Seek(int milliseconds);
  virtual bool IsEnd();
  virtual bool PrepareFrame(unsigned timeout, bool keyFramesOnly, LTranscodePacket* packet);

  // Refuses ".ktv", ".jp2" and ".tif", AVI files whose video handler is "TSCC", and
  // ".ram" files that do not start with '.', 'r' or 'R'.
  static bool IsFileSupported(const char* path);
  // False when already open, unsupported, or the library cannot open the file or
  // read its stream information, or a Flash file has no video stream.
  bool Open(const char* path);
  bool IsOpen() const { return formatContext != nullptr; }
  AVFormatContext* GetFormatContext() const { return formatContext; }

  // The library's best video stream; -1 when there is none.
  static int GetMainVideoStream(AVFormatContext* context);
  bool IsVideoSourceAvailable() const;
  // A stream's duration in ms: its own, else the file's; 0 when neither is known.
  static int GetEnd(AVFormatContext* context, int stream);

  // Opens the main video stream's decoder and makes the video source, whose format
  // Init completes; an error source (code 1) when that cannot be done.
  LVideoSource GetVideoSource(const LFFMPEGManagerHandle& self);
  // Decodes the first frame and completes the announced format; true also when no
  // video decoder is open. Also starts the sound reading.
  bool Init();
  // Prepares copying raw video packets without decoding: the stream's header and, when
  // asked, its parser.
  bool InitVideoTranscode(LFFMPEGStreamCopyHeader& header, AVCodecParserContext** parser);

  // The picture that ReadFrame would deliver now; null when none.
  AVFrame* GetAVFrame();
  const LVideoFormat& GetOutputFormat() const { return outputFormat; }

  static double GetFramesPerSecond(AVFormatContext* context, int stream, const AVCodecContext* codec);
  static LAspectRatio GetAspectRatio(AVFormatContext* context, int stream, int width, int height);
  // 90, 180 or 270 clockwise from the display matrix (or a "rotate" entry); else 0.
  static int GetVideoStreamRotationAngle(AVFormatContext* context, int stream);
  int GetVideoRotationAngle() const;

  // Calls of the library's seek since the file was opened.
  int GetLibrarySeekCount() const { return librarySeeks; }

protected:
  friend class LFFMPEGVideoSourceBase;

  // The times of one decoded picture or copied packet, in the stream's time base.
  struct PacketTimes {
    int64_t dts = AV_NOPTS_VALUE;
    int64_t pts = AV_NOPTS_VALUE;
  };

  // The video packet step of the reading loops: decodes the packet (or only times it
  // in packet-copy mode) and makes a frame ready when one lands at or after the
  // current time. A packet without data drains the decoder. False when decoding
  // failed; gotPicture tells whether the decoder gave a picture.
  bool ProcessVideoPacket(AVPacket& packet, bool checkDiscontinuity, bool decode, bool* gotPicture);
  // Takes pictures the decoder still holds, until one is ready or none is left.
  bool ReceiveVideoFrames(PacketTimes times, bool checkDiscontinuity, bool* gotPicture);
  // Steps 2 to 11 of the packet step for one picture (or none in copy mode).
  bool ProcessVideoTimes(PacketTimes& times, bool checkDiscontinuity, bool decoding, bool picture);
  // Deinterlacing and conversion of the chosen picture; false when it is refused.
  bool OutputVideoFrame();
  // Ends a seek at the end of the file with the held frame.
  bool DeliverHeldFrameAtEnd();
  // The length of the video source that GetVideoSource made and Init has not completed.
  void SetPendingVideoSourceLength(int lengthMs);
  void SetFrame(LVideoFrame& frame, AVFrame* picture);
  void UpdateFormatForLinesize(LVideoFormat& format, const int linesize[AV_NUM_DATA_POINTERS]) const;
  void ForgetSeekFrames();
  void FlushVideoDecoder();
  // Video time offset in the stream's time base.
  int64_t VideoOffsetInStream() const;
  int64_t StreamToMicroseconds(int64_t timestamp) const;
  int64_t MicrosecondsToStream(int64_t microseconds, int rounding) const;
  bool IsRawVideo() const;

  AVFormatContext* formatContext = nullptr;
  bool endOfFile = true;
  bool soundEnded = true;
  AVCodecContext* videoCodec = nullptr;
  int videoStream = -1;
  AVFrame* decodeFrame = nullptr;   // the next picture is received into it
  AVFrame* currentFrame = nullptr;  // the last picture received
  bool decoderHasOutput = false;    // a packet went in since the decoder last asked for more
  bool videoDraining = false;
  AVFrame* outputPicture = nullptr;        // converted pictures; null when none are needed
  bool outputBottomUp = false;             // rows stored from the bottom
  AVFrame* deinterlacedPicture = nullptr;  // null unless deinterlacing
  bool deinterlaceFailed = false;
  bool pictureIsDecoderFrame = true;
  bool seeking = false;
  AVFrame* heldFrame = nullptr;
  bool hasHeld = false;
  int32_t heldTime = 0;
  AVFrame* nextFrame = nullptr;
  bool hasNext = false;
  int32_t nextTime = 0;
  AVPixelFormat intermediateFormat = AV_PIX_FMT_NONE;
  AVPixelFormat converterSourceFormat = AV_PIX_FMT_NONE;
  AVFrame* intermediatePicture = nullptr;
  bool intermediateValid = false;
  SwsContext* outputConverter = nullptr;
  SwsContext* intermediateConverter = nullptr;
  int32_t currentTimeMs = 0;
  int64_t currentTimeUs = 0;
  int64_t expectedVideoTime = AV_NOPTS_VALUE;  // µs
  bool frameReady = false;
  bool decodedSinceSeek = false;
  LVideoFormat outputFormat;
  int recordedStrides[4] = {};
  bool stridesRecorded = false;
  // µs; stream time plus this is time from the file's start. The sound side reads it
  // while a picture decodes.
  std::atomic<int64_t> videoTimeOffset{0};
  bool firstFrameSeen = false;
  LFFMPEGVideoSourceBase* pendingVideoSource = nullptr;
  int librarySeeks = 0;
};

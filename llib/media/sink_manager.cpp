/*
 * Turns pictures and sound into one export file. The settings choose a kind, and the kind chooses
 * the multiplexer and, later, the encoders. The video and sound sinks handed out hold a handle to
 * the manager and pass what they get to its encoders, whose packets are drained into the
 * multiplexer as they appear. The two paths share packet_ and failed_, so a packet that cannot be
 * written stops both. Finish flushes what the encoders still hold, closes the file and deletes it
 * if the export failed.
 */
#include "llib/media/sink_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "llib/media/avi_format_probe.h"
#include "llib/media/bluray_video_format.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/mp3_encode_settings.h"
#include "llib/media/multiplexer_avi.h"
#include "llib/media/multiplexer_ffmpeg.h"
#include "llib/media/multiplexer_mpeg2.h"
#include "llib/media/multiplexer_ts.h"
#include "llib/media/sound_encoder_aac.h"
#include "llib/media/sound_encoder_ac3.h"
#include "llib/media/sound_encoder_mp3.h"
#include "llib/media/sound_encoder_pcm.h"
#include "llib/media/video_encoder_mpeg2.h"
#include "llib/media/video_encoder_quicktime.h"

namespace {

int Even(int value) { return value + (value & 1); }

// The picture our H.264 encoder takes: even size, top-down 32-bit pixels, or planar
// YUV 4:2:0 where the stream already comes so, which the encoder codes without the two
// conversions through 32 bits.
LVideoFormat H264Format(const LVideoFormat& format) {
  LVideoFormat f = format;
  const int32_t pf = LPixelFormatIsPlanar420(format.imageFormat.pf) ? format.imageFormat.pf : LPF_B8G8R8A8;
  f.imageFormat = LImageFormat(pf, Even(format.imageFormat.width), Even(format.imageFormat.height));
  return f;
}

// The block's own average and maximum where the user asked for them ("Custom bit rate"),
// as the library writer takes them; otherwise the H.264 settings' quality or average.
bool CustomBitrates(const LVideoOutputSettings& s, int& average, int& maximum) {
  struct Rates {
    bool custom;
    int average, maximum;
  } r{};
  switch (s.GetType()) {
    case kLOutputTypeAVI:
      r = {s.AVI.FFMPEG.CustomBitrate, s.AVI.FFMPEG.AverageBitrate, s.AVI.FFMPEG.MaximumBitrate};
      break;
    case kLOutputTypeMP4:
      r = {s.MP4.CustomBitrate, s.MP4.AverageBitrate, s.MP4.MaximumBitrate};
      break;
    case kLOutputTypeMOV:
      r = {s.MOV.CustomBitrate, s.MOV.AverageBitrate, s.MOV.MaximumBitrate};
      break;
    case kLOutputTypeFLV:
      r = {s.FLV.CustomBitrate, s.FLV.AverageBitrate, s.FLV.MaximumBitrate};
      break;
    case kLOutputTypeMKV:
      r = {s.MKV.CustomBitrate, s.MKV.AverageBitrate, s.MKV.MaximumBitrate};
      break;
    default:
      return false;
  }
  // With no custom rate, or an average of 0, the caller's values stay as they were, which
  // GetVideoSink relies on: it ignores the result.
  if (!r.custom || r.average <= 0) return false;
  average = r.average;
  maximum = r.maximum;
  return true;
}

}  // namespace

// The first match wins, so the order of the tests decides for settings that more than one would
// take. The constructor and IsSupported both come here, so they cannot disagree on the kind.
template <class Stream>
typename LSinkManager<Stream>::Kind LSinkManager<Stream>::ChooseKind(const LVideoOutputSettings& s) {
  if (s.GetType() == kLOutputTypeAVI && s.AVI.Type == 0 && s.AVI.FFMPEG.Type == 2) return kKindAVI;
  if (LMultiplexerTS::IsSupported(s)) return kKindTransport;
  LVideoOutputSettings::tagCodecData codec;
  // Only the kinds the library multiplexer has a format for, and only with our AAC
  // encoder's sound, so that the library writer takes all other H.264 kinds whole.
  if (s.GetFFMPEGCodecData(codec) && codec.VideoCodecId == kLCodecH264 &&
      LMultiplexerFFMPEG<Stream>::FormatName(s) &&
      (codec.AudioCodecId == kLCodecAAC || codec.AudioCodecId == kLCodecNone))
    return kKindLibrary;
  if (LMultiplexerMPEG2::IsSupported(s)) return kKindProgram;
  return kKindNone;
}

// Looks at the settings alone; the constructor can still end with no kind when the file does not
// open.
template <class Stream>
bool LSinkManager<Stream>::IsSupported(const LVideoOutputSettings& settings) {
  return ChooseKind(settings) != kKindNone;
}

template <class Stream>
LSinkManager<Stream>::LSinkManager(const LVideoOutputSettings& settings, const char* path, bool)
    : settings_(settings), kind_(ChooseKind(settings)), path_(path ? path : ""), stream_(path_.c_str()) {
  opened_ = stream_.IsOpen();
  // Without a file no multiplexer is made, and its absence is what makes GetVideoSink,
  // GetSoundSink and Init refuse later.
  if (!opened_) kind_ = kKindNone;
  switch (kind_) {
    case kKindAVI:
      multiplexer_ = std::make_unique<LMultiplexerAVI>(stream_);
      break;
    case kKindLibrary: {
      auto library = std::make_unique<LMultiplexerFFMPEG<Stream>>(settings_, stream_, path_.c_str());
      // A second, typed pointer to the multiplexer that multiplexer_ owns, usable only while that
      // lives; program_ below is the same.
      library_ = library.get();
      multiplexer_ = std::move(library);
      break;
    }
    case kKindProgram: {
      auto program = std::make_unique<LMultiplexerMPEG2>(settings_, stream_);
      program_ = program.get();
      multiplexer_ = std::move(program);
      break;
    }
    case kKindTransport:
      multiplexer_ = std::make_unique<LMultiplexerTS>(stream_, settings_);
      break;
    case kKindNone:
      break;
  }
}

template <class Stream>
LSinkManager<Stream>::~LSinkManager() {
  // The export that writes a DVD title finishes it once it has it whole; released without,
  // the title was cancelled or failed, and its parts lie where no caller would look.
  if (program_ != nullptr && !finished_) Abandon();
  // After Abandon this returns at once, as finished_ is set; otherwise it completes a file that no
  // sink has finished.
  Finish();
}

template <class Stream>
void LSinkManager<Stream>::Abandon() {
  // From here on writes are refused and Finish, the destructor's call included, reports failure
  // without touching the file again.
  finished_ = true;
  finishResult_ = false;
  videoEncoder_.reset();
  soundEncoder_.reset();
  if (program_ != nullptr) program_->Abandon();
  program_ = nullptr;
  multiplexer_.reset();
  stream_.Close();
  // Only a file this object opened is removed, and only after the stream has let go of it.
  if (opened_) unlink(path_.c_str());
}

template <class Stream>
LVideoSink LSinkManager<Stream>::GetVideoSink(const Handle& self, const LVideoFormat& format) {
  // One video sink per manager: a second request gets an empty one. self has to be a handle to
  // this very object, because the new sink keeps it to reach the manager.
  if (!multiplexer_ || self.Get() != this || videoEncoder_) return LVideoSink();
  LVideoOutputSettings::tagCodecData codec;
  settings_.GetFFMPEGCodecData(codec);
  LVideoFormat f = format;
  if (f.frameRate <= 0) f.frameRate = 30.0;
  const bool bdav = kind_ == kKindTransport && settings_.M2TS.BDAV;
  // MPEG-2 video is for DVD titles and for transport streams without BDAV; BDAV goes on to H.264
  // below.
  if (kind_ == kKindProgram || (kind_ == kKindTransport && !bdav)) {
    auto encoder = std::make_unique<LVideoEncoderMPEG2>();
    const bool dvd = kind_ == kKindProgram;
    const int average = dvd ? settings_.VOB.AverageBitrate : 20000;
    const int maximum = dvd ? settings_.VOB.MaximumBitrate : 30000;
    if (!encoder->Init(f, average, maximum, dvd, 2)) return LVideoSink();
    f.imageFormat = LImageFormat(LPF_YUV420P, f.imageFormat.width, f.imageFormat.height);
    programFormat_ = f;
    videoEncoder_ = std::move(encoder);
    videoStream_ = kLMultiplexStreamVideo;
  } else {
    bool interlaced = false;
    if (kind_ == kKindTransport) {
      const LBlurayVideoFormat disc = LBlurayVideoFormatFor(settings_.EditOutput.Framerate);
      f.frameRate = disc.frameRate;
      interlaced = disc.interlaced;
    }
    // These two kinds need a rate factor even where an average bit rate is set; AVI does without.
    if ((kind_ == kKindLibrary || kind_ == kKindTransport) && !(codec.CRF > 0)) return LVideoSink();
    f = H264Format(f);
    // MP4, MOV, FLV and Matroska all store AVC samples length-prefixed with their
    // decoder configuration, whatever byte-stream flag the kind's settings carry.
    const bool lengthPrefixed = kind_ == kKindLibrary;
    int average = codec.QTUseAverageBitrate ? codec.QTAverageBitrate : 0, maximum = 0;
    // A custom average replaces the one from the H.264 settings: with 5000 there and 8000 in the
    // block, 8000 is used.
    CustomBitrates(settings_, average, maximum);
    unsigned long quality = (unsigned long)codec.QTQuality;
    // The Blu-ray options give a rate factor, their only say on the stream: it decides.
    if (kind_ == kKindTransport) {
      quality = LVideoEncoderQuickTime::CRFToQuality(codec.CRF);
      average = 0;
    }
    auto encoder = std::make_unique<LVideoEncoderQuickTime>(
        f, kLCodecTypeAVC1, lengthPrefixed, quality, average,
        codec.QTUseKeyFrameInterval ? codec.QTMaxKeyFrameInterval : 0, maximum,
        interlaced            ? LVideoEncoderQuickTime::kFields
        : kind_ == kKindAVI   ? LVideoEncoderQuickTime::kInOrder
                              : LVideoEncoderQuickTime::kPlain);
    if (encoder->IsError()) return LVideoSink();
    int stream = kLMultiplexStreamVideo;
    if (kind_ == kKindAVI) {
      LMultiplexerAVI::BitmapInfoHeader header;
      header.width = f.imageFormat.width;
      header.height = f.imageFormat.height;
      header.bitCount = 12;
      header.compression = LAviFourCC("H264");
      header.sizeImage = uint32_t(f.imageFormat.width) * uint32_t(f.imageFormat.height) * 4;
      stream = static_cast<LMultiplexerAVI*>(multiplexer_.get())->AddVideoStream(header, f.frameRate);
    } else if (kind_ == kKindLibrary) {
      stream = library_->AddVideoStream(f);
    }
    // The encoder is stored only once the stream has a number, so a refusal leaves videoEncoder_
    // empty and the other methods see no video.
    if (stream < 0) return LVideoSink();
    videoEncoder_ = std::move(encoder);
    videoStream_ = stream;
    planar420_ = f.imageFormat.pf == LPF_B8G8R8A8;
  }
  // The sink is given f, not format, since the writer has to deliver what the encoder takes: for
  // H.264 a request for 853 x 480 becomes 854 x 480.
  return LVideoSink(new LSinkManagerVideoBase<Stream>(self, f));
}

template <class Stream>
LSoundSink LSinkManager<Stream>::GetSoundSink(const Handle& self, int sampleRate, unsigned char channels) {
  if (!multiplexer_ || self.Get() != this || soundEncoder_) return LSoundSink();
  LVideoOutputSettings::tagCodecData codec;
  if (!settings_.GetFFMPEGCodecData(codec)) return LSoundSink();
  // The settings' rate and channels win over the caller's, and the sink announces the result: with
  // 48000 set, a request for 44100 gets a 48000 Hz sink, and the caller has to convert.
  const int rate = codec.SampleRate >= 1 ? codec.SampleRate : sampleRate;
  const int count = codec.Channels != 0 ? codec.Channels : channels;
  // The count goes into an unsigned char further down, hence the limit of 255.
  if (rate <= 0 || count <= 0 || count > 255) return LSoundSink();
  int64_t bitrate = codec.AudioBitrate;
  // At most 4.5 bits per sample and channel for AAC: two channels at 44100 Hz give 396900 bit/s,
  // so 500 kbit/s is cut to 396 while 320 stays.
  const double aacLimit = count * 4.5 * rate;
  if (codec.AudioCodecId == kLCodecAAC && double(bitrate) * 1000 > aacLimit)
    bitrate = int64_t(aacLimit / 1000);
  std::unique_ptr<LSoundEncoder> encoder;
  int stream = kLMultiplexStreamSound;
  switch (kind_) {
    case kKindAVI: {
      LMp3EncodeSettings mp3;
      mp3.constantBitrate = true;
      mp3.constantBitrateKbps = int(bitrate);
      mp3.highQuality = true;
      mp3.channelMode = 1;
      bool failed = false;
      auto lame = std::make_unique<LSoundEncoderMP3>(rate, count, int(bitrate), mp3, failed);
      if (failed) return LSoundSink();
      const std::vector<uint8_t> wave = LMultiplexerAVI::MakeMP3WaveFormat(count, rate, int(bitrate));
      stream = static_cast<LMultiplexerAVI*>(multiplexer_.get())->AddSoundStream(wave.data(), wave.size());
      encoder = std::move(lame);
      // AVI cannot say where an MP3 stream's sound begins: decoded, it lags its input by
      // the encoder's delay (576 frames) and the decoder's (529). That much of the input
      // goes, and the sound keeps time with the picture.
      soundLead_ = 576 + 529;
      break;
    }
    case kKindLibrary: {
      auto aac = std::make_unique<LSoundEncoderAAC>(rate, count, int(bitrate), codec.AudioConfigInHeader);
      if (aac->IsError()) return LSoundSink();
      stream = library_->AddSoundStream(rate, count);
      // Every container of this kind carries the AAC configuration in its header
      // (Matroska refuses a header without it), whatever the settings' flag says.
      if (stream >= 0) library_->SetExtraDataSound(aac->GetExtraData(), aac->GetExtraDataSize());
      encoder = std::move(aac);
      break;
    }
    case kKindTransport:
      // BDAV gets 16-bit PCM; a transport stream without it falls through to the AC-3 encoder of
      // DVD titles.
      if (settings_.M2TS.BDAV) {
        auto pcm = std::make_unique<LSoundEncoderPCM>();
        if (!pcm->Init(rate, (unsigned char)count, 16, true)) return LSoundSink();
        encoder = std::move(pcm);
        break;
      }
      [[fallthrough]];
    case kKindProgram: {
      auto ac3 = std::make_unique<LSoundEncoderAC3>();
      if (!ac3->Init(rate, count, int(bitrate > 0 ? bitrate : 192))) return LSoundSink();
      encoder = std::move(ac3);
      break;
    }
    case kKindNone:
      return LSoundSink();
  }
  if (stream < 0) return LSoundSink();
  soundEncoder_ = std::move(encoder);
  soundStream_ = stream;
  soundChannels_ = count;
  return LSoundSink(new LSinkManagerSoundBase<Stream>(self, rate, (unsigned char)count));
}

template <class Stream>
void LSinkManager<Stream>::SetSubtitleContainer(LSubtitleContainer* subtitles) {
  // The subtitles hang on the video encoder, so GetVideoSink has to come first or the call has no
  // effect. The container is used until Finish or Abandon drops the encoder and must live that
  // long.
  if (!videoEncoder_) return;
  videoEncoder_->subtitles = subtitles;
  videoEncoder_->InitSubtitles();
}

template <class Stream>
bool LSinkManager<Stream>::Init() {
  return multiplexer_ && multiplexer_->Init();
}

// Drains the encoder, which can hold no packet or several after one picture. Callers check
// videoEncoder_ and multiplexer_ first; neither is tested here.
template <class Stream>
bool LSinkManager<Stream>::WriteVideoPackets() {
  LVideoEncoder& encoder = *videoEncoder_;
  while (encoder.GetNextPacket(packet_)) {
    if (kind_ == kKindLibrary && !library_->HasExtraDataVideo()) {
      // The decoder configuration exists once a picture is encoded: in time for a header
      // that waits for the first packet.
      auto& h264 = static_cast<LVideoEncoderQuickTime&>(encoder);
      library_->SetExtraDataVideo(h264.GetExtraData(), h264.GetExtraDataSize());
    }
    if (!multiplexer_->WritePacket(packet_, videoStream_)) {
      failed_ = true;
      return false;
    }
    // After each video packet every subtitle stream is asked for a picture at the last frame's
    // position; stream 0 goes out as number 3, stream 1 as 4.
    const int subtitleStreams = encoder.subtitles ? encoder.subtitles->GetStreamCount() : 0;
    LMediaPacket subpicture;
    for (int i = 0; i < subtitleStreams; ++i)
      if (encoder.EncodeSubtitle(i, lastPosition_, subpicture)) multiplexer_->WritePacket(subpicture, i + 3);
  }
  return true;
}

template <class Stream>
bool LSinkManager<Stream>::WriteFrame(const LVideoFrame& frame) {
  if (failed_ || finished_) return false;
  if ((kind_ == kKindAVI || kind_ == kKindLibrary) && !started_) {
    started_ = true;
    // A first frame at 500 ms is written twice, once at 0 and once at 500, so the picture fills
    // the gap.
    if (frame.position > 0) {
      // Every file starts at time 0.
      LVideoFrame first;
      first.CopyFrom(frame);
      first.position = 0;
      if (!WriteFrame(first)) return false;
    }
  }
  started_ = true;
  if (!videoEncoder_ || !multiplexer_) return false;
  // Kept for the subtitles in WriteVideoPackets and for AppendBlackTail, which carries on from the
  // last picture.
  lastPosition_ = frame.position;
  if (!videoEncoder_->Encode(frame)) return false;
  return WriteVideoPackets();
}

template <class Stream>
bool LSinkManager<Stream>::DrainSound() {
  while (soundEncoder_->GetNextPacket(packet_))
    if (!multiplexer_->WritePacket(packet_, soundStream_)) {
      failed_ = true;
      return false;
    }
  return true;
}

template <class Stream>
bool LSinkManager<Stream>::Write(const int* samples, int frames) {
  if (failed_ || finished_ || !soundEncoder_ || !multiplexer_) return false;
  if (frames <= 0) return true;
  if (soundLead_ > 0) {
    // With 1105 frames to drop and writes of 1000, the first write vanishes whole and the second
    // loses 105 and encodes 895.
    const int skipped = std::min(soundLead_, frames);
    soundLead_ -= skipped;
    samples += size_t(skipped) * size_t(soundChannels_);
    frames -= skipped;
    if (frames == 0) return true;
  }
  if (!soundEncoder_->Encode(samples, frames)) return false;
  return DrainSound();
}

// One second of black, which DVD players need to show the title's last pictures.
template <class Stream>
bool LSinkManager<Stream>::AppendBlackTail() {
  const int width = programFormat_.imageFormat.width, height = programFormat_.imageFormat.height;
  const int frames = height == 576 ? 25 : 30;
  // In whole milliseconds: 40 at 25 frames a second, 33 at 29.97, so that 30 frames cover 990 ms.
  const int step = int(1000 / (programFormat_.frameRate > 0 ? programFormat_.frameRate : 30.0));
  LVideoFrame black;
  for (int i = 0; i < frames; ++i) {
    lastPosition_ += step;
    black.SetFrame(LImageFormat(LPF_YUV420P, width, height), lastPosition_);
    if (!black.IsValid()) return false;
    LImageBuffer& image = black.image;
    // 16 is black in video-range luma, and 128 in both chroma planes is no colour.
    for (int y = 0; y < height; ++y) memset(image.GetPictureRow(y), 16, size_t(width));
    for (int y = 0; y < (height + 1) / 2; ++y) {
      memset(image.GetFirstScanLineU() + size_t(y) * image.GetStrideU(), 128, size_t(width + 1) / 2);
      memset(image.GetFirstScanLineV() + size_t(y) * image.GetStrideV(), 128, size_t(width + 1) / 2);
    }
    if (!videoEncoder_->Encode(black) || !WriteVideoPackets()) return false;
  }
  return true;
}

template <class Stream>
bool LSinkManager<Stream>::Finish() {
  // Both sinks end up here, and the first to finish ends the file for the other too; later calls
  // get the stored result.
  if (finished_) return finishResult_;
  bool ok = !failed_ && multiplexer_ != nullptr;
  if (videoEncoder_ && multiplexer_) {
    const bool subtitles = videoEncoder_->subtitles && videoEncoder_->subtitles->GetStreamCount() > 0;
    // The tail goes in before the flush, while the encoder still takes pictures, and is left out
    // once something has failed.
    if (kind_ == kKindProgram && !subtitles && ok) ok = AppendBlackTail();
    if (videoEncoder_->Flush()) {
      if (ok) ok = WriteVideoPackets();
    } else {
      ok = false;
    }
  }
  if (soundEncoder_ && multiplexer_) {
    if (soundEncoder_->Flush()) {
      if (ok) ok = DrainSound();
    } else {
      ok = false;
    }
  }
  finished_ = true;
  videoEncoder_.reset();
  soundEncoder_.reset();
  // A title that failed drops its later parts itself.
  if (program_ != nullptr && !ok) program_->Abandon();
  // Called before ok is tested, so that the multiplexer is finished after a failure too.
  if (multiplexer_) ok = multiplexer_->Finish() && ok;
  library_ = nullptr;
  program_ = nullptr;
  multiplexer_.reset();
  stream_.Close();
  // A file cut short is not left behind as if it were an export.
  if (!ok && opened_) unlink(path_.c_str());
  finishResult_ = ok;
  return ok;
}

template <class Stream>
LSinkManagerVideoBase<Stream>::LSinkManagerVideoBase(const typename LSinkManager<Stream>::Handle& manager,
                                                     const LVideoFormat& accepted)
    : manager_(manager) {
  format = accepted;
  if (!manager_) errorCode = kLVideoErrorSink;
}

template <class Stream>
bool LSinkManagerVideoBase<Stream>::WriteFrame(const LVideoFrame& frame) {
  if (Error() || !manager_ || !manager_->WriteFrame(frame)) return false;
  // Moves only when the manager took the frame, so position is that of the last accepted one.
  position = frame.position;
  return true;
}

template <class Stream>
bool LSinkManagerVideoBase<Stream>::Finish() {
  // This finishes the whole file, sound included, so it belongs after the last sound has been
  // written.
  if (!manager_ || !manager_->Finish()) errorCode = kLVideoErrorSink;
  return !Error();
}

template <class Stream>
LSinkManagerSoundBase<Stream>::LSinkManagerSoundBase(const typename LSinkManager<Stream>::Handle& manager,
                                                     int sampleRate, unsigned char channels)
    : LSoundSinkBase(sampleRate, channels), manager_(manager) {
  if (!manager_) SetFailed();
}

template <class Stream>
void LSinkManagerSoundBase<Stream>::Write(const int* samples, int frames) {
  if (IsFailed() || !manager_ || frames <= 0) return;
  // Write returns nothing, so a refusal is kept as the failed state, which makes later calls
  // return at once. The frames count as written all the same.
  if (!manager_->Write(samples, frames)) SetFailed();
  AddFramesWritten(frames);
}

template <class Stream>
bool LSinkManagerSoundBase<Stream>::Finish() {
  if (!manager_ || !manager_->Finish()) SetFailed();
  return !IsFailed();
}

// The template bodies are in this source file, so other files can link only against the types
// instantiated here; a new stream type needs its three lines.
template class LSinkManager<LOutputStreamFileNotify>;
template class LSinkManagerVideoBase<LOutputStreamFileNotify>;
template class LSinkManagerSoundBase<LOutputStreamFileNotify>;

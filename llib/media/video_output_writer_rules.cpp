// What the media writers read of the output settings: the codec data of the current
// type, the frame-rate rules and the formats a type allows.
#include <cstring>

#include "llib/gen/text_functions.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/video_output_settings.h"

namespace {

// The flags travel beside their values: the bitrate and the key frame interval are copied even
// when their Use flag is off, so a reader has to look at the flag first.
void CopyQTV(LVideoOutputSettings::tagCodecData& data, const LVideoOutputSettings::tagQTV& q) {
  data.QTCodecType = q.CodecType;
  data.QTByteStream = q.ByteStream;
  data.QTQuality = q.Quality;
  data.QTUseAverageBitrate = q.UseAverageBitrate;
  data.QTAverageBitrate = q.AverageBitrate;
  data.QTUseKeyFrameInterval = q.UseKeyFrameInterval;
  data.QTMaxKeyFrameInterval = q.MaxKeyFrameInterval;
}

// Zeros are stored as given; several output types pass 0 for a bitrate, rate or channel count they
// do not fix. Channels is narrowed to 8 bits, so a count above 255 would wrap.
void SetAudio(LVideoOutputSettings::tagCodecData& data, int codec, int bitrate, int sampleRate,
              int channels) {
  data.AudioCodecId = codec;
  data.AudioBitrate = bitrate;
  data.SampleRate = sampleRate;
  data.Channels = uint8_t(channels);
}

}  // namespace

// Samples per channel in one frame, looked up by AudioCodecId, so the codec and the rate have to
// be filled in first, as GetFFMPEGCodecData does. Codecs without an entry give 0, which a caller
// must test before dividing by it.
int LVideoOutputSettings::tagCodecData::GetSoundFrameSize() const {
  switch (AudioCodecId) {
    case kLCodecMP3:
      // MP3 frames hold half as many samples at the low sampling rates: 22050 Hz gives 576, 44100
      // Hz gives 1152. A rate left at 0 counts as low and gives 576.
      return SampleRate < 32000 ? 576 : 1152;
    case kLCodecAMR_NB:
      // 20 ms at the 8000 Hz of narrowband AMR.
      return 160;
    case kLCodecAAC:
      return 1024;
    case kLCodecAC3:
      return 256;
    default:
      return 0;
  }
}

// Reads only the settings block that belongs to type_ and flattens it into data. The result says
// whether the type has codec data here at all; it does not vouch for the codec chosen, which may
// still be 0.
bool LVideoOutputSettings::GetFFMPEGCodecData(tagCodecData& data) const {
  // Clearing first gives fields that a case leaves out a defined 0, and leaves data all zero when
  // the result is false. It also means tagCodecData has to stay a plain struct: a member with a
  // constructor or a virtual method would be overwritten.
  std::memset(&data, 0, sizeof data);
  switch (type_) {
    case kLOutputTypeAVI: {
      if (AVI.Type != 0) return false;
      const auto& f = AVI.FFMPEG;
      // Indexed by f.Type, so the order matters: 0 is MPEG-4, 1 is HuffYUV, 2 is H.264. Another
      // value gives codec 0 while the method still returns true. IsLimitFramerateRequired relies
      // on 2 being H.264 as well.
      static constexpr int kVideo[] = {kLCodecMPEG4, kLCodecHuffYUV, kLCodecH264};
      data.VideoCodecId = f.Type >= 0 && f.Type <= 2 ? kVideo[f.Type] : 0;
      // CRF is set for the H.264 entry alone; with the other two it stays at the 0 from the
      // memset.
      if (f.Type == 2) data.CRF = f.CRF;
      SetAudio(data, kLCodecMP3, f.AudioBitrate, f.Samplerate, f.Channels);
      CopyQTV(data, f.QTV);
      return true;
    }
    case kLOutputTypeWindowsMedia:
      data.VideoCodecId = kLCodecWMV2;
      SetAudio(data, kLCodecWMAV2, WindowsMedia.AudioBitrate, 48000, 2);
      return true;
    case kLOutputTypeMPG:
      data.VideoCodecId = MPG.VideoCodec;
      SetAudio(data, kLCodecMP2, MPG.AudioBitrate, MPG.Samplerate, 0);
      return true;
    case kLOutputType3GP:
      data.VideoCodecId = ThreeGP.VideoCodec;
      SetAudio(data, ThreeGP.SoundCodec, ThreeGP.AudioBitrate, 0, 0);
      data.AudioConfigInHeader = true;
      return true;
    case kLOutputTypeMP4: {
      bool h264 = MP4.VideoCodec == kLCodecH264;
      data.VideoCodecId = MP4.VideoCodec;
      if (h264) data.CRF = MP4.CRF;
      // The conditional applies to the whole && expression: PSPMuxer with a codec other than H.264
      // asks for 24000 Hz, while PSPMuxer with H.264, or no PSPMuxer, leaves the rate at 0.
      SetAudio(data, kLCodecAAC, MP4.AudioBitrate, MP4.PSPMuxer && !h264 ? 24000 : 0, 0);
      data.AudioConfigInHeader = true;
      CopyQTV(data, MP4.QTV);
      return true;
    }
    case kLOutputTypeMOV:
      data.VideoCodecId = MOV.VideoCodec;
      if (MOV.VideoCodec == kLCodecH264) data.CRF = MOV.CRF;
      SetAudio(data, kLCodecAAC, MOV.AudioBitrate, 0, 0);
      data.AudioConfigInHeader = true;
      CopyQTV(data, MOV.QTV);
      return true;
    case kLOutputTypeFLV:
      data.VideoCodecId = FLV.VideoCodec;
      // The video codec decides the sound. FLV1 gets MP3 at 22050 Hz mono, for which
      // GetSoundFrameSize answers 576; H.264 gets AAC at 44100 Hz, with 1024. With another video
      // codec only the bitrate is kept and AudioCodecId stays 0.
      if (FLV.VideoCodec == kLCodecFLV1) {
        SetAudio(data, kLCodecMP3, FLV.AudioBitrate, 22050, 1);
      } else if (FLV.VideoCodec == kLCodecH264) {
        data.CRF = FLV.CRF;
        SetAudio(data, kLCodecAAC, FLV.AudioBitrate, 44100, 0);
      } else {
        data.AudioBitrate = FLV.AudioBitrate;
      }
      data.AudioConfigInHeader = true;
      CopyQTV(data, FLV.QTV);
      return true;
    case kLOutputTypeVOB:
      data.VideoCodecId = VOB.VideoCodec;
      SetAudio(data, kLCodecAC3, VOB.AudioBitrate, 48000, 2);
      return true;
    case kLOutputTypeSWF:
      data.VideoCodecId = kLCodecFLV1;
      SetAudio(data, kLCodecMP3, SWF.AudioBitrate, 0, 0);
      return true;
    case kLOutputTypeRM:
      data.VideoCodecId = kLCodecRV20;
      // The RealAudio 14.4 codec works on 8000 Hz mono, so neither value is taken from the
      // settings.
      SetAudio(data, kLCodecRA_144, RM.AudioBitrate, 8000, 1);
      return true;
    case kLOutputTypeDV:
      data.VideoCodecId = kLCodecDVVideo;
      // PCM needs no bitrate setting, as it follows from the rest: 48000 samples x 2 channels x 16
      // bits is 1536000 bits per second.
      SetAudio(data, kLCodecPCM_S16LE, 0, 48000, 2);
      return true;
    case kLOutputTypeM2TS:
      data.VideoCodecId = M2TS.VideoCodec;
      data.CRF = M2TS.CRF;
      // The disc's own rate, which the sequence's sound has: no resampling.
      SetAudio(data, M2TS.AudioCodec, 0, 48000, 2);
      CopyQTV(data, M2TS.QTV);
      return true;
    case kLOutputTypeHLS:
      data.VideoCodecId = HLS.VideoCodec;
      SetAudio(data, HLS.AudioCodec, 0, HLS.Samplerate, 0);
      return true;
    case kLOutputTypeMKV:
      data.VideoCodecId = MKV.VideoCodec;
      if (MKV.VideoCodec == kLCodecH264) data.CRF = MKV.CRF;
      SetAudio(data, MKV.AudioCodec, MKV.AudioBitrate, 0, 0);
      data.AudioConfigInHeader = true;
      CopyQTV(data, MKV.QTV);
      return true;
    case kLOutputTypeOGG:
      // Ogg sound is steered by quality, so SetAudio is not used, and bitrate, rate and channels
      // remain 0.
      data.VideoCodecId = OGG.VideoCodec;
      data.AudioCodecId = OGG.AudioCodec;
      data.VideoQuality = OGG.VideoQuality;
      data.AudioQuality = OGG.AudioQuality;
      return true;
    case kLOutputTypeWEBM:
      data.VideoCodecId = WEBM.VideoCodec;
      data.AudioCodecId = WEBM.AudioCodec;
      data.VideoBitrate = WEBM.VideoBitRate;
      data.VideoQuality = WEBM.VideoQuality;
      data.AudioQuality = WEBM.AudioQuality;
      return true;
    default:  // DPG, GIF and unknown types
      return false;
  }
}

// Some types demand a fixed rate outright, M2TS and MP4 only with their flag set, and the rest
// follow the user's choice at the end.
bool LVideoOutputSettings::IsFixedFramerateRequired() const {
  switch (type_) {
    case kLOutputTypeMPG:
    case kLOutputTypeSWF:
    case kLOutputTypeRM:
    case kLOutputTypeDV:
      return true;
    case kLOutputTypeM2TS:
      // Without the flag this breaks instead of returning false, so that ChangeFramerate can still
      // ask for a fixed rate.
      if (M2TS.BDAV) return true;
      break;
    case kLOutputTypeMP4:
      if (MP4.PSPMuxer) return true;
      break;
    default:
      break;
  }
  // At a rate of the user's every frame is picked evenly, the one due at its time: a limit
  // to the rate would drop frames where a source's grid and the rate's fall half a frame
  // apart (30 fps into 29.97 at 16.7 s). Else the file keeps the source's times.
  return EditOutput.ChangeFramerate;
}

// True for H.264 in these four containers; the other types answer false whatever their codec.
bool LVideoOutputSettings::IsLimitFramerateRequired() const {
  switch (type_) {
    case kLOutputTypeAVI:
      // Both tests are needed: FFMPEG.Type counts only while AVI.Type is 0, the same condition
      // under which GetFFMPEGCodecData accepts AVI.
      return AVI.Type == 0 && AVI.FFMPEG.Type == 2;
    case kLOutputTypeMP4:
      return MP4.VideoCodec == kLCodecH264;
    case kLOutputTypeMOV:
      return MOV.VideoCodec == kLCodecH264;
    case kLOutputTypeFLV:
      return FLV.VideoCodec == kLCodecH264;
    default:
      return false;
  }
}

bool LVideoOutputSettings::IsMinimumFramerateRequired() const { return type_ != kLOutputTypeGIF; }

// True means the user may pick size and rate freely, and formats is then left as it came in. For
// DV the result is false and formats is replaced by the two permitted choices, so read it only
// after false.
bool LVideoOutputSettings::AllowArbitrarySettings(
    LVector<LVideoExportResolutionAndFrameRateStruct>& formats) const {
  if (type_ != kLOutputTypeDV) return true;
  formats.SetSizeNoCopy(2);
  // Each entry is reset whole before its fields are set, so nothing from earlier contents of the
  // vector can remain in fields not named here.
  formats[0] = LVideoExportResolutionAndFrameRateStruct();
  formats[0].Width = 720;
  formats[0].Height = 480;
  tstrcpy(formats[0].ResolutionLabel, "NTSC - DV");
  formats[0].FrameRate = 29.97;
  formats[1] = LVideoExportResolutionAndFrameRateStruct();
  formats[1].Width = 720;
  formats[1].Height = 576;
  tstrcpy(formats[1].ResolutionLabel, "PAL - DV");
  formats[1].FrameRate = 25.0;
  return false;
}

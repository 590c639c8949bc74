/*
 * Turns the output settings of one kind into the codecs, bit rates, sound format and flags for the
 * library writer, and bends sizes, rates and sound parameters to what those codecs take.
 * LFFMPEGGetSinkCodecChoices comes first, since the container name, the frame size and the written
 * frame are worked out from the struct it fills. A field that a kind does not set keeps the
 * struct's default. LFFMPEGGetWrittenFrame chains the choices, the forced sizes and both fitting
 * functions. No state is kept between calls.
 */
#include "llib/media/ffmpeg_sink_codec_choices.h"

#include <cstring>
#include <iterator>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/video_output_bitrates.h"

namespace {

// RealAudio 1.0 (14.4) runs at one rate whatever it is asked.
constexpr int kRealAudioBitrate = 8;

// With custom set, the stored kbit/s go in as they are and the table arguments are not read, so
// such callers pass 0 for them. Otherwise the table for tableCodec and the picture size fills both
// rates, and average and maximum are ignored.
void SetBitrates(LFFMPEGSinkCodecChoices& c, bool custom, int average, int maximum, int tableCodec,
                 int width, int height) {
  if (custom) {
    c.averageBitrate = unsigned(average);
    c.maximumBitrate = unsigned(maximum);
  } else {
    LCalculateCodecBitrate(tableCodec, width, height, c.averageBitrate, c.maximumBitrate);
  }
}

// A rate or channel count of 0 leaves that value to the caller; a kind that fixes its sound format
// passes real numbers.
void SetAudio(LFFMPEGSinkCodecChoices& c, int codec, int bitrate, int rate, int channels) {
  c.audioCodec = codec;
  c.audioBitrate = bitrate;
  c.sampleRate = rate;
  c.channels = channels;
}

}  // namespace

LFFMPEGSinkCodecChoices LFFMPEGGetSinkCodecChoices(const LVideoOutputSettings& s) {
  LFFMPEGSinkCodecChoices c;
  c.type = s.GetType();
  // This checks the range of the type only. DPG, GIF and HLS stay usable and are told apart by
  // their codec numbers of 0.
  c.usable = c.type >= 0 && c.type < kLOutputTypeCount;
  const int width = s.EditOutput.Width, height = s.EditOutput.Height;
  switch (c.type) {
    case kLOutputTypeAVI: {
      // Leaves before any codec is set, so both codec numbers stay 0 here as well.
      if (s.AVI.Type != 0) {
        c.usable = false;
        break;
      }
      const auto& f = s.AVI.FFMPEG;
      c.videoCodec = f.Type == 1 ? kLCodecHuffYUV : f.Type == 2 ? kLCodecH264 : kLCodecMPEG4;
      // The table serves MPEG-4 without custom rates only. HuffYUV and H.264 take the stored rates
      // even when CustomBitrate is off.
      SetBitrates(c, f.CustomBitrate || c.videoCodec != kLCodecMPEG4, f.AverageBitrate,
                  f.MaximumBitrate, kLCodecMPEG4, width, height);
      SetAudio(c, kLCodecMP3, f.AudioBitrate, f.Samplerate, f.Channels);
      break;
    }
    case kLOutputTypeWindowsMedia:
      c.videoCodec = kLCodecWMV2;
      SetBitrates(c, true, s.WindowsMedia.AverageBitrate, s.WindowsMedia.MaximumBitrate, 0, 0, 0);
      SetAudio(c, kLCodecWMAV2, s.WindowsMedia.AudioBitrate, 48000, 2);
      break;
    case kLOutputTypeMPG:
      c.videoCodec = s.MPG.VideoCodec;
      SetBitrates(c, true, s.MPG.AverageBitrate, s.MPG.MaximumBitrate, 0, 0, 0);
      SetAudio(c, kLCodecMP2, s.MPG.AudioBitrate, s.MPG.Samplerate, 2);
      break;
    case kLOutputType3GP: {
      const auto& b = s.ThreeGP;
      c.videoCodec = b.VideoCodec;
      // The forced size has to be set before SetBitrates, which looks up the table by it. For
      // other codecs it is still 0 x 0 at that point, and the asked size is not used for the
      // lookup.
      if (b.VideoCodec == kLCodecH263) {
        c.forcedWidth = b.Width;
        c.forcedHeight = b.Height;
      }
      SetBitrates(c, b.CustomBitrate, b.AverageBitrate, b.MaximumBitrate, kLCodecMPEG4,
                  c.forcedWidth, c.forcedHeight);
      SetAudio(c, b.SoundCodec, b.AudioBitrate, 0, 0);
      break;
    }
    case kLOutputTypeMP4: {
      const auto& b = s.MP4;
      c.videoCodec = b.VideoCodec;
      // H.264 switches the PSP flag off but leaves the iPod flag alone, so an iPod file may be
      // H.264 or another codec. Either flag forces 320 x 240, which is then also the size the bit
      // rate table is asked for.
      c.psp = b.PSPMuxer && b.VideoCodec != kLCodecH264;
      c.ipod = b.iPodMuxer;
      if (c.psp || c.ipod) {
        c.forcedWidth = 320;
        c.forcedHeight = 240;
      }
      SetBitrates(c, b.CustomBitrate, b.AverageBitrate, b.MaximumBitrate, b.VideoCodec,
                  c.forcedWidth, c.forcedHeight);
      SetAudio(c, kLCodecAAC, b.AudioBitrate, c.psp ? 24000 : 0, 0);
      break;
    }
    case kLOutputTypeMOV:
      c.videoCodec = kLCodecMPEG4;
      SetBitrates(c, s.MOV.CustomBitrate, s.MOV.AverageBitrate, s.MOV.MaximumBitrate, kLCodecMPEG4,
                  width, height);
      SetAudio(c, kLCodecAAC, s.MOV.AudioBitrate, 0, 0);
      break;
    case kLOutputTypeFLV:
      c.videoCodec = s.FLV.VideoCodec;
      SetBitrates(c, s.FLV.CustomBitrate, s.FLV.AverageBitrate, s.FLV.MaximumBitrate,
                  s.FLV.VideoCodec, width, height);
      // The sound follows the video codec: FLV1 goes with MP3 at 22050 Hz mono, any other codec
      // with AAC at 48000 Hz stereo.
      if (s.FLV.VideoCodec == kLCodecFLV1)
        SetAudio(c, kLCodecMP3, s.FLV.AudioBitrate, 22050, 1);
      else
        SetAudio(c, kLCodecAAC, s.FLV.AudioBitrate, 48000, 2);
      break;
    case kLOutputTypeVOB: {
      const auto& b = s.VOB;
      c.videoCodec = b.VideoCodec;
      SetBitrates(c, true, b.AverageBitrate, b.MaximumBitrate, 0, 0, 0);
      // 96 kbit/s is the floor: a stored 64 becomes 96, while 97 and above pass unchanged.
      SetAudio(c, kLCodecAC3, b.AudioBitrate < 97 ? 96 : b.AudioBitrate, 48000, 2);
      c.vobMode = true;
      c.pal = b.PAL;
      c.interlaced = b.Interlaced;
      c.wideScreen = b.WideScreen;
      // Title sets count from 1, so a stored 0 is taken as the first.
      c.vobTitleSet = b.VOBNumber == 0 ? 1 : b.VOBNumber;
      c.vobMask = b.VOBMask;
      c.menu = b.Menu;
      break;
    }
    case kLOutputTypeSWF:
      c.videoCodec = kLCodecFLV1;
      SetBitrates(c, s.SWF.CustomBitrate, s.SWF.AverageBitrate, s.SWF.MaximumBitrate, kLCodecFLV1,
                  width, height);
      SetAudio(c, kLCodecMP3, s.SWF.AudioBitrate, 0, 0);
      break;
    case kLOutputTypeRM:
      c.videoCodec = kLCodecRV20;
      SetBitrates(c, s.RM.CustomBitrate, s.RM.AverageBitrate, s.RM.MaximumBitrate, kLCodecRV20,
                  width, height);
      // The stored sound settings of this kind are not read: codec, bit rate, rate and mono are
      // all fixed.
      SetAudio(c, kLCodecRA_144, kRealAudioBitrate, 8000, 1);
      break;
    case kLOutputTypeDV:
      // No video bit rates are set for this kind, so both stay 0; the PCM sound likewise carries a
      // bit rate of 0.
      c.videoCodec = kLCodecDVVideo;
      SetAudio(c, kLCodecPCM_S16LE, 0, 48000, 2);
      c.pal = s.DV.PAL;
      c.wideScreen = s.DV.WideScreen;
      break;
    case kLOutputTypeM2TS:
      // The codecs come from the settings, but the video and sound bit rates all stay 0.
      c.videoCodec = s.M2TS.VideoCodec;
      SetAudio(c, s.M2TS.AudioCodec, 0, 48000, 2);
      break;
    case kLOutputTypeMKV:
      c.videoCodec = s.MKV.VideoCodec;
      SetBitrates(c, s.MKV.CustomBitrate, s.MKV.AverageBitrate, s.MKV.MaximumBitrate,
                  s.MKV.VideoCodec, width, height);
      SetAudio(c, s.MKV.AudioCodec, s.MKV.AudioBitrate, 0, 0);
      break;
    case kLOutputTypeOGG:
      c.videoCodec = s.OGG.VideoCodec;
      c.audioCodec = s.OGG.AudioCodec;
      // Qualities are handed on here and the bit rates stay 0, as do the sound's rate and
      // channels.
      c.videoQuality = s.OGG.VideoQuality;
      c.audioQuality = s.OGG.AudioQuality;
      break;
    case kLOutputTypeWEBM:
      c.videoCodec = s.WEBM.VideoCodec;
      c.audioCodec = s.WEBM.AudioCodec;
      // Only the average is set; the maximum stays 0, alongside the two qualities.
      c.averageBitrate = unsigned(s.WEBM.VideoBitRate);
      c.videoQuality = s.WEBM.VideoQuality;
      c.audioQuality = s.WEBM.AudioQuality;
      break;
    default:
      // DPG, GIF and HLS: no codecs, so the sinks fail.
      break;
  }
  return c;
}

// The device flags are tested before the codec, because they decide the container whatever the
// codec is. After them only MPEG-1 and MPEG-2 video name one.
const char* LFFMPEGGetSinkContainerName(const LFFMPEGSinkCodecChoices& c) {
  if (c.psp) return "psp";
  if (c.ipod) return "ipod";
  if (c.videoCodec == kLCodecMPEG1Video) return "mpeg";
  if (c.videoCodec == kLCodecMPEG2Video) return c.vobMode ? "dvd" : "vob";
  return nullptr;
}

// Works on the asked size in place. A size that already fits comes out unchanged, so applying it
// twice does no harm.
void LFFMPEGFitSinkFrameSize(const LFFMPEGSinkCodecChoices& c, int& width, int& height) {
  // RealMedia rounds down: 854 x 478 becomes 852 x 476. Its codec has no case in the switch below,
  // so nothing is added afterwards.
  if (c.type == kLOutputTypeRM) {
    width &= ~3;
    height &= ~3;
  }
  switch (c.videoCodec) {
    case kLCodecH264:
    case kLCodecMPEG4:
      // Adding the lowest bit rounds an odd number up to the next even one: 853 becomes 854, and
      // 854 stays.
      width += width & 1;
      height += height & 1;
      break;
    case kLCodecMPEG2Video:
      if (!c.vobMode) {
        // The width goes down and the height up: 854 x 481 becomes 848 x 482. In VOB mode the size
        // is left as asked.
        width &= ~15;
        height += height & 1;
      }
      break;
    case kLCodecHuffYUV:
      width += width & 1;
      break;
    default:
      break;
  }
}

double LFFMPEGFitSinkFrameRate(int videoCodec, double fps) {
  if (videoCodec != kLCodecMPEG1Video && videoCodec != kLCodecMPEG2Video) return fps;
  // The rates must stay in ascending order, because the loop returns the first that is high
  // enough.
  static constexpr double kRates[] = {24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
  for (double rate : kRates) {
    // The tolerance lets a rounded 29.97 match 30000/1001 rather than move on to 30. It is smaller
    // than the gap between 23.976 and 24, so an asked 24 stays 24.
    if (rate >= fps - 0.01) return rate;
  }
  return kRates[std::size(kRates) - 1];
}

void LFFMPEGGetWrittenFrame(const LVideoOutputSettings& settings, int& width, int& height, double& fps) {
  const LFFMPEGSinkCodecChoices c = LFFMPEGGetSinkCodecChoices(settings);
  // H.264 goes to our own writer, which keeps the size asked.
  if (c.forcedWidth > 0 && c.forcedHeight > 0 && c.videoCodec != kLCodecH264) {
    width = c.forcedWidth;
    height = c.forcedHeight;
  }
  // Set before the rate is fitted, so it replaces the asked rate whatever that was.
  if (c.psp) fps = 30000.0 / 1001;
  LFFMPEGFitSinkFrameSize(c, width, height);
  fps = LFFMPEGFitSinkFrameRate(c.videoCodec, fps);
}

// Changes the parameters in place, in bit/s where the choices hold kbit/s. The container may be
// null, which skips the "swf" rules.
void LFFMPEGAdjustAudioParameters(int audioCodec, const char* container,
                                  LFFMPEGAudioParameters& p) {
  switch (audioCodec) {
    case kLCodecMP3:
      // The channels are cut first, so that the mono test below sees the final count.
      if (p.channels > 2) p.channels = 2;
      if (container && std::strcmp(container, "swf") == 0) {
        const bool mono = p.channels == 1;
        // Rates up to 22050 Hz go to 22050 and all higher ones to 44100, so 32000 goes up and
        // 48000 down. Bit rates are only raised to the least value, never lowered.
        if (p.sampleRate <= 22050) {
          p.sampleRate = 22050;
          const int64_t least = mono ? 32000 : 48000;
          if (p.bitrate < least) p.bitrate = least;
        } else {
          p.sampleRate = 44100;
          const int64_t least = mono ? 64000 : 112000;
          if (p.bitrate < least) p.bitrate = least;
        }
      }
      break;
    case kLCodecMP2:
      if (p.channels == 1 && p.bitrate > 192000) p.bitrate = 192000;
      break;
    case kLCodecAAC: {
      // Stereo at 48000 Hz gives 2 x 4.5 x 48000 = 432000 bit/s. A rate or channel count of 0
      // would make the limit 0, so the caller's values must be filled in before the call.
      const int64_t most = int64_t(p.channels * 4.5 * p.sampleRate);
      if (p.bitrate > most) p.bitrate = most;
      break;
    }
    case kLCodecVorbis:
      // Applies both ways: mono becomes stereo, and six channels are reduced to two.
      p.channels = 2;
      break;
    case kLCodecAMR_NB:
      // Speech at its one rate; its bit rate is kept in bit/s where the others keep kbit/s.
      p.sampleRate = 8000;
      p.channels = 1;
      // 10200000 comes in and 10200 bit/s goes out.
      p.bitrate /= 1000;
      break;
    default:
      break;
  }
}

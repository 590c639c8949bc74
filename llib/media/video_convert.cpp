#include "llib/media/video_convert.h"

#include <unistd.h>

#include <vector>

#include "llib/media/animated_gif_sink.h"
#include "llib/media/change_aspect.h"
#include "llib/media/convert_channels.h"
#include "llib/media/convert_rate.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/edit_output_settings.h"
#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/fixed_framerate_source.h"
#include "llib/media/peak_limit.h"
#include "llib/media/thread_video_source.h"
#include "llib/media/video_file.h"
#include "llib/media/video_fix_aspect.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_limit_fps.h"
#include "llib/media/video_minimum_fps.h"
#include "llib/media/video_scale_bi.h"

namespace {

constexpr int kPeakLimit = 0x7FFF0;  // just below the 20-bit maximum
constexpr int kPSPSilenceFrames = 8192;
constexpr unsigned long kDiscReadAheadFrames = 5;

bool SameSize(const LImageFormat& a, int width, int height) { return a.width == width && a.height == height; }

}  // namespace

bool LGetDiscFrameGeometry(const LVideoOutputSettings& settings, LDiscFrameGeometry& g) {
  const int type = settings.GetType();
  if (type == kLOutputTypeM2TS) {
    const int width = settings.M2TS.WideScreen ? 1920 : 1440;
    g = {width, 1080, width, 1080, LAspectRatio()};
    return true;
  }
  if (type != kLOutputTypeVOB && type != kLOutputTypeDV) return false;
  const bool pal = type == kLOutputTypeVOB ? settings.VOB.PAL : settings.DV.PAL;
  const bool wide = type == kLOutputTypeVOB ? settings.VOB.WideScreen : settings.DV.WideScreen;
  const int height = pal ? 576 : 480;
  const int letterboxWidth = wide ? (pal ? 1024 : 853) : (pal ? 768 : 640);
  g = {letterboxWidth, height, 720, height, wide ? LAspectRatio(16, 9) : LAspectRatio(4, 3)};
  return true;
}

bool LVideoConvert::ConvertBase(LProcessInterface& process, LVideoFormat& format, int sampleRate,
                                unsigned char channels, const char* path, LVideoSink& video, LSoundSink& sound,
                                const LVideoOutputSettings& settings, LVector<NAVPackData>* navPacks,
                                LSubtitleContainer* subtitles) {
  video.Close();
  sound.Close();
  if (format.frameRate == 0) format.frameRate = 30.0;
  const bool withSound = sampleRate != 0 && channels != 0;
  const int type = settings.GetType();
  if (type < 0 || type >= kLOutputTypeCount || type == kLOutputTypeDPG || type == kLOutputTypeHLS) return false;
  if (type == kLOutputTypeAVI) {
    if (withSound)
      LVideoFile::OpenAVISink(process, path, format, settings, video, sound);
    else
      video = LVideoFile::OpenAVISink(process, path, format, settings);
  } else if (type == kLOutputTypeGIF) {
    video = LVideoSink(new LAnimatedGIFSink(format, path, settings.GIF.LoopTimes == 0));
  } else if (withSound) {
    LVideoFile::OpenFFMPEGSink(process, path, format, sampleRate, channels, settings, video, sound, 0, nullptr,
                               navPacks, subtitles);
  } else if (type == kLOutputTypeMP4 && settings.MP4.PSPMuxer) {
    // PSP players refuse a file without sound.
    LVideoFile::OpenFFMPEGSink(process, path, format, 24000, 2, settings, video, sound, 0, nullptr, navPacks,
                               subtitles);
    if (sound.IsFailed()) {
      video.Close();
      sound.Close();
      return false;
    }
    const std::vector<int> silence(size_t(kPSPSilenceFrames) * sound.GetChannels(), 0);
    sound.Write(silence.data(), kPSPSilenceFrames);
    sound.Close();
  } else if (type == kLOutputTypeMP4) {
    video = LVideoFile::OpenFFMPEGSink(process, path, format, settings, 0, nullptr, navPacks, nullptr);
  } else {
    video = LVideoFile::OpenFFMPEGSink(process, path, format, settings, 0, nullptr, navPacks, subtitles);
  }
  if (video.Error()) {
    video.Close();
    sound.Close();
    return false;
  }
  return true;
}

bool LVideoConvert::MatchSinks(LProcessInterface& process, const LVideoFormat& source, int sampleRate,
                               unsigned char channels, const char* path, LVideoSink& video, LSoundSink& sound,
                               const LVideoOutputSettings& settings, bool minimumFramerate) {
  LVideoFormat w = source;
  LVideoOutputSettings::tagEditOutput e = settings.EditOutput;
  if (e.ChangeFramerate) w.frameRate = e.Framerate;
  if (e.Resize && !SameSize(w.imageFormat, e.Width, e.Height)) {
    w.imageFormat.width = e.Width;
    w.imageFormat.height = e.Height;
    w.aspectRatio = LAspectRatio();
    // What the sink chain receives: the source's size.
    e.Width = source.imageFormat.width;
    e.Height = source.imageFormat.height;
  }
  if (!ConvertBase(process, w, sampleRate, channels, path, video, sound, settings, nullptr, nullptr)) return false;
  const int type = settings.GetType();
  if (type == kLOutputTypeVOB) {
    video.Close();
    sound.Close();
    return false;
  }
  if (type == kLOutputTypeDV) {
    LDiscFrameGeometry g;
    LGetDiscFrameGeometry(settings, g);
    LVideoSink scaled = LQMScaleBi::OpenSink(g.letterboxWidth, g.letterboxHeight, video);
    video = LVideoSink(new LChangeAspectSink(source.aspectRatio, scaled));
  } else {
    video = LApplyEditOutputSettings(e, video);
  }
  video = LConvertVideoFormat(source, video);
  if (video.Error()) {
    video.Close();
    sound.Close();
    return false;
  }
  if (!e.ChangeFramerate && settings.IsLimitFramerateRequired())
    video = LVideoLimitFps::OpenSink(video.GetFormat().frameRate, video);
  if (minimumFramerate && settings.IsMinimumFramerateRequired()) video = LVideoMinimumFps::OpenSink(10, video);
  return true;
}

bool LVideoConvert::MatchSources(LProcessInterface& process, LVideoSource& input, int sampleRate,
                                 unsigned char channels, const char* path, LVideoSink& video, LSoundSink& sound,
                                 const LVideoOutputSettings& settings, LVector<NAVPackData>* navPacks,
                                 LSubtitleContainer* subtitles, bool minimumFramerate) {
  if (input.Error()) return false;
  // A writer of one steady rate gets it from the fixed-rate stage below, which shows at each
  // frame's time the source frame due then; limiting the rate first would have moved frames.
  const bool fixedRate = settings.IsFixedFramerateRequired();
  LVideoOutputSettings::tagEditOutput edit = settings.EditOutput;
  if (fixedRate) edit.ChangeFramerate = false;
  LDiscFrameGeometry g;
  const bool disc = LGetDiscFrameGeometry(settings, g);
  // DV's and VOB's frame (720 wide) is their geometry's, below, and H.263's its own size,
  // their pixels not square: a resize to it here would letterbox the picture as if they were.
  const int type = settings.GetType();
  const bool h263 = type == kLOutputType3GP && settings.ThreeGP.VideoCodec == kLCodecH263;
  if (type == kLOutputTypeDV || type == kLOutputTypeVOB || h263) edit.Resize = false;
  LVideoSource source = LApplyEditOutputSettings(input, edit);
  if (source.Error()) return false;
  const bool edited = source.Get() != input.Get();
  if (disc) {
    source = LQMFixAspect::OpenSource(source, LAspectRatio(), false);
    source = LQMLetterBox::OpenSource(source, g.letterboxWidth, g.letterboxHeight, false);
    source = LQMScaleBi::OpenSource(source, g.width, g.height, false);
    source = LChangeAspectSource::OpenSource(source, g.aspect);
  }
  LVideoFormat format = source.GetFormat();
  if (fixedRate && settings.EditOutput.ChangeFramerate) format.frameRate = settings.EditOutput.Framerate;
  if (!ConvertBase(process, format, sampleRate, channels, path, video, sound, settings, navPacks, subtitles))
    return false;
  const LVideoFormat& wanted = video.GetFormat();
  const LVideoSource unconverted = source;
  source = LConvertVideoFormat(source, wanted, false);
  if (source.Error()) {
    video.Close();
    sound.Close();
    return false;
  }
  // With no stage between the source and the writer that changes pictures, an encoder
  // that codes 4:2:0 takes an untouched clip's decoded pictures as they are.
  if (!disc && !edited && source.Get() == unconverted.Get() && video.Get()->TakesPlanar420()) {
    bool on = true;
    source.ControlMessage(kLVideoMsgPassPlanar420, &on);
  }
  if (fixedRate) {
    source = LVideoSource(new LFixedFramerateSource(source, wanted.frameRate));
  } else {
    if (minimumFramerate && settings.IsMinimumFramerateRequired())
      source = LVideoMinimumFps::OpenSource(source, 10);
    if (!settings.EditOutput.ChangeFramerate && settings.IsLimitFramerateRequired())
      source = LVideoLimitFps::OpenSource(source, wanted.frameRate);
  }
  // The letterbox, scale and conversion to a disc's frame run on a thread of their own,
  // ahead of the encoder: the MPEG-2 encoder has no picture thread to overlap them with.
  if (disc) source = LThreadVideoSource::OpenSource(source, kDiscReadAheadFrames);
  input = source;
  return true;
}

bool LVideoConvert::MatchSources(LProcessInterface& process, LVideoSource& video, LSoundSource& sound,
                                 const char* path, LVideoSink& videoSink, LSoundSink& soundSink,
                                 const LVideoOutputSettings& settings, LVector<NAVPackData>* navPacks,
                                 LSubtitleContainer* subtitles, bool minimumFramerate, LSpeakerLayout layout) {
  // An animated GIF carries no sound: the sequence's sound is no reason to refuse it.
  if (sound.Error() || settings.GetType() == kLOutputTypeGIF)
    return MatchSources(process, video, 0, 0, path, videoSink, soundSink, settings, navPacks, subtitles,
                        minimumFramerate);
  // Checked before anything is opened, so that no file is left behind.
  const char* reason = "";
  if (!LVideoOutputSettingsCanWrite(settings, &reason)) {
    process.SetError(reason);
    return false;
  }
  const bool existed = path && access(path, F_OK) == 0;
  if (!MatchSources(process, video, sound.GetSampleRate(), sound.GetChannels(), path, videoSink, soundSink,
                    settings, navPacks, subtitles, minimumFramerate))
    return false;
  if (soundSink.IsFailed()) {
    // The writer has no working sound encoder: a file without its sound is no export.
    // What the writer made of it goes; a file that was there before is not ours to remove.
    videoSink.Close();
    soundSink.Close();
    if (path && !existed) unlink(path);
    process.SetError(kLAudioCodecNotAvailable);
    return false;
  }
  LSoundSource fitted = LSPConvertRate(soundSink.GetSampleRate(), false).OpenSource(sound);
  const int from = fitted.GetChannels(), to = soundSink.GetChannels();
  if (from != to) {
    if (layout == kLSpeakerLayoutUnknown || LSpeakerLayoutChannels(layout) != from)
      layout = LSpeakerLayoutDefault(from);
    LSoundSource mixed = LPRSurroundSoundMix(layout, LSpeakerLayoutDefault(to)).OpenSource(fitted);
    // Beyond the layouts the mix knows, channels are mapped one by one.
    fitted = mixed.Error() ? LSPConvChannels((unsigned char)to).OpenSource(fitted) : mixed;
  }
  sound = LSPPeakLimit(kPeakLimit).OpenSource(fitted);
  return true;
}
